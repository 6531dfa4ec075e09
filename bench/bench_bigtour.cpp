// A big tour from end to end: scenes of 2048x1024 with ten hotspots each. The real
// editor window opens the project, switches through every scene twice (first
// building the previews, then with them present) and saves; vantora-export then
// exports the tour cold (no maps cached, no full-size faces) and warm. Every step is
// measured in wall and CPU time with the load average beside it, the editor's memory
// after the first and after the last switch, and each exporter run's peak memory; the
// sizes are run one after the other, each in a process of its own, and the cost per
// scene of each is set side by side. A benchmark, not a test: it checks nothing.
//
//   xvfb-run -a bench_bigtour [--scenes 10,100] [--work DIR] [--no-export] [--exporter PATH]
//   bench_bigtour --run N DIR ...      (internal) one size, in its own process

#include "benchmeasure.h"
#include "bigtourproject.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

#include <cstdio>

namespace {

using BenchMeasure::Figures;

struct Options {
    QList<int> sizes{10, 100};
    QString work;
    QString exporter = QStringLiteral(VANTORA_EXPORT_PROGRAM);
    bool exports = true;
};

void dropDebugLines(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// One measured step, printed and kept for the comparison of sizes.
class Results
{
public:
    void add(const QString &step, const Figures &f, double loadBefore, int perSceneCount)
    {
        std::printf("  %-26s wall %8.2f s  cpu %8.2f s  (%7.3f / %7.3f s a scene)  peak %6.0f MiB  load %.1f-%.1f\n",
                    qPrintable(step), f.wall, f.cpu, f.wall / perSceneCount, f.cpu / perSceneCount, f.peakMiB,
                    loadBefore, BenchMeasure::loadAverage());
        std::fflush(stdout);
        m_lines << QStringLiteral("%1\t%2\t%3\t%4")
                       .arg(step)
                       .arg(f.wall / perSceneCount)
                       .arg(f.cpu / perSceneCount)
                       .arg(f.peakMiB);
    }
    void note(const QString &line)
    {
        std::printf("  %s\n", qPrintable(line));
        std::fflush(stdout);
        m_lines << QStringLiteral("#\t") + line;
    }
    bool save(const QString &path) const
    {
        QFile file(path);
        const QByteArray text = (m_lines.join('\n') + '\n').toUtf8();
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

private:
    QStringList m_lines;
};

// A message box would wait for a click forever: told and ended instead.
void watchForMessageBoxes(QApplication &app)
{
    auto *timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                std::fprintf(stderr, "bench_bigtour: the editor showed \"%s\": %s\n", qPrintable(box->windowTitle()),
                             qPrintable(box->text()));
                std::exit(1);
            }
        }
    });
    timer->start(200);
}

// Clicks every scene of the list in turn, as a user would; the resident memory after
// the first and after the last switch, and the mean time of the first and last tenth.
bool switchThroughScenes(QListView *list, QWidget *central, const QString &step, Results &results)
{
    const double load = BenchMeasure::loadAverage();
    const BenchMeasure::Span span;
    const int count = list->model()->rowCount();
    const int tenth = qMax(1, count / 10);
    double afterFirst = 0;
    double firstTenth = 0;
    double lastTenth = 0;
    for (int row = 0; row < count; ++row) {
        const QModelIndex item = list->model()->index(row, 0);
        list->scrollTo(item);
        const BenchMeasure::Span one;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(item).center());
        QCoreApplication::processEvents();
        // A scene without faces is built on a worker thread; the window is disabled until it shows.
        while (!central->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = one.figures().wall;
        if (list->currentIndex() != item) {
            std::fprintf(stderr, "bench_bigtour: clicking %s did not show it\n", qPrintable(item.data().toString()));
            return false;
        }
        if (row == 0)
            afterFirst = BenchMeasure::residentMiB();
        if (row < tenth)
            firstTenth += seconds / tenth;
        if (row >= count - tenth)
            lastTenth += seconds / tenth;
    }
    const double afterLast = BenchMeasure::residentMiB();
    results.add(step, span.figures(), load, count);
    results.note(QStringLiteral("%1: memory after the first switch %2 MiB, after the last %3 MiB (%4%5 MiB, "
                                "allowed 50 MB = 47.7 MiB): %6")
                     .arg(step)
                     .arg(afterFirst, 0, 'f', 1)
                     .arg(afterLast, 0, 'f', 1)
                     .arg(afterLast >= afterFirst ? "+" : "")
                     .arg(afterLast - afterFirst, 0, 'f', 1)
                     .arg(afterLast - afterFirst <= 50e6 / 1048576.0 ? "ok" : "TOO MUCH"));
    results.note(QStringLiteral("%1: mean switch of the first tenth %2 s, of the last tenth %3 s")
                     .arg(step)
                     .arg(firstTenth, 0, 'f', 3)
                     .arg(lastTenth, 0, 'f', 3));
    return true;
}

int runOneSize(int scenes, const QString &work, const Options &options)
{
    const QString folder = work + QStringLiteral("/tour%1").arg(scenes);
    // Settings and caches of the editor and the exporter stay in the work folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + "/config"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder + "/editor-cache"));
    qInstallMessageHandler(dropDebugLines);
    int argc = 1;
    char name[] = "bench_bigtour";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    watchForMessageBoxes(app);

    std::printf("%d scenes of %dx%d, %d hotspots each (%s)\n", scenes, BigTourProject::PanoramaWidth,
                BigTourProject::PanoramaHeight, BigTourProject::NodesPerScene, qPrintable(folder));
    const QString project = folder + QStringLiteral("/tour.vtp");
    const BenchMeasure::Span making;
    if (!BigTourProject::write(folder + QStringLiteral("/photos"), project, scenes)) {
        std::fprintf(stderr, "bench_bigtour: cannot write the tour in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("  (panoramas and project made in %.1f s, not counted)\n", making.figures().wall);
    Results results;

    {
        MainWindow window;
        window.setOption(false);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "bench_bigtour: the editor window was not shown\n");
        results.note(QStringLiteral("editor memory at start %1 MiB").arg(BenchMeasure::residentMiB(), 0, 'f', 1));

        double load = BenchMeasure::loadAverage();
        BenchMeasure::Span opening;
        if (!window.openProject(project))
            return 1;
        QCoreApplication::processEvents();
        results.add(QStringLiteral("open project"), opening.figures(), load, scenes);

        auto *list = window.findChild<QListView *>(QStringLiteral("scenes_listWidget"));
        auto *central = window.findChild<QWidget *>(QStringLiteral("centralWidget"));
        while (central && !central->isEnabled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!list || !central || list->model()->rowCount() != scenes) {
            std::fprintf(stderr, "bench_bigtour: the scene list does not show the %d scenes\n", scenes);
            return 1;
        }
        if (!switchThroughScenes(list, central, QStringLiteral("switch, previews built"), results)
            || !switchThroughScenes(list, central, QStringLiteral("switch, previews present"), results))
            return 1;

        // A change to save: the current scene renamed as a user would.
        auto *title = window.findChild<QLineEdit *>(QStringLiteral("sceneTitle_lineEdit"));
        auto *save = window.findChild<QAction *>(QStringLiteral("action_Save_Project"));
        if (!title || !save)
            return 1;
        title->setText(title->text() + QStringLiteral(" renamed"));
        emit title->editingFinished();
        load = BenchMeasure::loadAverage();
        BenchMeasure::Span saving;
        save->trigger();
        results.add(QStringLiteral("save project"), saving.figures(), load, scenes);
        results.note(QStringLiteral("editor peak memory %1 MiB").arg(saving.figures().peakMiB, 0, 'f', 1));
        window.close();
    }

    if (options.exports) {
        // The exporter's own cache: empty for the cold run, kept for the warm one.
        const QStringList environment{"XDG_CACHE_HOME=" + folder + "/export-cache",
                                      "XDG_CONFIG_HOME=" + folder + "/config"};
        for (const char *kind : {"cold", "warm"}) {
            const double load = BenchMeasure::loadAverage();
            const Figures f =
                BenchMeasure::runChild(options.exporter, {"--marzipano", project, folder + "/export-" + kind},
                                       environment, folder + "/export-" + kind + ".log");
            if (f.exitCode != 0) {
                std::fprintf(stderr, "bench_bigtour: vantora-export failed; see %s/export-%s.log\n", qPrintable(folder),
                             kind);
                return 1;
            }
            results.add(QStringLiteral("export, ") + kind, f, load, scenes);
        }
    }
    return results.save(folder + QStringLiteral("/results.txt")) ? 0 : 1;
}

// step -> (wall a scene, cpu a scene) for one size, from its results file.
QMap<QString, QPair<double, double>> readResults(const QString &path)
{
    QMap<QString, QPair<double, double>> steps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return steps;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 4 && fields.at(0) != "#")
            steps.insert(QString::fromUtf8(fields.at(0)), {fields.at(1).toDouble(), fields.at(2).toDouble()});
    }
    return steps;
}

bool parseOptions(const QStringList &arguments, Options &options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--scenes") && i + 1 < arguments.size()) {
            options.sizes.clear();
            for (const QString &n : arguments.at(++i).split(',')) {
                const int scenes = n.toInt();
                if (scenes < 1)
                    return false;
                options.sizes << scenes;
            }
        } else if (a == QLatin1String("--work") && i + 1 < arguments.size()) {
            options.work = arguments.at(++i);
        } else if (a == QLatin1String("--exporter") && i + 1 < arguments.size()) {
            options.exporter = arguments.at(++i);
        } else if (a == QLatin1String("--no-export")) {
            options.exports = false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() >= 4 && arguments.at(1) == QLatin1String("--run")) {
        Options options;
        QStringList rest = arguments.mid(4);
        rest.prepend(arguments.at(0));
        if (!parseOptions(rest, options))
            return 2;
        return runOneSize(arguments.at(2).toInt(), arguments.at(3), options);
    }
    Options options;
    if (!parseOptions(arguments, options)) {
        std::fprintf(stderr,
                     "usage: xvfb-run -a bench_bigtour [--scenes 10,100] [--work DIR] [--no-export] "
                     "[--exporter PATH]\n");
        return 2;
    }
    QTemporaryDir temporary(QDir::tempPath() + QStringLiteral("/vantora-bigtour-XXXXXX"));
    const QString work = options.work.isEmpty() ? temporary.path() : options.work;
    QDir().mkpath(work);
    std::printf("bench_bigtour: load average %.2f at the start, %ld processors\n", BenchMeasure::loadAverage(),
                sysconf(_SC_NPROCESSORS_ONLN));
    std::fflush(stdout);

    QMap<int, QMap<QString, QPair<double, double>>> bySize;
    for (int scenes : options.sizes) {
        QStringList childArguments{"--run", QString::number(scenes), work, "--exporter", options.exporter};
        if (!options.exports)
            childArguments << "--no-export";
        const Figures whole = BenchMeasure::runChild(arguments.at(0), childArguments, {}, QString());
        if (whole.exitCode != 0) {
            std::fprintf(stderr, "bench_bigtour: the run of %d scenes failed\n", scenes);
            return 1;
        }
        bySize.insert(scenes, readResults(work + QStringLiteral("/tour%1/results.txt").arg(scenes)));
    }

    if (bySize.size() > 1) {
        const int small = bySize.firstKey();
        const int large = bySize.lastKey();
        std::printf("cost a scene, %d against %d scenes (flat = 1.00):\n", large, small);
        for (auto it = bySize.first().cbegin(); it != bySize.first().cend(); ++it) {
            const QPair<double, double> a = it.value();
            const QPair<double, double> b = bySize.last().value(it.key());
            std::printf("  %-26s wall %7.3f -> %7.3f s (%.2fx)   cpu %7.3f -> %7.3f s (%.2fx)\n", qPrintable(it.key()),
                        a.first, b.first, a.first > 0 ? b.first / a.first : 0, a.second, b.second,
                        a.second > 0 ? b.second / a.second : 0);
        }
    }
    std::printf("bench_bigtour: load average %.2f at the end; work folder %s%s\n", BenchMeasure::loadAverage(),
                qPrintable(work), options.work.isEmpty() ? " (removed)" : "");
    return 0;
}
