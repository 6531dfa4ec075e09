#ifndef UPSCALEDIMAGE_H
#define UPSCALEDIMAGE_H

#include <QImage>

#include <vector>

// An image enlarged with smooth filtering whose pixels are computed when asked
// for instead of being stored. A preview face samples a few hundred thousand
// pixels of an upscaled panorama that holds a hundred million or more, so
// computing just those is far cheaper than scaling the whole image.
//
// Each pixel is bit for bit the pixel that QImage::scaled(width, height,
// Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(x, y) would return: the
// same fixed-point sample positions and 8-bit weights, blended vertically first.
// The tests compare the two on many sizes and formats.
class UpscaledImage
{
public:
    UpscaledImage() = default;
    // Null (see isNull) unless the source format can be sampled and the image grows
    // in both directions; callers then scale the image with QImage::scaled.
    UpscaledImage(const QImage &source, int width, int height);

    static bool canSample(QImage::Format format);

    bool isNull() const { return m_width == 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Memory held for the source pixels.
    qsizetype sourceBytes() const { return m_source.sizeInBytes(); }

    // x and y must lie inside the image.
    inline QRgb pixel(int x, int y) const;
    // A hint that pixel(x, y) will be asked for soon.
    void prefetch(int x, int y) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(m_bits + m_rowOffsets[y] + m_columns[x] * 4);
#else
        Q_UNUSED(x)
        Q_UNUSED(y)
#endif
    }

private:
    static inline QRgb blend(QRgb first, QRgb second, uint secondWeight);

    QImage m_source;
    const uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    QRgb m_alphaBits = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<int> m_columns; // source column of each column
    std::vector<uint> m_columnWeights; // weight of the next source column, 0..255
    std::vector<qsizetype> m_rowOffsets; // byte offset of each row's source line
    std::vector<uint> m_rowWeights; // weight of the next source line, 0..255
};

inline QRgb UpscaledImage::blend(QRgb first, QRgb second, uint secondWeight)
{
    const uint firstWeight = 256 - secondWeight;
    uint redBlue = (first & 0xff00ff) * firstWeight + (second & 0xff00ff) * secondWeight;
    redBlue = (redBlue >> 8) & 0xff00ff;
    uint alphaGreen = ((first >> 8) & 0xff00ff) * firstWeight + ((second >> 8) & 0xff00ff) * secondWeight;
    return (alphaGreen & 0xff00ff00) | redBlue;
}

inline QRgb UpscaledImage::pixel(int x, int y) const
{
    const QRgb *top = reinterpret_cast<const QRgb *>(m_bits + m_rowOffsets[y]) + m_columns[x];
    const uint xWeight = m_columnWeights[x];
    const uint yWeight = m_rowWeights[y];
    QRgb value;
    if (yWeight) {
        const QRgb *bottom = reinterpret_cast<const QRgb *>(reinterpret_cast<const uchar *>(top) + m_stride);
        const QRgb left = blend(top[0], bottom[0], yWeight);
        value = xWeight ? blend(left, blend(top[1], bottom[1], yWeight), xWeight) : left;
    } else {
        value = xWeight ? blend(top[0], top[1], xWeight) : top[0];
    }
    return value | m_alphaBits;
}

#endif
