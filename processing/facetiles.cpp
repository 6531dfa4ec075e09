#include "processing/face.h"

#include "processing/tilecutter.h"

#include <QCoreApplication>

ResultCode Face::exportTiles(int levelSize, int tileSize, const QString &folder, const QString &pattern)
{
    m_abort = false;
    if (folder.isEmpty())
        return OutputNotDefined;
    // A tile size of zero would never leave the first row.
    if (levelSize <= 0 || tileSize <= 0)
        return InvalidTargetImageSize;

    const QImage level = scaled(levelSize, levelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const TileCutter cutter(level, tileSize, folder, pattern);

    ResultCode result = Success;
    for (int row = 0; row < cutter.rowCount() && result == Success; ++row) {
        emit percentUpdate(int(100LL * row * tileSize / levelSize));
        QCoreApplication::processEvents();
        if (m_abort)
            result = OperationCancelled;
        // A Cancel noticed here still lets the row's first tile be written.
        const ResultCode written = cutter.cutRow(row, result != Success);
        if (written != Success)
            result = written;
    }
    if (result == Success)
        emit percentUpdate(100);
    return result;
}
