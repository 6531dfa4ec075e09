#include "export/exporticons.h"

#include "model/nodetype.h"
#include "processing/realfolder.h"
#include "processing/wholefile.h"

#include <QFileInfo>
#include <QImage>

bool exportIcons(const QString &folder, int size, bool baseOnly)
{
    // The icon folder inside the output folder is made a real folder, replacing a link.
    const QFileInfo where(folder);
    if (!RealFolder::make(where.absolutePath(), where.fileName()))
        return false;
    bool saved = true;
    for (int type = 1; type <= 24; ++type) {
        if (baseOnly && nodeTypeAngle(type) != 0)
            continue;
        const QImage image = QImage(QString::fromLatin1(nodeTypeTexture(type)))
                                 .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const bool ok = WholeFile::writeImage(image, folder + QLatin1Char('/') + QString::fromLatin1(nodeTypeName(type))
                                                         + QStringLiteral(".png"))
            == WholeFile::Written;
        saved = saved && ok;
    }
    return saved;
}
