/*
 * Computes just the face pixels that a nearest-pixel shrink would keep. Both build() overloads
 * pick a pixel reader and pass it to fill(), which gets its row and column numbers from
 * keptIndices(). It then works in blocks of up to 16 columns: map entries first, packed into a
 * scratch table, then the pixels read through that table. Between blocks it looks at the stop flag
 * and reports progress.
 */
#include "processing/faces/keptfacebuilder.h"

#include "processing/faces/hugepages.h"
#include "processing/maps/mapcolumns.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/pixelsources.h"

namespace {

// Kept columns handled together: one cache line of the result per row.
const int BlockColumns = 16;
const int PrefetchRows = 8;

} // namespace

// Numbers the pixels of a one-row image, shrinks it and reads back which numbers survived. A
// number has the 24 colour bits to live in, hence the upper limit. An empty list means failure,
// which fill() notices by its size.
std::vector<int> KeptFaceBuilder::keptIndices(int fullSize, int keptSize)
{
    std::vector<int> kept;
    if (fullSize <= 0 || keptSize <= 0 || fullSize > 0xffffff)
        return kept;
    QImage numbers(fullSize, 1, QImage::Format_RGB32);
    QRgb *line = reinterpret_cast<QRgb *>(numbers.scanLine(0));
    for (int i = 0; i < fullSize; ++i)
        line[i] = 0xff000000u | quint32(i);
    const QImage shrunk = numbers.scaled(keptSize, 1, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (shrunk.width() != keptSize)
        return kept;
    // The shrink may hand back another pixel format; the 32-bit read below relies on this one.
    const QImage row = shrunk.convertToFormat(QImage::Format_RGB32);
    const QRgb *values = reinterpret_cast<const QRgb *>(row.constScanLine(0));
    for (int i = 0; i < keptSize; ++i)
        kept.push_back(int(values[i] & 0xffffff));
    return kept;
}

KeptFaceBuilder::KeptFaceBuilder(int face, int width, int height, int faceSize, int keptSize)
    : m_face(face)
    , m_width(width)
    , m_height(height)
    , m_faceSize(faceSize)
    , m_keptSize(keptSize)
{
}

ResultCode KeptFaceBuilder::build(const QImage &upscaled, QImage &result, const std::atomic<bool> &stop,
                                  std::atomic<int> &columnsDone) const
{
    if (upscaled.isNull())
        return InputNotDefined;
    switch (upscaled.format()) {
    case QImage::Format_RGB32:
        return fill(ScanLinePixels{upscaled, 0xff000000u}, result, stop, columnsDone);
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return fill(ScanLinePixels{upscaled, 0u}, result, stop, columnsDone);
    default:
        return fill(GenericPixels{upscaled}, result, stop, columnsDone);
    }
}

ResultCode KeptFaceBuilder::build(const UpscaledImage &upscaled, QImage &result, const std::atomic<bool> &stop,
                                  std::atomic<int> &columnsDone) const
{
    if (upscaled.isNull())
        return InputNotDefined;
    return fill(SampledPixels{upscaled}, result, stop, columnsDone);
}

// The same pixels as walking the whole map (see Face::build) and shrinking the
// face: the map entries are computed column by column, only at the kept columns
// and rows, and the requested face is derived from the stored one as
// MapTranslation::next does.
template <typename Pixels>
ResultCode KeptFaceBuilder::fill(const Pixels &pixels, QImage &result, const std::atomic<bool> &stop,
                                 std::atomic<int> &columnsDone) const
{
    const int S = m_faceSize;
    // The cast turns a negative face into a huge number, so one comparison keeps the index into
    // shifts within 0 to 5.
    if (S <= 0 || m_keptSize <= 0 || uint(m_face) > 5 || pixels.width() != m_width || pixels.height() != m_height)
        return InputNotDefined;
    if (!MapTranslation::sizesFit(m_width, m_height, S))
        return InsufficientMemory;
    const std::vector<int> columns = keptIndices(S, m_keptSize);
    const std::vector<int> rows = columns;
    if (int(columns.size()) != m_keptSize)
        return InsufficientMemory;

    result = QImage(m_keptSize, m_keptSize, QImage::Format_ARGB32);
    // A failed allocation leaves a null image, whose width is 0.
    if (result.width() != m_keptSize)
        return InsufficientMemory;
    adviseHugePages(result);

    const int width = m_width;
    // Faces 0 to 3 share one map and differ by a sideways shift: for a width of 4000 it is 0,
    // 1000, 2000 or -1000. Face 2 also wraps, so x 2300 becomes 4300 and then 300.
    const int shifts[6] = {0, width / 4, width / 2, -(width / 4), 0, 0};
    const int shift = shifts[m_face];
    const bool wrap = m_face == 2;
    const bool mirror = m_face == 5;
    const MapColumns map(m_width, m_height, S);
    const MapColumns::Kind kind = m_face < 4 ? MapColumns::FaceMap : MapColumns::AxisMap;
    // Stored rows to pick from each stored column, in kept-row order.
    std::vector<int> storedRows(rows.size());
    // Face 5 reads the map of face 4 upside down: with S = 9, kept row 1 comes from stored row 7.
    // The source y is flipped to match further down.
    for (size_t r = 0; r < rows.size(); ++r)
        storedRows[r] = mirror ? S - rows[r] - 1 : rows[r];

    std::vector<int> xs(static_cast<size_t>(m_keptSize));
    std::vector<int> ys(static_cast<size_t>(m_keptSize));
    std::vector<quint32> positions(size_t(BlockColumns) * m_keptSize);
    uchar *bits = result.bits();
    const qsizetype stride = result.bytesPerLine();
    const int sourceWidth = pixels.width();
    const int sourceHeight = pixels.height();

    for (int first = 0; first < m_keptSize; first += BlockColumns) {
        // A stop leaves the result partly filled. Relaxed order is enough, as no other data is
        // handed over through the flag.
        if (stop.load(std::memory_order_relaxed))
            return OperationCancelled;
        const int count = qMin(BlockColumns, m_keptSize - first);
        for (int c = 0; c < count; ++c) {
            map.sourcePixels(kind, columns[size_t(first + c)], storedRows.data(), m_keptSize, xs.data(), ys.data());
            for (int r = 0; r < m_keptSize; ++r) {
                // Stored as the map files keep them: signed 16-bit, then derived in int.
                int x = qint16(xs[size_t(r)]);
                int y = qint16(ys[size_t(r)]);
                x += shift;
                if (wrap && x >= width)
                    x -= width;
                if (mirror)
                    y = m_height - y - 1;
                // y goes in the upper half and x in the lower: x 300, y 5 gives 0x0005012C. A
                // negative value turns large (-1 becomes 65535), so the reading loop tests upper
                // bounds only.
                positions[size_t(r) * BlockColumns + size_t(c)] = (quint32(quint16(y)) << 16) | quint16(x);
            }
        }
        const quint32 *slot = positions.data();
        for (int r = 0; r < m_keptSize; ++r, slot += BlockColumns) {
            QRgb *line = reinterpret_cast<QRgb *>(bits + r * stride) + first;
            // Source rows lie far apart; ask for the lines a few rows ahead.
            if (r + PrefetchRows < m_keptSize) {
                // The first and last slots in use stand for the whole row. In a narrower last
                // block, the slots from count on still hold the previous block's entries.
                for (const quint32 ahead :
                     {slot[PrefetchRows * BlockColumns], slot[PrefetchRows * BlockColumns + count - 1]}) {
                    const int ax = int(ahead & 0xffff);
                    const int ay = int(ahead >> 16);
                    if (ax < sourceWidth && ay < sourceHeight)
                        pixels.prefetch(ax, ay);
                }
            }
            for (int c = 0; c < count; ++c) {
                const int sx = int(slot[c] & 0xffff);
                const int sy = int(slot[c] >> 16);
                line[c] = sx < sourceWidth && sy < sourceHeight ? pixels.at(sx, sy) : pixels.outside(sx, sy);
            }
        }
        // Counts finished columns, not blocks: a kept size of 40 reports 16, 32, 40.
        columnsDone.store(first + count, std::memory_order_relaxed);
    }
    return Success;
}
