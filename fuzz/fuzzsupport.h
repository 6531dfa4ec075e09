#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

// What every fuzz target needs: an application object (image plugins and the
// cache folder are found through it), quiet Qt warnings (decoders warn about every
// broken input), and a scratch folder in memory, since the code under test writes
// and syncs files.
namespace FuzzSupport {

inline void ignoreMessages(QtMsgType, const QMessageLogContext &, const QString &) { }

inline QString &scratchFolder()
{
    static QString folder;
    return folder;
}

inline void removeScratch()
{
    if (!scratchFolder().isEmpty())
        QDir(scratchFolder()).removeRecursively();
}

inline QString start(int *argc, char ***argv)
{
    const QString scratch =
        QDir(QFileInfo(QStringLiteral("/dev/shm")).isDir() ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("vantora-fuzz-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(scratch);
    scratchFolder() = scratch;
    std::atexit(removeScratch);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(scratch + QStringLiteral("/cache")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch + QStringLiteral("/config")));
    qputenv("TMPDIR", QFile::encodeName(scratch));
    static QCoreApplication app(*argc, *argv);
    QCoreApplication::setApplicationName(QStringLiteral("VantoraFuzz"));
    qInstallMessageHandler(ignoreMessages);
    return scratch;
}

// A broken promise of the code under test: reported by libFuzzer as a crash.
inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace FuzzSupport

#endif
