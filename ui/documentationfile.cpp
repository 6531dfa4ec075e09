#include "ui/documentationfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString documentationFile(const QString &relativePath)
{
    return documentationFile(relativePath, QCoreApplication::applicationDirPath());
}

QString documentationFile(const QString &relativePath, const QString &programFolder)
{
    const QString installed = programFolder + QStringLiteral("/../share/doc/vantora");
    // Decided by the folder, not the file, so a link into an installed program's
    // documentation never points back into a source tree that may be gone.
    const QString base = QFileInfo(installed).isDir() ? installed : QStringLiteral(VANTORA_SOURCE_DIR);
    return QDir::cleanPath(base + QLatin1Char('/') + relativePath);
}
