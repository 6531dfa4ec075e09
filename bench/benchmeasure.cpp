/*
 * Measures this process through getrusage() and the monotonic clock, and a child through the
 * report GNU time writes about it. A Span keeps the readings of its start, and figures() subtracts
 * them from fresh ones, so it can be asked again while the span goes on. runChild() builds the
 * argument and environment arrays, spawns, waits and only then parses the report, which is
 * complete once time has exited. On each early return the exit code is still -1.
 */
#include "benchmeasure.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char **environ;

namespace BenchMeasure {

namespace {

double seconds(const timeval &t)
{
    return double(t.tv_sec) + t.tv_usec / 1e6;
}

double cpuOfSelf()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakOfSelfMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // KiB on Linux
}

// The monotonic clock does not jump when the system's date is set, so differences between two
// readings hold.
qint64 nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes make 100
    // MiB.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : -1;
}

Span::Span()
    : m_startNs(nowNs())
    , m_startCpu(cpuOfSelf())
{
}

Figures Span::figures() const
{
    Figures f;
    f.wall = (nowNs() - m_startNs) / 1e9;
    f.cpu = cpuOfSelf() - m_startCpu;
    // The kernel's high-water mark does not fall, so memory used before the span began counts as
    // well.
    f.peakMiB = peakOfSelfMiB();
    f.exitCode = 0;
    return f;
}

Figures runChild(const QString &program, const QStringList &arguments, const QStringList &environment,
                 const QString &logPath)
{
    // Through GNU time: a program started straight from this one would be charged
    // with this process's memory, which Linux carries over into the figure through
    // the exec. time's own child starts from time's small copy instead.
    const QString figuresPath = QStringLiteral("%1/bench-figures-%2.txt").arg(QDir::tempPath()).arg(getpid());
    // The format asks for wall, user and system seconds and the peak in KiB. With -o the report
    // stays out of the program's own error output.
    std::vector<std::string> args{"/usr/bin/time",      "-f", "%e %U %S %M", "-o", figuresPath.toStdString(),
                                  program.toStdString()};
    for (const QString &a : arguments)
        args.push_back(a.toStdString());
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        // The name is compared with its "=", so an extra "PATH=x" displaces "PATH=/bin" but not
        // "PATHS=/bin".
        for (const QString &extra : environment)
            replaced = replaced || entry.rfind(extra.section('=', 0, 0).toStdString() + "=", 0) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    for (const QString &extra : environment)
        env.push_back(extra.toStdString());
    // These pointers lead into the strings of args, which must not grow or change until the spawn
    // is done.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = logPath.toStdString();
    if (!log.empty()) {
        // Output is opened first and errors are then duplicated from it; the other way round,
        // errors would still go to this program's own output.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }

    Figures f;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return f;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return f;
    QFile figures(figuresPath);
    if (!figures.open(QIODevice::ReadOnly))
        return f;
    // A failed program makes time write "Command exited with non-zero status N" first.
    const QList<QByteArray> lines = figures.readAll().trimmed().split('\n');
    figures.remove();
    // For "1.50 1.20 0.30 204800" the wall time is 1.5 s, the CPU time 1.5 s and the peak 200 MiB.
    const QList<QByteArray> values = lines.last().split(' ');
    if (values.size() != 4)
        return f;
    f.wall = values.at(0).toDouble();
    f.cpu = values.at(1).toDouble() + values.at(2).toDouble();
    f.peakMiB = values.at(3).toDouble() / 1024.0;
    f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return f;
}

} // namespace BenchMeasure
