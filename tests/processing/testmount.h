#ifndef TESTMOUNT_H
#define TESTMOUNT_H

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

// A small tmpfs of a test's own, mounted on a fresh folder under /tmp and switched
// between writable and read-only at will; unmounted when it goes. Only root can
// mount: skipReason() says why there is no mount otherwise.
class TestMount
{
public:
    explicit TestMount(const QString &size = QStringLiteral("4m"))
        : m_point(QDir::tempPath() + QStringLiteral("/vantora-mount-XXXXXX"))
    {
        if (::geteuid() != 0) {
            m_skip = QStringLiteral("only root can mount a file system; run the tests as root for this case");
            return;
        }
        if (!m_point.isValid()
            || QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", m_point.path()})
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
    }
    TestMount(const TestMount &) = delete;
    TestMount &operator=(const TestMount &) = delete;

    QString skipReason() const { return m_skip; }
    QString path() const { return m_point.path(); }
    bool setReadOnly(bool readOnly)
    {
        const QString option = readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw");
        return m_mounted && QProcess::execute(QStringLiteral("mount"), {"-o", option, m_point.path()}) == 0;
    }

private:
    QTemporaryDir m_point;
    QString m_skip;
    bool m_mounted = false;
};

#endif
