#ifndef PIXELSOURCES_H
#define PIXELSOURCES_H

#include "processing/faces/upscaledimage.h"
#include "processing/logging.h"

#include <QImage>

// Read access to the source of a face build, specialised by how the pixels are
// stored. Shared by the face builders.

inline void prefetchLine(const void *address, bool forWriting = false)
{
#if defined(__GNUC__)
    if (forWriting)
        __builtin_prefetch(address, 1);
    else
        __builtin_prefetch(address, 0);
#else
    Q_UNUSED(address)
    Q_UNUSED(forWriting)
#endif
}

// Pixel access for the fill loop. at() is only called for coordinates inside the
// source; outside() answers exactly what QImage::pixel() answers there.

// Formats whose stored word is what QImage::pixel() returns (RGB32 with the alpha
// byte forced to opaque), read straight from the scan lines.
struct ScanLinePixels {
    const QImage &image;
    QRgb alphaBits;
    const uchar *bits = image.constBits();
    qsizetype stride = image.bytesPerLine();

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    QRgb at(int x, int y) const { return reinterpret_cast<const QRgb *>(bits + y * stride)[x] | alphaBits; }
    QRgb outside(int x, int y) const { return image.pixel(x, y); }
    void prefetch(int x, int y) const { prefetchLine(bits + y * stride + x * 4); }
};

// Any other format goes through QImage::pixel().
struct GenericPixels {
    const QImage &image;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    QRgb at(int x, int y) const { return image.pixel(x, y); }
    QRgb outside(int x, int y) const { return image.pixel(x, y); }
    void prefetch(int, int) const { }
};

struct SampledPixels {
    const UpscaledImage &image;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
    QRgb at(int x, int y) const { return image.pixel(x, y); }
    void prefetch(int x, int y) const { image.prefetch(x, y); }
    QRgb outside(int x, int y) const
    {
        // What QImage::pixel() says about a coordinate off the scaled image.
        qCWarning(lcProcessing, "QImage::pixel: coordinate (%d,%d) out of range", x, y);
        return 12345;
    }
};

#endif
