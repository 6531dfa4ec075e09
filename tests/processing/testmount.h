#ifndef TESTMOUNT_H
#define TESTMOUNT_H

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

// A folder of a test's own under /tmp that can be switched between writable and
// unwritable at will. As root it is a small tmpfs, remounted read-only, and undone
// when it goes; otherwise a plain folder whose write permission is taken away.
// isFileSystem() says which; skipReason() says why there is neither.
class TestMount
{
public:
    explicit TestMount(const QString &size = QStringLiteral("4m"))
        : m_point(QDir::tempPath() + QStringLiteral("/vantora-mount-XXXXXX"))
    {
        if (!m_point.isValid()) {
            m_skip = QStringLiteral("no temporary folder could be made");
            return;
        }
        if (::geteuid() != 0)
            return;
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", m_point.path()})
            != 0) {
            m_skip = QStringLiteral("mounting a tmpfs is not permitted here");
            return;
        }
        m_mounted = true;
    }
    ~TestMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_point.path()});
        else
            setReadOnly(false);
    }
    TestMount(const TestMount &) = delete;
    TestMount &operator=(const TestMount &) = delete;

    QString skipReason() const { return m_skip; }
    bool isFileSystem() const { return m_mounted; }
    QString path() const { return m_point.path(); }
    // What the program says about a folder in here once it is unwritable.
    QString unwritableReason() const
    {
        return m_mounted ? QStringLiteral("read-only") : QStringLiteral("no permission");
    }
    bool setReadOnly(bool readOnly)
    {
        if (!m_mounted) {
            // Every folder in it, as a read-only file system would be.
            const QFile::Permissions read = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser;
            const QFile::Permissions wanted = readOnly ? read : read | QFile::WriteOwner | QFile::WriteUser;
            QStringList folders{m_point.path()};
            QDirIterator it(m_point.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                folders << it.next();
            bool done = m_point.isValid();
            for (const QString &folder : folders)
                done = QFile::setPermissions(folder, wanted) && done;
            return done;
        }
        if (!readOnly)
            QFile::remove(m_point.path() + QStringLiteral("/.filler"));
        const QString option = readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw");
        return QProcess::execute(QStringLiteral("mount"), {"-o", option, m_point.path()}) == 0;
    }

    // Makes every later write in here fail, even one already under way: as root the
    // file system is filled up (a remount is refused while a file is open for
    // writing), otherwise its folders turn read-only. Undone by setReadOnly(false).
    bool makeUnwritable()
    {
        if (!m_mounted)
            return setReadOnly(true);
        QFile filler(m_point.path() + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(64 * 1024, '\0');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        return true;
    }

private:
    QTemporaryDir m_point;
    QString m_skip;
    bool m_mounted = false;
};

#endif
