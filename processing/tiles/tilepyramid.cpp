#include "processing/tiles/tilepyramid.h"

#include "processing/tiles/tilecutter.h"

#include <atomic>

namespace {

bool opaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        quint32 alpha = 0xff000000u;
        for (int x = 0; x < image.width(); ++x)
            alpha &= line[x];
        if (alpha != 0xff000000u)
            return false;
    }
    return true;
}

// Faces are nearly always opaque, and an opaque pixel reads the same premultiplied
// or not: the face's own pixels are then used as they are, without a copy.
QImage premultiplied(const QImage &image)
{
    if (opaque(image))
        return QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                      QImage::Format_ARGB32_Premultiplied);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TilePyramid::TilePyramid(const QStringList &patterns, const QVector<Level> &levels, int tileSize)
    : m_patterns(patterns)
    , m_levels(levels)
    , m_tileSize(tileSize)
{
}

ResultCode TilePyramid::check() const
{
    if (m_tileSize <= 0)
        return InputNotDefined;
    for (const Level &level : m_levels) {
        if (level.size <= 0)
            return InvalidTargetImageSize;
        if (level.folder.isEmpty())
            return OutputNotDefined;
    }
    return Success;
}

qint64 TilePyramid::rowsPerFace() const
{
    qint64 rows = 0;
    for (const Level &level : m_levels)
        rows += TileCutter::rowsFor(level.size, m_tileSize);
    return rows;
}

ResultCode TilePyramid::cutFace(int k, const QImage &image, const std::atomic<bool> &stop,
                                std::atomic<qint64> &rowsDone) const
{
    if (k < 0 || k >= m_patterns.size() || image.isNull())
        return InputNotDefined;
    const ResultCode usable = check();
    if (usable != Success)
        return usable;
    // A smooth scale of an image with a plain alpha channel first converts the whole
    // image to premultiplied alpha, on every call. Converted once here, each level
    // is scaled from the same pixels the conversion would have given.
    QImage scalingSource = image;
    if (image.format() == QImage::Format_ARGB32) {
        for (const Level &level : m_levels) {
            if (level.size != image.width() || level.size != image.height()) {
                scalingSource = premultiplied(image);
                if (scalingSource.isNull())
                    return InsufficientMemory;
                break;
            }
        }
    }
    for (const Level &level : m_levels) {
        // A level the size of the face is the face itself, as scaling would return it.
        const bool whole = level.size == image.width() && level.size == image.height();
        const QImage pixels = whole
            ? image
            : scalingSource.scaled(level.size, level.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (pixels.isNull())
            return InsufficientMemory;
        const TileCutter cutter(pixels, m_tileSize, level.folder, m_patterns.at(k));
        for (int row = 0; row < cutter.rowCount(); ++row) {
            if (stop.load())
                return OperationCancelled;
            const ResultCode result = cutter.cutRow(row);
            if (result != Success)
                return result;
            ++rowsDone;
        }
    }
    return Success;
}
