#include "processing/facefile.h"

#include "processing/abortablefile.h"
#include "processing/stoppablebuffer.h"

#include <QFile>
#include <QFileInfo>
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

// The file as the disk holds it now, against the bytes meant for it.
bool sameBytes(const QString &path, const QByteArray &expected, const std::shared_ptr<const std::atomic<bool>> &stop)
{
    AbortableFile file(path, stop);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() != expected.size())
        return false;
    const qint64 chunk = 1 << 20;
    QByteArray buffer(int(chunk), Qt::Uninitialized);
    for (qint64 done = 0; done < expected.size();) {
        const qint64 wanted = qMin(chunk, expected.size() - done);
        if (file.read(buffer.data(), wanted) != wanted
            || std::memcmp(buffer.constData(), expected.constData() + done, size_t(wanted)) != 0)
            return false;
        done += wanted;
    }
    return true;
}

} // namespace

QString FaceFile::temporaryPrefix()
{
    return QStringLiteral(".writing-");
}

bool FaceFile::save(const QImage &image, const QString &path, std::shared_ptr<const std::atomic<bool>> stop,
                    int compression)
{
    if (image.isNull() || path.isEmpty())
        return false;
    StoppableBuffer encoded(stop);
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        return false;
    encoded.close();
    const QByteArray &bytes = encoded.data();

    const QFileInfo target(path);
    // Reserves a unique name, removed again unless the face is renamed into place.
    QTemporaryFile reserved(target.absolutePath() + QLatin1Char('/') + temporaryPrefix() + target.fileName()
                            + QStringLiteral(".XXXXXX"));
    reserved.setAutoRemove(true);
    if (!reserved.open())
        return false;
    reserved.close();
    const QString staged = reserved.fileName();

    // A short write on a full disk can go unreported until the data reaches the
    // disk, so each step is checked and the file is read back.
    AbortableFile out(staged, stop);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError
        || !syncToDisk(out))
        return false;
    out.close();
    if (out.error() != QFileDevice::NoError || !sameBytes(staged, bytes, stop))
        return false;
    if (stop && stop->load())
        return false;
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    reserved.setAutoRemove(false);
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
