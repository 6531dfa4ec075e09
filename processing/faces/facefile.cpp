#include "processing/faces/facefile.h"

#include "processing/files/wholefile.h"

#include <QFile>

#include <cstring>

namespace {

const uchar PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Length 0, "IEND", and the chunk's fixed checksum.
const uchar PngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

quint32 bigEndian32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

} // namespace

QString FaceFile::temporaryPrefix()
{
    return WholeFile::temporaryPrefix();
}

bool FaceFile::save(const QImage &image, const QString &path, std::shared_ptr<const std::atomic<bool>> stop, int level)
{
    // A short write on a full disk can go unreported until the data reaches the
    // disk, so the face is synced and read back before it replaces the old one.
    WholeFile::Options options;
    options.stop = std::move(stop);
    options.verify = true;
    return WholeFile::writeImage(image, path, "png", options, level) == WholeFile::Written;
}

bool FaceFile::looksComplete(const QString &path, int side, int *foundSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    uchar head[24];
    uchar tail[12];
    const qint64 size = file.size();
    if (size < qint64(sizeof head + sizeof tail)
        || file.read(reinterpret_cast<char *>(head), sizeof head) != qint64(sizeof head)
        || !file.seek(size - qint64(sizeof tail))
        || file.read(reinterpret_cast<char *>(tail), sizeof tail) != qint64(sizeof tail))
        return false;
    if (std::memcmp(head, PngSignature, sizeof PngSignature) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0
        || std::memcmp(tail, PngEnd, sizeof PngEnd) != 0)
        return false;
    const quint32 width = bigEndian32(head + 16);
    const quint32 height = bigEndian32(head + 20);
    if (width == 0 || width != height || width > 65535 || (side > 0 && width != quint32(side)))
        return false;
    if (foundSide)
        *foundSide = int(width);
    return true;
}
