/*
 * Prepares an enlarged image so that single pixels can be computed on demand. The constructor
 * brings the source to a 32-bit format and fills one table of source positions and weights per
 * axis; pixel() in the header then looks these up and blends. When the constructor returns early
 * the width stays zero and the tables stay empty, so no pixel may be asked for.
 */
#include "processing/faces/upscaledimage.h"

namespace {

// Sample positions in 16.16 fixed point, centred on the target pixels.
void samplePoints(int sourceSize, int targetSize, std::vector<int> &index, std::vector<uint> &weight)
{
    index.resize(targetSize);
    weight.resize(targetSize);
    // For 2 source and 4 target pixels the positions are -0.25, 0.25, 0.75 and 1.25, giving
    // indices 0, 0, 0, 1 and weights 0, 64, 192, 0.
    qint64 position = 0x8000 * qint64(sourceSize) / targetSize - 0x8000;
    const qint64 step = (qint64(sourceSize) << 16) / targetSize;
    for (int i = 0; i < targetSize; ++i, position += step) {
        const qint64 whole = position >> 16;
        index[i] = int(qMax<qint64>(0, whole));
        // The zero weight at both edges keeps pixel() from reading a neighbour past the last
        // column or line.
        weight[i] = whole < 0 || whole >= sourceSize - 1 ? 0u : uint((position >> 8) & 0xff);
    }
}

} // namespace

bool UpscaledImage::canSample(QImage::Format format)
{
    // Formats for which smooth scaling is known to go through a 32-bit copy of the
    // image; 16-bit-per-channel formats keep their precision and are not covered.
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return true;
    default:
        return false;
    }
}

UpscaledImage::UpscaledImage(const QImage &source, int width, int height)
{
    if (source.isNull() || !canSample(source.format()) || width <= source.width() || height <= source.height())
        return;
    m_source = source;
    if (m_source.format() != QImage::Format_RGB32 && m_source.format() != QImage::Format_ARGB32_Premultiplied)
        m_source = m_source.convertToFormat(m_source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
    if (m_source.isNull())
        return;
    m_alphaBits = m_source.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    m_bits = m_source.constBits();
    m_stride = m_source.bytesPerLine();

    samplePoints(m_source.width(), width, m_columns, m_columnWeights);
    std::vector<int> rows;
    samplePoints(m_source.height(), height, rows, m_rowWeights);
    m_rowOffsets.resize(height);
    for (int y = 0; y < height; ++y)
        m_rowOffsets[y] = rows[y] * m_stride;
    m_width = width;
    m_height = height;
}
