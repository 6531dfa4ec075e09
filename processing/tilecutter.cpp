/*
 * Cuts one level image into tiles, a row at a time, and writes each to a path made from the folder
 * and the pattern. Rows run from 0 to rowCount() - 1, and cutRow() stops at the first failure.
 */
#include "processing/tilecutter.h"

#include "processing/realfolder.h"
#include "processing/wholefile.h"

TileCutter::TileCutter(const QImage &level, int tileSize, const QString &folder, const QString &pattern)
    : m_level(level)
    , m_tileSize(tileSize)
    , m_folder(folder)
    , m_pattern(pattern)
{
}

int TileCutter::rowsFor(int levelSize, int tileSize)
{
    if (levelSize <= 0 || tileSize <= 0)
        return 0;
    // Rounds up, so 1000 pixels in tiles of 256 give 4 rows; the sum is 64-bit to avoid overflow.
    return int((qint64(levelSize) + tileSize - 1) / tileSize);
}

int TileCutter::rowCount() const
{
    return rowsFor(m_level.height(), m_tileSize);
}

ResultCode TileCutter::cutRow(int row, bool firstTileOnly) const
{
    const int width = m_level.width();
    const int height = m_level.height();
    const int y = row * m_tileSize;
    // The last row takes what is left: at height 1000, row 3 starts at 768 and is 232 high.
    const int tileHeight = y + m_tileSize >= height ? height - y : m_tileSize;
    for (int column = 0, x = 0; x < width; ++column, x += m_tileSize) {
        const int tileWidth = x + m_tileSize >= width ? width - x : m_tileSize;
        // Only the pattern holds placeholders; the folder is taken as it is.
        QString name = m_pattern;
        name.replace(QStringLiteral("%x"), QString::number(column));
        name.replace(QStringLiteral("%y"), QString::number(row));
        const int slash = name.lastIndexOf(QLatin1Char('/'));
        // Made per tile, because a pattern such as %x/%y.png puts each column in its own folder.
        if (!RealFolder::make(m_folder, slash > 0 ? name.left(slash) : QString()))
            return WriteFailed;
        const QString path = m_folder + QLatin1Char('/') + name;
        if (WholeFile::writeImage(m_level.copy(x, y, tileWidth, tileHeight), path) != WholeFile::Written)
            return WriteFailed;
        if (firstTileOnly)
            break;
    }
    return Success;
}
