#include "processing/maps/mappairlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "translationmatrix_WxH_S_face.map" and "..._axis.map" share "translationmatrix_WxH_S".
QString pairStem(const QString &mapFile)
{
    return mapFile.left(mapFile.lastIndexOf(QLatin1Char('_')));
}

void closeFd(int &fd)
{
    if (fd >= 0) {
        ::close(fd); // releases the lock
        fd = -1;
    }
}

} // namespace

MapPairLock::MapPairLock(const QString &mapFile)
    : m_usePath(pairStem(mapFile) + QStringLiteral(".lock"))
    , m_buildPath(pairStem(mapFile) + QStringLiteral(".build"))
{
}

MapPairLock::~MapPairLock()
{
    closeFd(m_buildFd);
    closeFd(m_useFd);
}

int MapPairLock::openLocked(const QString &path, int operation)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0)
            return -1;
        int locked;
        do
            locked = ::flock(fd, operation);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat held;
        struct stat named;
        if (::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    return -1;
}

bool MapPairLock::lockUse()
{
    if (m_useFd < 0)
        m_useFd = openLocked(m_usePath, LOCK_SH);
    return m_useFd >= 0;
}

bool MapPairLock::tryLockForRemoval()
{
    if (m_useFd < 0)
        m_useFd = openLocked(m_usePath, LOCK_EX | LOCK_NB);
    return m_useFd >= 0;
}

void MapPairLock::removeLockFiles()
{
    if (m_useFd < 0)
        return;
    // Whoever opens the build lock holds the use lock first, so no one holds it now.
    QFile::remove(m_buildPath);
    QFile::remove(m_usePath);
}

bool MapPairLock::waitForBuildTurn(const std::function<bool()> &stopWanted)
{
    while (m_buildFd < 0) {
        m_buildFd = openLocked(m_buildPath, LOCK_EX | LOCK_NB);
        if (m_buildFd >= 0)
            break;
        if (errno != EWOULDBLOCK)
            return true; // no lock to be had (a read-only cache): build unguarded
        // Only the main thread's events are served here; a worker thread has none of its own to serve.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents();
        if (stopWanted())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void MapPairLock::endBuildTurn()
{
    closeFd(m_buildFd);
}
