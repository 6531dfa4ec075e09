#ifndef PNGSTRUCTURE_H
#define PNGSTRUCTURE_H

#include <QtGlobal>

class QIODevice;

// What the chunks of a PNG file say about it, read without inflating a pixel: the
// size its header claims, whether the chunks run whole up to the IEND chunk, and
// how many bytes of image data they carry. The decoder would show a file cut short
// as a picture with its lower part empty, and inflate a few bytes that claim
// billions of pixels for minutes.
class PngStructure
{
public:
    enum State { NotPng, Damaged, CutShort, Whole };

    static PngStructure read(QIODevice &device);

    State state() const { return m_state; }
    qint64 width() const { return m_width; }
    qint64 height() const { return m_height; }
    qint64 imageDataBytes() const { return m_imageDataBytes; }
    // The fewest bytes of image data that can hold the header's pixels: deflate
    // codes at most 258 bytes in two bits, so no stream shrinks its data more
    // than 1032 times.
    qint64 minimumImageDataBytes() const;

private:
    State m_state = NotPng;
    qint64 m_width = 0;
    qint64 m_height = 0;
    int m_bitsPerPixel = 0;
    qint64 m_imageDataBytes = 0;
};

#endif
