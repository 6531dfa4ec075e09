#include "processing/faces/facefolder.h"

#include "processing/faces/facefile.h"
#include "processing/faces/facestamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The base name part of a per-user folder name; the digest makes it unique.
const int MaxBaseNameBytes = 100;
// Enough to tell a folder that takes files from one that does not, small enough to
// write before every build.
const int ProbeBytes = 64 * 1024;
// A face set needs more than this; below it a failed face write is put down to space.
const qint64 LowSpaceBytes = 16 * 1024 * 1024;

QString reasonFor(int error)
{
    switch (error) {
    case EROFS:
        return QStringLiteral("read-only");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no space");
    case EACCES:
    case EPERM:
        return QStringLiteral("no permission");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("not a folder");
    case ELOOP:
        return QStringLiteral("a link");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Creates `path` and any missing parents; 0 or the errno of the step that failed.
int makeFolder(const QString &path)
{
    const QFileInfo info(path);
    // A link is never a face folder: whatever it points at is someone else's.
    if (info.isSymLink())
        return ELOOP;
    if (info.isDir())
        return 0;
    if (info.exists())
        return ENOTDIR;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath()) {
        if (const int error = makeFolder(parent))
            return error;
    }
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0 || (errno == EEXIST && QFileInfo(path).isDir()))
        return 0;
    return errno;
}

bool looksWritable(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    if (info.exists())
        return info.isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
    const QFileInfo parent(info.absolutePath());
    return parent.isDir() && ::access(QFile::encodeName(parent.absoluteFilePath()).constData(), W_OK) == 0;
}

QString utf8Prefix(const QString &text, int maxBytes)
{
    QString prefix = text;
    while (prefix.toUtf8().size() > maxBytes)
        prefix.chop(1);
    return prefix;
}

} // namespace

QStringList FaceFolder::places(const QString &imagePath)
{
    QStringList folders;
    for (const QString &folder : {besideImage(imagePath), perUser(imagePath)}) {
        // Faces in a folder reached through a link are neither trusted nor touched:
        // removing a stamp or writing a face there would change the link's target.
        if (!folder.isEmpty() && !QFileInfo(folder).isSymLink())
            folders << folder;
    }
    return folders;
}

QStringList FaceFolder::buildPlaces(const QString &imagePath, QStringList *skipped)
{
    QStringList folders;
    const QString beside = besideImage(imagePath);
    if (!beside.isEmpty()) {
        // Only a photo that is a file of its own gets a folder beside it: beside a
        // link the folder would land wherever the link was put, not with the photo.
        struct stat status;
        const bool regular = ::lstat(QFile::encodeName(imagePath).constData(), &status) == 0 && S_ISREG(status.st_mode);
        if (!regular) {
            if (skipped)
                *skipped << problemLine(beside, QStringLiteral("the photo is not a regular file"));
        } else if (QFileInfo(beside).isSymLink()) {
            if (skipped)
                *skipped << problemLine(beside, QStringLiteral("a link"));
        } else {
            folders << beside;
        }
    }
    const QString own = perUser(imagePath);
    if (!own.isEmpty()) {
        if (!QFileInfo(own).isSymLink())
            folders << own;
        else if (skipped)
            *skipped << problemLine(own, QStringLiteral("a link"));
    }
    return folders;
}

QString FaceFolder::movedNote(const QString &imagePath, const QString &folder, const QStringList &skipped)
{
    return QStringLiteral("The cube faces of %1 are kept in %2, not beside it (%3)")
        .arg(QDir::toNativeSeparators(imagePath), QDir::toNativeSeparators(folder), skipped.join(QStringLiteral("; ")));
}

QString FaceFolder::besideImage(const QString &imagePath)
{
    if (imagePath.isEmpty())
        return QString();
    const QFileInfo info(imagePath);
    if (info.baseName().isEmpty())
        return QString();
    // The folder's own canonical path, so an image that is missing still gets
    // the folder it would have, never one at the file system root.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + info.baseName();
}

QString FaceFolder::perUserRoot()
{
    // Not named after the running program, so the editor and the exporter share it.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QString();
    return data + QStringLiteral("/Vantora/faces");
}

QString FaceFolder::perUser(const QString &imagePath)
{
    const QString root = perUserRoot();
    if (imagePath.isEmpty() || root.isEmpty())
        return QString();
    const QFileInfo info(imagePath);
    if (info.fileName().isEmpty())
        return QString();
    // The image's full path, through the links of its folder, names the folder; when
    // the card or disc is gone the path as written still finds the faces.
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(info.absolutePath());
    const QByteArray fullPath = (folder + QLatin1Char('/') + info.fileName()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(fullPath, QCryptographicHash::Sha256).toHex().left(32);
    QString base = utf8Prefix(info.baseName(), MaxBaseNameBytes);
    if (base.isEmpty())
        base = QStringLiteral("image");
    return root + QLatin1Char('/') + base + QLatin1Char('-') + QString::fromLatin1(digest);
}

QString FaceFolder::faceFile(const QString &folder, int i, bool preview)
{
    return folder + QStringLiteral("/face00") + QString::number(i)
        + (preview ? QStringLiteral("_preview.png") : QStringLiteral(".png"));
}

bool FaceFolder::holdsFaces(const QString &folder, const QString &imagePath, bool preview, const QByteArray &painted)
{
    if (folder.isEmpty())
        return false;
    // Header and tail only, so opening a scene stays quick; a face that still fails
    // to decode is rebuilt by the scene image.
    int firstSide = 0;
    for (int i = 0; i < 6; ++i) {
        int side = 0;
        if (!FaceFile::looksComplete(faceFile(folder, i, preview), preview ? PreviewSide : 0, &side))
            return false;
        if (i == 0)
            firstSide = side;
        else if (side != firstSide)
            return false;
    }
    return FaceStamp::matches(folder, preview, imagePath, painted);
}

QString FaceFolder::withFaces(const QString &imagePath, bool preview, const QByteArray &painted)
{
    for (const QString &folder : places(imagePath)) {
        if (holdsFaces(folder, imagePath, preview, painted))
            return folder;
    }
    return QString();
}

QString FaceFolder::locate(const QString &imagePath, bool preview, const QByteArray &painted)
{
    const QString found = withFaces(imagePath, preview, painted);
    if (!found.isEmpty())
        return found;
    const QStringList folders = places(imagePath);
    for (const QString &folder : folders) {
        if (looksWritable(folder))
            return folder;
    }
    return folders.isEmpty() ? QString() : folders.last();
}

QString FaceFolder::writeProblem(const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("no folder");
    if (const int error = makeFolder(folder))
        return reasonFor(error);
    QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.probe-XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return reasonFor(errno);
    static const QByteArray block(ProbeBytes, '\0');
    int error = 0;
    errno = 0;
    const ssize_t written = ::write(fd, block.constData(), size_t(block.size()));
    if (written != ssize_t(block.size()))
        error = written < 0 && errno ? errno : ENOSPC;
    else if (::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    ::unlink(probe.constData());
    return error ? reasonFor(error) : QString();
}

QString FaceFolder::failedWriteReason(const QString &folder)
{
    const QString problem = writeProblem(folder);
    if (!problem.isEmpty())
        return problem;
    struct statvfs space;
    if (::statvfs(QFile::encodeName(folder).constData(), &space) == 0
        && qint64(space.f_bavail) * qint64(space.f_frsize) < LowSpaceBytes)
        return QStringLiteral("no space");
    return QString();
}

QString FaceFolder::problemLine(const QString &folder, const QString &reason)
{
    return QDir::toNativeSeparators(folder) + QStringLiteral(": ") + reason;
}

QString FaceFolder::unwritableMessage(const QString &imagePath, const QStringList &problems)
{
    return QStringLiteral("Unable to Write the Cube Faces of ") + QDir::toNativeSeparators(imagePath)
        + QStringLiteral("\n") + problems.join(QLatin1Char('\n'));
}
