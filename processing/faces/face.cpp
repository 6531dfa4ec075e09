#include "processing/faces/face.h"

#include "processing/faces/hugepages.h"
#include "processing/faces/pixelsources.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/upscaledimage.h"

#include "processing/logging.h"

#include <vector>

namespace {

// The four 2 by 2 corner blocks (only one pixel wide along the top right) get a
// trace line each, so a misplaced map shows up in the log without dumping a face.
inline bool isTracedPixel(int row, int column, int faceSize)
{
    const int last = faceSize - 2;
    if (column > 1 && column < last)
        return false;
    return (row <= 1 && column <= 1) || (row >= last && column <= 1) || (row == 0 && column >= last)
        || (row >= last && column >= last);
}

const quint32 UnsetSlot = 0xffffffffu;

} // namespace

Face::Face() { }

void Face::clear()
{
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(0);
    QImage::operator=(blank);
}

ResultCode Face::build(MapTranslation &map, QImage source, int face, int faceSize)
{
    if (source.isNull())
        return InputNotDefined;
    // Read through a const reference so the caller's pixels stay shared, not copied.
    const QImage &image = source;
    switch (image.format()) {
    case QImage::Format_RGB32:
        return fill(map, ScanLinePixels{image, 0xff000000u}, face, faceSize);
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return fill(map, ScanLinePixels{image, 0u}, face, faceSize);
    default:
        return fill(map, GenericPixels{image}, face, faceSize);
    }
}

ResultCode Face::buildFromUpscaled(MapTranslation &map, const UpscaledImage &source, int face, int faceSize)
{
    if (source.isNull())
        return InputNotDefined;
    return fill(map, SampledPixels{source}, face, faceSize);
}

// The map arrives column by column, but both the face and the source are stored
// row by row: copying each entry as it comes touches a new cache line and memory
// page on both sides for every pixel. So the source positions of a block of
// columns are collected first (in map order, which is also when progress, cancel
// and the trace lines happen) and then copied row by row.
template <typename Pixels> ResultCode Face::fill(MapTranslation &map, const Pixels &pixels, int face, int faceSize)
{
    m_abort = false;
    // Sizes the map format cannot carry would wrap around and read the wrong map.
    if (!MapTranslation::sizesFit(pixels.width(), pixels.height(), faceSize))
        return InsufficientMemory;

    ResultCode result = map.load(face, pixels.width(), pixels.height(), faceSize);
    if (result != Success)
        return result;

    emit progressUpdate(QStringLiteral("Building Face: ") + QString::number(face));

    QImage::operator=(QImage(faceSize, faceSize, QImage::Format_ARGB32));
    if (width() != faceSize || height() != faceSize) {
        map.close();
        return InsufficientMemory;
    }
    adviseHugePages(*this);
    uchar *faceBits = bits();
    const qsizetype faceStride = bytesPerLine();
    const int sourceWidth = pixels.width();
    const int sourceHeight = pixels.height();

    // Sixteen columns fill a cache line of the face per row and keep the collected
    // positions (16 x S words) inside the processor's second-level cache.
    const int blockColumns = 16;
    const int prefetchRows = 8;
    std::vector<quint32> positions(size_t(blockColumns) * faceSize, UnsetSlot);
    int blockStart = 0;
    bool blockUsed = false;
    auto copyBlock = [&]() {
        if (!blockUsed)
            return;
        const int columns = qMin(blockColumns, faceSize - blockStart);
        quint32 *slot = positions.data();
        for (int row = 0; row < faceSize; ++row, slot += blockColumns) {
            QRgb *line = reinterpret_cast<QRgb *>(faceBits + row * faceStride) + blockStart;
            // Rows lie far apart in both images, too irregularly for the hardware
            // to guess; ask for the lines a few rows ahead.
            if (row + prefetchRows < faceSize) {
                const quint32 *later = slot + prefetchRows * blockColumns;
                for (const quint32 position : {later[0], later[columns - 1]}) {
                    if (position != UnsetSlot)
                        pixels.prefetch(int(position & 0xffff), int(position >> 16));
                }
                prefetchLine(faceBits + (row + prefetchRows) * faceStride + blockStart * 4, true);
            }
            for (int c = 0; c < columns; ++c) {
                const quint32 position = slot[c];
                if (position != UnsetSlot) {
                    line[c] = pixels.at(int(position & 0xffff), int(position >> 16));
                    slot[c] = UnsetSlot;
                }
            }
        }
        blockUsed = false;
    };

    const qint64 pixelCount = qint64(faceSize) * faceSize;
    qint64 consumed = 0;
    for (;;) {
        const MapEntry &e = map.next();
        if (e.isEnd())
            break;
        ++consumed;
        const int row = e.row;
        const int column = e.column;
        if (row == 0) {
            // Once per column: a listener may call handleAbort from here or from
            // another thread; the flag is read right after.
            emit percentUpdate(int(100 * consumed / pixelCount));
            if (m_abort)
                result = OperationCancelled;
        }
        if (row > faceSize || column > faceSize)
            result = InvalidMapTranslation;

        const int sx = quint16(e.x);
        const int sy = quint16(e.y);
        const bool inside = sx < sourceWidth && sy < sourceHeight;
        QRgb outsideValue = 0;
        if (!inside)
            outsideValue = pixels.outside(sx, sy);

        if (isTracedPixel(row, column, faceSize)) {
            const QRgb p = inside ? pixels.at(sx, sy) : outsideValue;
            qCDebug(lcProcessing) << "Building Pixel Face: " << face << ", Source (" << e.x << ", " << e.y << ") = RGBA: " << uint(p)
                     << " => Dest (" << e.row << ", " << e.column << ")";
        }

        if (row < faceSize && column < faceSize) {
            if (!inside) {
                reinterpret_cast<QRgb *>(faceBits + row * faceStride)[column] = outsideValue;
            } else {
                if (!blockUsed || column < blockStart || column >= blockStart + blockColumns) {
                    copyBlock();
                    blockStart = column;
                    blockUsed = true;
                }
                positions[size_t(row) * blockColumns + size_t(column - blockStart)] = (quint32(sy) << 16) | quint32(sx);
            }
        }

        if (consumed > pixelCount) {
            result = InvalidMapTranslation;
            break;
        }
    }
    copyBlock();
    // A map that ends early would leave pixels unset.
    if (consumed < pixelCount && result == Success)
        result = InvalidMapTranslation;

    map.close();
    return result;
}

void Face::handleAbort()
{
    m_abort = true;
    emit abort();
}
