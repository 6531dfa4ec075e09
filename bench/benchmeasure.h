#ifndef BENCHMEASURE_H
#define BENCHMEASURE_H

#include <QString>
#include <QStringList>

// What the benchmark programs measure: wall and CPU time, memory and the machine's
// load, for a stretch of this process or for a whole child process.
namespace BenchMeasure {

struct Figures {
    double wall = 0; // seconds
    double cpu = 0; // user + system seconds, all threads
    double peakMiB = 0; // highest resident memory of a child; of this process so far otherwise
    int exitCode = -1; // children only
};

// The one-minute load average now.
double loadAverage();
// Resident memory of this process now, in MiB.
double residentMiB();

// A stretch of this process: started by the constructor, read by figures().
class Span
{
public:
    Span();
    Figures figures() const;

private:
    qint64 m_startNs;
    double m_startCpu;
};

// Runs a program to its end with extra environment entries ("NAME=value"), its output
// and errors into `logPath` (or this program's own when it is empty), and measures it.
Figures runChild(const QString &program, const QStringList &arguments, const QStringList &environment,
                 const QString &logPath);

} // namespace BenchMeasure

#endif
