#include "export/exporticons.h"

#include "model/nodetype.h"

#include <QDir>
#include <QImage>

bool exportIcons(const QString &folder, int size, bool baseOnly)
{
    QDir().mkpath(folder);
    bool saved = true;
    for (int type = 1; type <= 24; ++type) {
        if (baseOnly && nodeTypeAngle(type) != 0)
            continue;
        const QImage image = QImage(QString::fromLatin1(nodeTypeTexture(type)))
                                 .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const bool ok = image.save(folder + QLatin1Char('/') + QString::fromLatin1(nodeTypeName(type))
                                   + QStringLiteral(".png"));
        saved = saved && ok;
    }
    return saved;
}
