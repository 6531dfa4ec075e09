// How long the editor's GUI thread goes unserved while long work runs: a 1-ms timer
// ticks on it, and the largest gap between two ticks is the longest stall a user
// would feel (no repaint, no move, no Cancel). Measured while an 8192x4096 panorama
// is imported through the window and while a tour of ten scenes is exported from it.
// Wall and CPU time and the load average are printed beside each figure. The goal is
// a longest stall of 50 ms at most. A benchmark, not a test: it checks nothing.
//
//   xvfb-run -a bench_guistall [--work DIR]

#include "benchmeasure.h"
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "shownwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The gaps between the ticks of a 1-ms timer on the GUI thread: all of them, and
// those while a job ran.
class StallMeter : public QObject
{
public:
    explicit StallMeter(JobRunner &jobs)
        : jobs(jobs)
    {
        connect(&timer, &QTimer::timeout, this, &StallMeter::tick);
        timer.setTimerType(Qt::PreciseTimer);
    }
    void start()
    {
        longest = longestBusy = 0;
        clock.start();
        last = 0;
        timer.start(1);
    }
    void stop() { timer.stop(); }
    double longestMs() const { return longest / 1e6; }
    double longestBusyMs() const { return longestBusy / 1e6; }

private:
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        const qint64 gap = now - last;
        last = now;
        longest = qMax(longest, gap);
        if (jobs.isBusy())
            longestBusy = qMax(longestBusy, gap);
    }

    JobRunner &jobs;
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 longestBusy = 0;
};

QString writePanorama(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int q = 0; q < 4; ++q)
        p.fillRect(q * width / 4, 0, width / 4, height, colours[q]);
    for (int y = 0; y < height; y += height / 16)
        p.fillRect(0, y, width, height / 64, Qt::white);
    p.end();
    return image.save(path, nullptr, 90) ? path : QString();
}

void report(const char *step, const BenchMeasure::Figures &f, double loadBefore, const StallMeter &meter)
{
    std::printf("  %-34s wall %7.2f s  cpu %7.2f s  load %.1f-%.1f  longest stall %7.1f ms (%7.1f ms while busy)\n",
                step, f.wall, f.cpu, loadBefore, BenchMeasure::loadAverage(), meter.longestMs(),
                meter.longestBusyMs());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QString workArg;
    const QStringList arguments = app.arguments();
    const int at = arguments.indexOf(QStringLiteral("--work"));
    if (at > 0 && at + 1 < arguments.size())
        workArg = arguments.at(at + 1);
    QTemporaryDir scratch;
    const QString work = workArg.isEmpty() ? scratch.path() : workArg;
    QDir().mkpath(work + QStringLiteral("/cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(work + QStringLiteral("/cache")));
    // The window's debug lines would cost more than the work measured.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    std::printf("bench_guistall: preparing the panoramas in %s\n", qPrintable(work));
    std::fflush(stdout);
    const QString big = writePanorama(work + QStringLiteral("/big.jpg"), 8192, 4096);
    QStringList small;
    for (int i = 0; i < 10; ++i)
        small << writePanorama(work + QStringLiteral("/scene%1.jpg").arg(i), 2048, 1024);
    if (big.isEmpty() || small.contains(QString())) {
        std::fprintf(stderr, "bench_guistall: cannot write the panoramas\n");
        return 1;
    }

    QScopedPointer<MainWindow> window(showMainWindow());
    JobRunner &jobs = MainWindowTest::jobs(*window);
    ModalWatcher watcher;
    StallMeter meter(jobs);

    // The import: the file dialog answered, the scene's previews built and shown.
    {
        watcher.fileAnswers << big;
        const double load = BenchMeasure::loadAverage();
        const BenchMeasure::Span span;
        meter.start();
        window->findChild<QAction *>(QStringLiteral("action_Add_Scene"))->trigger();
        MainWindowTest::waitForWork(*window, 30 * 60 * 1000);
        meter.stop();
        report("import 8192x4096 panorama", span.figures(), load, meter);
        if (!watcher.messages.isEmpty())
            std::printf("    messages: %s\n", qPrintable(watcher.messages.join(QStringLiteral("; "))));
    }

    // The export of ten scenes, whose faces are built from their panoramas.
    {
        Tour tour;
        for (int i = 0; i < small.size(); ++i) {
            Scene scene;
            scene.setImagePath(small.at(i));
            scene.setSceneName(QStringLiteral("Scene %1").arg(i));
            tour.scenes().append(scene);
        }
        tour.setTitle(QStringLiteral("Stall"));
        tour.setStartingScene(tour.scene(0).id(), 0, 0);
        MainWindowTest::document(*window).replace(tour);
        const QString output = work + QStringLiteral("/out");
        QDir().mkpath(output);
        watcher.fileAnswers << output;
        watcher.messages.clear();
        const double load = BenchMeasure::loadAverage();
        const BenchMeasure::Span span;
        meter.start();
        window->findChild<QAction *>(QStringLiteral("action_ExportMarzipano"))->trigger();
        MainWindowTest::waitForWork(*window, 30 * 60 * 1000);
        meter.stop();
        report("export 10 scenes (Marzipano)", span.figures(), load, meter);
        if (!watcher.messages.isEmpty())
            std::printf("    messages: %s\n", qPrintable(watcher.messages.join(QStringLiteral("; "))));
    }
    std::printf("goal: longest stall while busy <= 50 ms\n");
    return 0;
}
