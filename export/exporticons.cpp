/*
 * Saves the built-in marker pictures as square PNG files named after their node types. A failed
 * file does not stop the loop, so the others are still written and false means that at least one
 * is missing.
 */
#include "export/exporticons.h"

#include "export/libraryfiles.h"
#include "model/nodetype.h"
#include "processing/files/realfolder.h"
#include "processing/files/wholefile.h"

#include <QFileInfo>
#include <QImage>

bool exportIcons(const QString &folder, int size, bool baseOnly, QString *failure)
{
    // The icon folder inside the output folder is made a real folder, replacing a link.
    const QFileInfo where(folder);
    // A folder ending in a slash has an empty fileName(), so pass it without one.
    if (!RealFolder::make(where.absolutePath(), where.fileName()))
        return false;
    bool saved = true;
    for (int type = 1; type <= 24; ++type) {
        if (baseOnly && nodeTypeAngle(type) != 0)
            continue;
        const QImage image = QImage(QString::fromLatin1(nodeTypeTexture(type)))
                                 .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QString path =
            folder + QLatin1Char('/') + QString::fromLatin1(nodeTypeName(type)) + QStringLiteral(".png");
        const WholeFile::Status status = WholeFile::writeImage(image, path);
        // The first full-disk message is kept.
        if (status == WholeFile::DiskFull && failure && failure->isEmpty())
            *failure = diskFullMessage(path);
        saved = saved && status == WholeFile::Written;
    }
    return saved;
}
