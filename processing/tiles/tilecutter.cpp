#include "processing/tiles/tilecutter.h"

#include "processing/files/realfolder.h"
#include "processing/files/wholefile.h"

#include <QColorSpace>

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
    return int((qint64(levelSize) + tileSize - 1) / tileSize);
}

int TileCutter::rowCount() const
{
    return rowsFor(m_level.height(), m_tileSize);
}

QImage TileCutter::tile(int x, int y, int width, int height) const
{
    // The encoder only reads the tile, so it is given the level's own pixels instead
    // of a copy, with everything a copy would carry over (which can show in the file).
    const int depth = m_level.depth();
    if (depth % 8 != 0 || m_level.colorCount() > 0)
        return m_level.copy(x, y, width, height);
    QImage view(m_level.constBits() + qsizetype(y) * m_level.bytesPerLine() + qsizetype(x) * (depth / 8), width, height,
                m_level.bytesPerLine(), m_level.format());
    // Each setter detaches the view, that is copies it: only what differs is set.
    if (view.dotsPerMeterX() != m_level.dotsPerMeterX())
        view.setDotsPerMeterX(m_level.dotsPerMeterX());
    if (view.dotsPerMeterY() != m_level.dotsPerMeterY())
        view.setDotsPerMeterY(m_level.dotsPerMeterY());
    if (view.devicePixelRatio() != m_level.devicePixelRatio())
        view.setDevicePixelRatio(m_level.devicePixelRatio());
    if (view.offset() != m_level.offset())
        view.setOffset(m_level.offset());
    if (view.colorSpace() != m_level.colorSpace())
        view.setColorSpace(m_level.colorSpace());
    for (const QString &key : m_level.textKeys())
        view.setText(key, m_level.text(key));
    return view;
}

ResultCode TileCutter::cutRow(int row) const
{
    const int width = m_level.width();
    const int height = m_level.height();
    const int y = row * m_tileSize;
    const int tileHeight = y + m_tileSize >= height ? height - y : m_tileSize;
    QString madeFolder;
    for (int column = 0, x = 0; x < width; ++column, x += m_tileSize) {
        const int tileWidth = x + m_tileSize >= width ? width - x : m_tileSize;
        // Only the pattern holds placeholders; the folder is taken as it is.
        QString name = m_pattern;
        name.replace(QStringLiteral("%x"), QString::number(column));
        name.replace(QStringLiteral("%y"), QString::number(row));
        const int slash = name.lastIndexOf(QLatin1Char('/'));
        const QString subfolder = slash > 0 ? name.left(slash) : QString();
        // The tiles of a row mostly share their folder: it is made once for them.
        if (column == 0 || subfolder != madeFolder) {
            if (!RealFolder::make(m_folder, subfolder))
                return WriteFailed;
            madeFolder = subfolder;
        }
        const QString path = m_folder + QLatin1Char('/') + name;
        if (WholeFile::writeImage(tile(x, y, tileWidth, tileHeight), path) != WholeFile::Written)
            return WriteFailed;
    }
    return Success;
}
