#include "processing/files/wholefile.h"

#include "processing/files/abortablefile.h"
#include "processing/files/pngencoder.h"
#include "processing/files/stoppablebuffer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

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

bool noSpace(int error)
{
#ifdef EDQUOT
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC;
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

// Six letters and digits, so leftovers match a fixed pattern.
QString randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return text;
}

// The staged file gets the permission bits of the regular file it is to replace.
// Whatever else has the name (nothing, a link) leaves it with those of a new file.
bool takePermissions(const QString &staged, const QString &target)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (::lstat(QFile::encodeName(target).constData(), &status) != 0)
        return errno == ENOENT;
    if (!S_ISREG(status.st_mode))
        return true;
    return ::chmod(QFile::encodeName(staged).constData(), status.st_mode & 07777) == 0;
#else
    Q_UNUSED(staged)
    Q_UNUSED(target)
    return true;
#endif
}

// Removes the staged file unless it was renamed into place.
class StagedRemover
{
public:
    explicit StagedRemover(const QString &path)
        : m_path(path)
    {
    }
    ~StagedRemover()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    StagedRemover(const StagedRemover &) = delete;
    StagedRemover &operator=(const StagedRemover &) = delete;
    void release() { m_path.clear(); }

private:
    QString m_path;
};

} // namespace

QString WholeFile::temporaryPrefix()
{
    return QStringLiteral(".writing-");
}

WholeFile::Status WholeFile::write(const QString &path, const QByteArray &bytes, const Options &options)
{
    if (path.isEmpty())
        return Failed;
    const QFileInfo target(path);
    const QString stagedStart = target.absolutePath() + QLatin1Char('/')
        + (options.temporaryNameStart.isEmpty() ? temporaryPrefix() + target.fileName() + QLatin1Char('.')
                                                : options.temporaryNameStart);

    // A new name of our own, created with the permissions any new file gets, so the
    // renamed file is as readable as one written in place (a web server must read it).
    AbortableFile out(QString(), options.stop);
    for (int attempt = 0; !out.isOpen() && attempt < 8; ++attempt) {
        out.setFileName(stagedStart + randomLetters());
        errno = 0;
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) && errno != EEXIST)
            return noSpace(errno) ? DiskFull : Failed;
    }
    if (!out.isOpen())
        return Failed;
    const QString staged = out.fileName();
    StagedRemover remover(staged);

    // Unbuffered, so a short write shows in the count returned rather than in a flush
    // nobody checks; the size is checked once more after the close.
    errno = 0;
    if (out.write(bytes) != bytes.size()) {
        const int error = errno;
        return noSpace(error) || out.error() == QFileDevice::ResourceError ? DiskFull : Failed;
    }
    if (!out.flush() || out.error() != QFileDevice::NoError || (options.verify && !syncToDisk(out)))
        return noSpace(errno) ? DiskFull : Failed;
    out.close();
    if (out.error() != QFileDevice::NoError || QFileInfo(staged).size() != bytes.size())
        return Failed;
    if (options.verify && !sameBytes(staged, bytes, options.stop))
        return Failed;
    if (options.stop && options.stop->load())
        return Failed;
    if (options.keepPermissions && !takePermissions(staged, path))
        return Failed;
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0)
        return Failed;
    remover.release();
    if (options.verify)
        syncFolder(target.absolutePath());
    return Written;
}

WholeFile::Status WholeFile::writeImage(const QImage &image, const QString &path, const QByteArray &format,
                                        const Options &options, int pngLevel)
{
    if (image.isNull() || path.isEmpty())
        return Failed;
    const QByteArray chosen = format.isEmpty() ? QFileInfo(path).suffix().toLower().toLatin1() : format;
    QByteArray bytes;
    if (chosen == "png") {
        if (!PngEncoder::encode(image, bytes, pngLevel, options.stop.get()))
            return Failed;
    } else {
        StoppableBuffer encoded(options.stop);
        encoded.open(QIODevice::WriteOnly);
        QImageWriter writer(&encoded, chosen);
        if (!writer.write(image))
            return Failed;
        encoded.close();
        bytes = encoded.data();
    }
    return write(path, bytes, options);
}
