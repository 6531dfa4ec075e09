#include "processing/face.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ResultCode Face::exportTiles(int levelSize, int tileSize, const QString &folder, const QString &pattern)
{
    m_abort = false;
    if (folder.isEmpty())
        return OutputNotDefined;
    // A tile size of zero would never leave the first row.
    if (levelSize <= 0 || tileSize <= 0)
        return InvalidTargetImageSize;

    const QImage level = scaled(levelSize, levelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QString base = folder + QLatin1Char('/');

    ResultCode result = Success;
    for (int row = 0, y = 0; y < levelSize; ++row, y += tileSize) {
        emit percentUpdate(int(100LL * y / levelSize));
        QCoreApplication::processEvents();
        if (m_abort)
            result = OperationCancelled;
        const int tileHeight = y + tileSize >= levelSize ? levelSize - y : tileSize;

        for (int column = 0, x = 0; x < levelSize; ++column, x += tileSize) {
            const int tileWidth = x + tileSize >= levelSize ? levelSize - x : tileSize;
            // Only the pattern holds placeholders; the folder is taken as it is.
            QString name = pattern;
            name.replace(QStringLiteral("%x"), QString::number(column));
            name.replace(QStringLiteral("%y"), QString::number(row));
            const QString path = base + name;

            const QString tileFolder = QFileInfo(path).absolutePath();
            if (!QFileInfo::exists(tileFolder) && !QDir().mkpath(tileFolder))
                return WriteFailed;
            if (!level.copy(x, y, tileWidth, tileHeight).save(path))
                result = WriteFailed;
            if (result != Success)
                break;
        }
        if (result != Success)
            break;
    }
    if (result == Success)
        emit percentUpdate(100);
    return result;
}
