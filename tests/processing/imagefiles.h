#ifndef IMAGEFILES_H
#define IMAGEFILES_H

#include <QByteArray>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>

// Image files for the source checks: whole ones as the program's own writer makes
// them, and the same bytes cut short or with a header that lies about the size.
namespace ImageFiles {

inline QByteArray encode(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 3) & 0xff));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The JPEG with its frame header claiming width x height.
inline QByteArray withJpegSize(QByteArray jpeg, int width, int height)
{
    const int frame = jpeg.indexOf("\xFF\xC0");
    if (frame < 0)
        return QByteArray();
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg;
}

// The JPEG with a comment segment after its start marker that brings it to `size` bytes.
inline QByteArray paddedJpeg(const QByteArray &jpeg, int size)
{
    const int length = qBound(2, size - jpeg.size() - 2, 65535);
    QByteArray comment("\xFF\xFE");
    comment.append(char(length >> 8)).append(char(length)).append(QByteArray(length - 2, 'c'));
    return jpeg.left(2) + comment + jpeg.mid(2);
}

// The PNG with its header chunk claiming width x height.
inline QByteArray withPngSize(QByteArray png, quint32 width, quint32 height)
{
    for (int k = 0; k < 4; ++k) {
        png[16 + k] = char(width >> (24 - 8 * k));
        png[20 + k] = char(height >> (24 - 8 * k));
    }
    return png;
}

inline bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace ImageFiles

#endif
