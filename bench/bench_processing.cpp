// Throughput and memory of the panorama processing: translation maps (the files
// previews read, and the entries full-size faces compute for their kept pixels),
// face building, the preview and full-size scene builds (8192x4096 and
// 16384x8192), and tile export. Prints figures only; it checks nothing and is not
// run as a test. Times are wall time, with the process's CPU time beside them and
// the load average, as other work on the machine stretches the wall time.
//
//   bench_processing                         run everything on a synthetic 8192x4096 panorama,
//                                            then a full-size build of a 16384x8192 one
//   bench_processing --no-large              the same without the 16384x8192 build
//   bench_processing --full-build IMAGE      (internal) one full-size build, in its own process
//   bench_processing --export IMAGE          (internal) the export stages of that build's faces
//   bench_processing --make-panorama PATH WIDTH HEIGHT   writes the synthetic panorama
//   bench_processing --make-project IMAGE PROJECT.vtp    writes a one-scene tour of IMAGE
//   bench_processing --png-levels FACE.png               PNG encode time and size per zlib level

#include "processing/jobprogress.h"
#include "export/exportsettings.h"
#include "export/libraryfiles.h"
#include "export/marzipanoexport.h"
#include "model/scene.h"
#include "model/tour.h"
#include "processing/backgroundjob.h"
#include "processing/faces/face.h"
#include "processing/faces/keptfacebuilder.h"
#include "processing/maps/mapcolumns.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/sceneimage.h"
#include "processing/tiles/tilepyramid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int SourceWidth = 8192;
const int SourceHeight = 4096;
const int BenchFaceSize = 3072;

void dropDebugLines(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

double peakMiB(int who = RUSAGE_SELF)
{
    struct rusage usage {
    };
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0; // ru_maxrss is in KiB on Linux
}

// User and system CPU time of this process (or of its waited-for children).
double cpuSeconds(int who = RUSAGE_SELF)
{
    struct rusage usage {
    };
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

double seconds(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e9;
}

QImage syntheticPanorama(int width, int height)
{
    // Smooth gradients with a checker pattern and fine stripes, so the JPEG has the
    // detail of a photograph rather than flat areas that decode unrealistically fast.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int checker = ((x / 256) ^ (y / 256)) & 1;
            const int stripe = ((x * 7 + y * 3) >> 2) & 15;
            line[x] = qRgb((x * 255 / width + stripe * 4) & 255, (y * 255 / height) ^ (checker * 96),
                           (checker ? 200 : 40) + stripe);
        }
    }
    return image;
}

int runFullBuild(const QString &imagePath)
{
    qInstallMessageHandler(dropDebugLines);
    SceneImage scene;
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer phase;
    phase.start();
    QString current = QStringLiteral("start");
    QObject::connect(&scene, &SceneImage::progressUpdate, [&](const QString &message) {
        std::printf("    %-34s %7.2f s\n", qPrintable(current), seconds(phase));
        std::fflush(stdout);
        current = message;
        phase.restart();
    });
    const double cpuBefore = cpuSeconds();
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    const ResultCode result = scene.loadScene(imagePath, false, false, true, true);
    std::printf("    %-34s %7.2f s\n", qPrintable(current), seconds(phase));
    std::printf("  full-size build result %d (%s), %.1f s, CPU %.1f s, load %.1f, peak memory %.0f MiB\n", result,
                qPrintable(resultMessage(result)), seconds(timer), cpuSeconds() - cpuBefore, loadAverage(), peakMiB());
    // The cache may hold the preview maps of other runs; only files this build wrote count.
    int written = 0;
    const QFileInfoList maps = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                   .entryInfoList({QStringLiteral("translationmatrix_*")}, QDir::Files);
    for (const QFileInfo &map : maps)
        written += map.lastModified() >= started ? 1 : 0;
    std::printf("  map files written to the cache by the full-size build: %d\n", written);
    return result;
}

// PNG encoding dominates a full-size build; the zlib level changes no pixel, only
// the time and the file size.
int comparePngLevels(const QString &facePath)
{
    const QImage face = QImage(facePath).convertToFormat(QImage::Format_ARGB32);
    if (face.isNull())
        return 1;
    std::printf("  PNG encode of a %dx%d face:\n", face.width(), face.height());
    for (int compression : {-1, 11, 21, 31, 41}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (compression >= 0)
            writer.setCompression(compression);
        QElapsedTimer t;
        t.start();
        writer.write(face);
        const double encode = seconds(t);
        t.restart();
        const QImage back = QImage::fromData(buffer.data(), "png");
        std::printf("    zlib level %-8s encode %6.2f s  decode %5.2f s  %6.1f MiB%s\n",
                    compression < 0 ? "default" : qPrintable(QString::number(compression * 9 / 91)), encode, seconds(t),
                    buffer.size() / 1048576.0,
                    back.convertToFormat(QImage::Format_ARGB32) == face ? "" : "  PIXELS DIFFER");
    }
    return 0;
}

// A tour of one scene showing `imagePath`, for the command-line export benchmark.
int writeOneSceneProject(const QString &imagePath, const QString &projectPath)
{
    Tour tour;
    Scene scene;
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    scene.setId(id);
    scene.setImagePath(QFileInfo(imagePath).absoluteFilePath());
    scene.setSceneName(QStringLiteral("Pano"));
    tour.scenes().append(scene);
    tour.setTitle(QStringLiteral("Benchmark"));
    tour.setStartingScene(id, 0, 0);
    return tour.save(projectPath) ? 0 : 1;
}

// The stages of a tour export of one scene whose full-size faces are on disk: face
// loading, tile cutting level by level, the preview strip, then the whole export.
int runExport(const QString &imagePath)
{
    qInstallMessageHandler(dropDebugLines);
    QTemporaryDir out;
    QElapsedTimer timer;
    timer.start();
    SceneImage scene;
    ResultCode r = scene.loadScene(imagePath, false, false, false, false);
    const int width = scene.face(0).width();
    std::printf("    load full-size faces (%d px):     %7.2f s  result %d\n", width, seconds(timer), r);
    std::fflush(stdout);
    QVector<TilePyramid::Level> levels;
    for (int size = ExportSettings::maxTileSize, level = 1; size <= width; size *= 2, ++level)
        levels.append({size, out.path() + QStringLiteral("/tiles/") + QString::number(level)});
    QImage faces[6];
    for (int k = 0; k < 6; ++k)
        faces[k] = scene.face(k);
    double pixels = 0;
    for (const TilePyramid::Level &level : levels)
        pixels += 6.0 * level.size * level.size;
    timer.restart();
    if (r == Success) {
        // The faces cut on all processors, each whole, as an export cuts those it is handed.
        const TilePyramid pyramid(ExportSettings::tilePathPatterns(), levels, ExportSettings::maxTileSize);
        std::atomic<int> nextFace{0};
        std::atomic<int> failure{Success};
        std::atomic<qint64> rows{0};
        BackgroundJob job(
            [&](const BackgroundJob::StopFlag &stop) {
                for (int k = nextFace++; k < 6 && !stop->load(); k = nextFace++) {
                    const ResultCode result = pyramid.cutFace(k, faces[k], *stop, rows);
                    if (result != Success) {
                        failure = result;
                        stop->store(true);
                    }
                }
            },
            qMin(6, BackgroundJob::idealThreads()));
        job.waitProcessingEvents([] { return false; });
        r = ResultCode(failure.load());
    }
    const double cutting = seconds(timer);
    std::printf("    tile cutting, %d levels, 6 faces:  %7.2f s  %7.1f M tile pixels/s  result %d\n",
                int(levels.size()), cutting, pixels / cutting / 1e6, r);
    timer.restart();
    r = SceneImage::writeCubeStrip(faces, ExportSettings::previewFaceSize, ExportSettings::previewFaceOrder,
                                   out.path() + QStringLiteral("/preview.jpg"));
    for (QImage &face : faces)
        face = QImage();
    std::printf("    preview strip:                    %7.2f s  result %d\n", seconds(timer), r);
    scene.reset();

    Tour tour;
    tour.setTitle(QStringLiteral("Bench"));
    Scene only;
    only.setSceneName(QStringLiteral("Bench"));
    only.setImagePath(imagePath);
    tour.scenes().append(only);
    tour.setStartingScene(only.id(), 0, 0);
    JobProgress quiet;
    timer.restart();
    r = MarzipanoExport(tour, libraryFolder(marzipanoLibrarySuffix), quiet).run(out.path() + QStringLiteral("/tour"));
    std::printf("    whole Marzipano export:           %7.2f s  result %d (%s), peak memory %.0f MiB\n", seconds(timer),
                r, qPrintable(resultMessage(r)), peakMiB());
    return r;
}

// Runs this program again in `mode` on `imagePath`, so the child's peak memory is
// its own; its output goes straight to ours.
int runInChild(const QString &mode, const QString &imagePath)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {mode, imagePath});
    child.waitForFinished(-1);
    return child.exitCode();
}

struct Timing {
    double best = 1e300;
    void add(double s) { best = qMin(best, s); }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--make-panorama") == 0) {
        QCoreApplication app(argc, argv);
        const QImage image = syntheticPanorama(QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt());
        return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--make-project") == 0) {
        QCoreApplication app(argc, argv);
        return writeOneSceneProject(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--png-levels") == 0) {
        QCoreApplication app(argc, argv);
        return comparePngLevels(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--full-build") == 0) {
        QCoreApplication app(argc, argv);
        return runFullBuild(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--export") == 0) {
        QCoreApplication app(argc, argv);
        return runExport(QString::fromLocal8Bit(argv[2]));
    }

    const bool runLarge = !(argc == 2 && qstrcmp(argv[1], "--no-large") == 0);
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // The maps built here are large; keep them out of the user's cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(work.path() + QStringLiteral("/cache")));
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropDebugLines);

    std::printf("bench_processing: synthetic %dx%d panorama, %d processors\n", SourceWidth, SourceHeight,
                QThread::idealThreadCount());
    const QString imagePath = work.path() + QStringLiteral("/pano.jpg");
    {
        const QImage image = syntheticPanorama(SourceWidth, SourceHeight);
        if (!image.save(imagePath)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(imagePath));
            return 1;
        }
    }
    std::printf("  source JPEG: %.1f MiB\n", QFileInfo(imagePath).size() / 1048576.0);

    Timing decode;
    QImage source;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        source = QImage(imagePath);
        decode.add(seconds(t));
    }
    std::printf("  decode source JPEG:        %8.3f s\n", decode.best);

    // Maps at S = 3072 for the source as it is.
    const int S = BenchFaceSize;
    const double entries = double(S) * S;
    MapTranslation map;
    {
        QElapsedTimer t;
        t.start();
        const ResultCode r = map.build(SourceWidth, SourceHeight, S);
        const double s = seconds(t);
        std::printf("  map build S=%d:          %8.3f s  %7.1f M entries/s (both files)  result %d   [target >= 10]\n",
                    S, s, 2 * entries / s / 1e6, r);
    }
    {
        QElapsedTimer t;
        t.start();
        qint64 checksum = 0;
        for (int face = 0; face < 6; ++face) {
            map.load(face, SourceWidth, SourceHeight, S);
            for (;;) {
                const MapEntry &e = map.next();
                if (e.isEnd())
                    break;
                checksum += e.x + e.y;
            }
            map.close();
        }
        const double s = seconds(t);
        std::printf("  map read (next), 6 faces:  %8.3f s  %7.1f M entries/s   (checksum %lld)   [target >= 100]\n", s,
                    6 * entries / s / 1e6, static_cast<long long>(checksum));
    }

    // What a full-size build of this panorama computes instead of map files: the
    // map entries of the pixels its saved faces keep, for each of the six faces.
    {
        const int n = SceneImage::upscaleFactor(SourceWidth, SourceHeight);
        const int fullSize = 3 * SourceHeight;
        const std::vector<int> kept = KeptFaceBuilder::keptIndices(fullSize, SourceHeight);
        const MapColumns columns(n * SourceWidth, n * SourceHeight, fullSize);
        std::vector<int> xs(kept.size());
        std::vector<int> ys(kept.size());
        qint64 checksum = 0;
        QElapsedTimer t;
        t.start();
        const double cpuBefore = cpuSeconds();
        for (int face = 0; face < 6; ++face) {
            const MapColumns::Kind kind = face < 4 ? MapColumns::FaceMap : MapColumns::AxisMap;
            for (const int j : kept) {
                columns.sourcePixels(kind, j, kept.data(), int(kept.size()), xs.data(), ys.data());
                checksum += xs[0] + ys.back();
            }
        }
        const double s = seconds(t);
        const double cpu = cpuSeconds() - cpuBefore;
        std::printf("  kept map entries S=%d, 6 faces of %zu^2: %6.3f s, CPU %.3f s, load %.1f  %7.1f M entries/s"
                    "   (checksum %lld)   [target CPU <= 1]\n",
                    fullSize, kept.size(), s, cpu, loadAverage(), 6.0 * kept.size() * kept.size() / s / 1e6,
                    static_cast<long long>(checksum));
    }

    // Two passes: the first also pays for the process's first use of that much
    // memory, the second shows the steady rate.
    Face lastFace;
    for (int pass = 1; pass <= 2; ++pass) {
        Timing perFace;
        double total = 0;
        for (int face = 0; face < 6; ++face) {
            Face f;
            QElapsedTimer t;
            t.start();
            f.build(map, source, face, S);
            const double s = seconds(t);
            total += s;
            perFace.add(s);
            if (face == 0)
                static_cast<QImage &>(lastFace) = f;
        }
        std::printf("  face build S=%d, pass %d:   %8.3f s  %7.1f M pixels/s (best face %.1f)   [target >= 50]\n", S,
                    pass, total, 6 * entries / total / 1e6, entries / perFace.best / 1e6);
    }
    source = QImage();

    {
        const QString tiles = work.path() + QStringLiteral("/tiles");
        QElapsedTimer t;
        t.start();
        double pixels = 0;
        QVector<TilePyramid::Level> levels;
        for (int level = 256, index = 1; level <= S; level *= 2, ++index) {
            levels.append({level, tiles + QLatin1Char('/') + QString::number(index)});
            pixels += double(level) * level;
        }
        const std::atomic<bool> stop{false};
        std::atomic<qint64> rows{0};
        TilePyramid(ExportSettings::tilePathPatterns(), levels, 256).cutFace(0, lastFace, stop, rows);
        const double s = seconds(t);
        std::printf("  tile export 256..2048:     %8.3f s  %7.1f M tile pixels/s\n", s, pixels / s / 1e6);
        QDir(tiles).removeRecursively();
    }

    {
        SceneImage scene;
        QElapsedTimer t;
        t.start();
        ResultCode r = scene.loadScene(imagePath, false, true, true, true);
        const double cold = seconds(t);
        const QString folder = SceneImage::faceFolderFor(imagePath);
        for (int i = 0; i < 6; ++i)
            QFile::remove(folder + QStringLiteral("/face00") + QString::number(i) + QStringLiteral("_preview.png"));
        Timing warm;
        for (int i = 0; i < 3; ++i) {
            t.restart();
            r = scene.loadScene(imagePath, false, true, true, true);
            warm.add(seconds(t));
            for (int k = 0; k < 6; ++k)
                QFile::remove(folder + QStringLiteral("/face00") + QString::number(k) + QStringLiteral("_preview.png"));
        }
        std::printf("  preview build (maps cached): %6.3f s = %.2f x decode   (first, with maps: %.3f s) result %d   "
                    "[target <= 3x]\n",
                    warm.best, warm.best / decode.best, cold, r);
    }
    std::printf("  peak memory so far: %.0f MiB\n", peakMiB());
    std::fflush(stdout);

    // The full-size build runs in a process of its own so its peak memory is its own.
    std::printf("  full-size build of %dx%d (upscaled x%d, faces S=%d):\n", SourceWidth, SourceHeight,
                SceneImage::upscaleFactor(SourceWidth, SourceHeight), 3 * SourceHeight);
    std::fflush(stdout);
    const double childCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    const int built = runInChild(QStringLiteral("--full-build"), imagePath);
    std::printf("  full-size build process: exit %d, CPU %.1f s, peak memory %.0f MiB   [target <= 600]\n", built,
                cpuSeconds(RUSAGE_CHILDREN) - childCpuBefore, peakMiB(RUSAGE_CHILDREN));

    // The export of that scene, also in a process of its own.
    std::printf("  export of the full-size faces (tile size %d, preview faces %d):\n", ExportSettings::maxTileSize,
                ExportSettings::previewFaceSize);
    std::fflush(stdout);
    std::printf("  export process: exit %d\n", runInChild(QStringLiteral("--export"), imagePath));

    if (!runLarge)
        return 0;
    // The largest panoramas people bring: the peak must stay within a common
    // machine's memory. It writes no map files.
    const QString largePath = work.path() + QStringLiteral("/large.jpg");
    if (!syntheticPanorama(2 * SourceWidth, 2 * SourceHeight).save(largePath)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(largePath));
        return 1;
    }
    std::printf("  full-size build of %dx%d (upscaled x%d, faces S=%d):\n", 2 * SourceWidth, 2 * SourceHeight,
                SceneImage::upscaleFactor(2 * SourceWidth, 2 * SourceHeight), 6 * SourceHeight);
    std::fflush(stdout);
    const double largeCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    const int largeBuilt = runInChild(QStringLiteral("--full-build"), largePath);
    // The children's peak is the largest of all of them, and this one is the largest.
    std::printf("  large full-size build process: exit %d, CPU %.1f s, peak memory %.0f MiB   [target <= 2048]\n",
                largeBuilt, cpuSeconds(RUSAGE_CHILDREN) - largeCpuBefore, peakMiB(RUSAGE_CHILDREN));
    return 0;
}
