/*
 * Finds the project among the arguments by its suffix alone, without looking at whether the file
 * exists.
 */
#include "app/projectargument.h"

#include <QFile>
#include <QFileInfo>

QString projectArgument(int argc, char *const argv[], int first)
{
    // Index 0, the program's name, is left out even when first is 0.
    for (int i = qMax(first, 1); i < argc; ++i) {
        const QString argument = QFile::decodeName(argv[i]);
        if (argument.endsWith(QLatin1String(".vtp"), Qt::CaseInsensitive))
            return QFileInfo(argument).absoluteFilePath();
    }
    return QString();
}
