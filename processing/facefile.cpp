/*
 * Saves an image as PNG by way of a staged file, and tells from a few bytes whether a face file is
 * whole. save() encodes, flushes, checks the size, syncs and compares the pixels before it
 * renames, so a failure up to there leaves the target untouched. looksComplete() reads just the
 * first 24 and last 12 bytes and decodes nothing.
 */
#include "processing/facefile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const uchar PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Length 0, "IEND", and the chunk's fixed checksum.
const uchar PngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

quint32 bigEndian32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool syncToDisk(QFile &file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file)
    return true;
#endif
}

// The rename changes the folder's entry, not the file's data, so the folder needs its own sync for
// the new name to survive a power cut. A failure is ignored, as the face is already in place by
// then.
void syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder)
#endif
}

bool samePixels(const QImage &written, const QString &path)
{
    QImageReader reader(path, "png");
    QImage decoded = reader.read();
    if (decoded.isNull() || decoded.size() != written.size())
        return false;
    // The decoder may choose another pixel format than the one written, and the bytes can only be
    // compared in the same one.
    if (decoded.format() != written.format())
        decoded = decoded.convertToFormat(written.format());
    // Only the pixels' own bytes count: scan lines are padded to 4 bytes and the padding is
    // undefined. A 24-bit line of 5 pixels compares 15 of its 16 bytes.
    const qsizetype lineBytes = qsizetype(written.width()) * written.depth() / 8;
    for (int y = 0; y < written.height(); ++y) {
        if (std::memcmp(decoded.constScanLine(y), written.constScanLine(y), size_t(lineBytes)) != 0)
            return false;
    }
    return true;
}

} // namespace

QString FaceFile::temporaryPrefix()
{
    return QStringLiteral(".writing-");
}

bool FaceFile::save(const QImage &image, const QString &path)
{
    if (image.isNull() || path.isEmpty())
        return false;
    const QFileInfo target(path);
    // Staged in the target's own folder because a rename cannot cross file systems.
    QTemporaryFile staged(target.absolutePath() + QLatin1Char('/') + temporaryPrefix() + target.fileName()
                          + QStringLiteral(".XXXXXX"));
    staged.setAutoRemove(true);
    if (!staged.open())
        return false;
    // A short write on a full disk can pass unnoticed by the encoder (the device
    // buffers), so every later step is checked as well.
    QImageWriter writer(&staged, "png");
    if (!writer.write(image) || !staged.flush() || staged.error() != QFileDevice::NoError)
        return false;
    // The position is what the encoder handed over, the size what the file really holds; they
    // differ when part of it was lost.
    const qint64 written = staged.pos();
    if (written <= 0 || staged.size() != written || !syncToDisk(staged))
        return false;
    staged.close();
    if (staged.error() != QFileDevice::NoError || !samePixels(image, staged.fileName()))
        return false;
    // QFile::rename would refuse an existing target, while on Unix this call replaces it in one
    // step.
    if (std::rename(QFile::encodeName(staged.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    staged.setAutoRemove(false);
    syncFolder(target.absolutePath());
    return true;
}

bool FaceFile::looksComplete(const QString &path, int side, int *foundSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    uchar head[24];
    uchar tail[12];
    const qint64 size = file.size();
    // At least 36 bytes, so head and tail do not overlap and the seek cannot go negative.
    if (size < qint64(sizeof head + sizeof tail)
        || file.read(reinterpret_cast<char *>(head), sizeof head) != qint64(sizeof head)
        || !file.seek(size - qint64(sizeof tail))
        || file.read(reinterpret_cast<char *>(tail), sizeof tail) != qint64(sizeof tail))
        return false;
    if (std::memcmp(head, PngSignature, sizeof PngSignature) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0
        || std::memcmp(tail, PngEnd, sizeof PngEnd) != 0)
        return false;
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width starts at 16
    // and the height at 20.
    const quint32 width = bigEndian32(head + 16);
    const quint32 height = bigEndian32(head + 20);
    if (width == 0 || width != height || width > 65535 || (side > 0 && width != quint32(side)))
        return false;
    if (foundSide)
        *foundSide = int(width);
    return true;
}
