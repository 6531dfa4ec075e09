#ifndef PNGENCODER_H
#define PNGENCODER_H

#include <QByteArray>
#include <QImage>

#include <atomic>

// Every PNG the program writes is encoded here, in memory, straight through libpng:
// 8 bits a channel, RGBA for an image whose format has alpha and RGB otherwise (so a
// file read back gives an image of the format written), rows taken from the image as
// they are (no converted copy of an RGB32 or ARGB32 image), each row filtered with
// the Up filter, which costs next to nothing and, on photographs, compresses about as
// well as trying every filter at several times the cost.
class PngEncoder
{
public:
    // zlib's level: 1 is several times quicker than the default, with files about a
    // quarter larger; -1 is zlib's default.
    static constexpr int FastestLevel = 1;
    static constexpr int DefaultLevel = -1;

    // The PNG file of `image`, or false (and `out` empty) when the image is null, the
    // encoder fails or `stop` is set meanwhile, which ends the encoding at the next row.
    static bool encode(const QImage &image, QByteArray &out, int level = DefaultLevel,
                       const std::atomic<bool> *stop = nullptr);
};

#endif
