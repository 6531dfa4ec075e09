// vantora-import on hostile tours and on an honest one: peak memory and time of each
// run, and whether it was refused. The hostile tours are a level listed over and
// over, one tiny tile whose header claims 16384 x 16384 pixels standing for every
// tile, and a tiny panorama claiming 23170 x 11585. A benchmark, not a test: it prints
// figures and marks a hostile tour that took more than the budget.
//
//   bench_webimport [FACE]     the size of the honest tour's largest level (default 4096)

#include "benchmeasure.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// What a refused or finished hostile tour may cost at most.
const double BudgetMiB = 300;
const char *const faceLetters = "frbldu";

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A few hundred bytes of JPEG whose frame header claims width x height, cut short.
QByteArray claimedJpeg(int width, int height)
{
    QImage small(64, 32, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray jpeg = jpegOf(small);
    const int frame = jpeg.indexOf("\xff\xc0");
    const char size[4] = {char(height >> 8), char(height & 255), char(width >> 8), char(width & 255)};
    jpeg.replace(frame + 5, 4, QByteArray(size, 4));
    return jpeg.left(jpeg.size() - 2);
}

bool writeTiles(const QString &folder, const QByteArray &tile, int count, bool allFaces)
{
    for (int f = 0; f < (allFaces ? 6 : 1); ++f)
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
                if (!write(folder + QStringLiteral("/%1/%2/%3.jpg").arg(faceLetters[f]).arg(y).arg(x), tile))
                    return false;
    return true;
}

// The level of `face` pixels listed `times` times; tiles only for the first, one tile
// for each later one, so every later face is filled from the levels below.
bool writeRepeated(const QString &dir, int face, int times, const QByteArray &tile)
{
    QByteArray levels;
    for (int i = 0; i < times; ++i)
        levels += QByteArray(i ? "," : "") + "{\"tileSize\":512,\"size\":" + QByteArray::number(face) + "}";
    QImage strip(512, 3072, QImage::Format_RGB32);
    strip.fill(Qt::darkYellow);
    bool ok = write(dir + "/data.js", "var APP_DATA = {\"scenes\":[{\"id\":\"a\",\"levels\":[" + levels + "]}]};")
        && write(dir + "/tiles/a/preview.jpg", jpegOf(strip)) && writeTiles(dir + "/tiles/a/0", tile, face / 512, true);
    for (int z = 1; z < times && ok; ++z)
        ok = write(dir + QStringLiteral("/tiles/a/%1/f/0/0.jpg").arg(z), tile);
    return ok;
}

bool writeHonest(const QString &dir, int face, const QByteArray &tile)
{
    QByteArray levels;
    int z = 0;
    for (int size = 512; size <= face; size *= 2, ++z) {
        levels += QByteArray(z ? "," : "") + "{\"tileSize\":512,\"size\":" + QByteArray::number(size) + "}";
        if (!writeTiles(dir + QStringLiteral("/tiles/a/%1").arg(z), tile, size / 512, true))
            return false;
    }
    return write(dir + "/data.js", "var APP_DATA = {\"scenes\":[{\"id\":\"a\",\"levels\":[" + levels + "]}]};");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int face = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 4096;
    if (face < 512 || face % 512 != 0) {
        std::fprintf(stderr, "bench_webimport: the face size must be a multiple of 512\n");
        return 2;
    }
    QTemporaryDir dir;
    QImage tileImage(512, 512, QImage::Format_RGB32);
    tileImage.fill(Qt::darkCyan);
    const QByteArray tile = jpegOf(tileImage);

    struct Case {
        QString name;
        QString tour; // relative to dir
        bool hostile;
    };
    QList<Case> cases;
    for (int times : {2, 5, 9}) {
        const QString name = QStringLiteral("level listed %1 times").arg(times);
        const QString folder = QStringLiteral("repeat%1").arg(times);
        if (!writeRepeated(dir.filePath(folder), face, times, tile))
            return 1;
        // Listed twice, the first copy is the one the viewer draws from the preview
        // strip, as Vantora's own exports have it: a valid tour, imported in full.
        cases << Case{times == 2 ? name + QStringLiteral(" (valid)") : name, folder, times > 2};
    }
    if (!write(dir.filePath("tilebomb/bomb.jpg"), claimedJpeg(16384, 16384))
        || !write(dir.filePath("tilebomb/t.json"),
                  "{ \"type\": \"multires\", \"multiRes\": { \"path\": \"/bomb\", \"extension\": \"jpg\", "
                  "\"tileResolution\": 16384, \"maxLevel\": 1, \"cubeResolution\": 4096 } }")
        || !write(dir.filePath("panobomb/p.jpg"), claimedJpeg(23170, 11585))
        || !write(dir.filePath("panobomb/t.json"), "{ \"panorama\": \"p.jpg\" }")
        || !writeHonest(dir.filePath("honest"), face, tile))
        return 1;
    cases << Case{"one tiny tile claiming 16384 x 16384", "tilebomb/t.json", true}
          << Case{"tiny panorama claiming 23170 x 11585", "panobomb/t.json", true}
          << Case{QStringLiteral("honest tour, largest level %1").arg(face), "honest", false};

    std::printf("%-40s %8s %8s %10s  %s\n", "tour", "wall s", "cpu s", "peak MiB", "result");
    int over = 0;
    int number = 0;
    for (const Case &c : cases) {
        const QString project = dir.filePath(QStringLiteral("p%1.vtp").arg(++number));
        const BenchMeasure::Figures f =
            BenchMeasure::runChild(QStringLiteral(VANTORA_IMPORT_PROGRAM), {dir.filePath(c.tour), project}, {},
                                   dir.filePath(QStringLiteral("run%1.log").arg(number)));
        const bool overBudget = c.hostile && f.peakMiB > BudgetMiB;
        over += overBudget ? 1 : 0;
        std::printf("%-40s %8.2f %8.2f %10.1f  %s%s\n", qPrintable(c.name), f.wall, f.cpu, f.peakMiB,
                    f.exitCode == 0 ? "imported" : "refused", overBudget ? "  OVER BUDGET" : "");
    }
    std::printf("load average %.2f; budget for hostile tours %.0f MiB\n", BenchMeasure::loadAverage(), BudgetMiB);
    return over > 0 ? 1 : 0;
}
