// Cutting all levels of the faces as an export does, each face as it comes and two
// at a time: the same tiles as scaling each face to each level on its own and cutting
// that, whatever the faces' alpha, and failures and Cancel end the cut with their result.

#include "processing/tiles/tilecutter.h"
#include "processing/tiles/tilepyramid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// Fine detail and, when asked, alpha that varies across the face, so a difference
// in scaling or premultiplication shows in the tiles.
QImage detailedFace(int size, int seed, bool translucent)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const int alpha = translucent ? (x * 3 + y * 5 + seed) % 256 : 255;
            line[x] = qRgba((x * 7 + seed * 40) & 255, (y * 11) & 255, ((x ^ y) * 5) & 255, alpha);
        }
    }
    return image;
}

QMap<QString, QByteArray> fileHashes(const QString &folder)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            hashes.insert(QDir(folder).relativeFilePath(path),
                          QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return hashes;
}

const QStringList patterns{"f/%y/%x.jpg", "r/%y/%x.jpg", "b/%y/%x.jpg", "l/%y/%x.jpg", "u/%y/%x.jpg", "d/%y/%x.jpg"};

// Cuts the six faces on two threads, faces taken in turn, as a streamed export hands
// them on; the first failure is the result and stops the other thread.
ResultCode cutAll(const TilePyramid &pyramid, const QVector<QImage> &faces, std::atomic<bool> &stop,
                  std::atomic<qint64> &rows)
{
    std::atomic<int> next{0};
    std::atomic<int> failure{Success};
    const auto work = [&]() {
        for (int k = next++; k < faces.size() && !stop.load(); k = next++) {
            const ResultCode result = pyramid.cutFace(k, faces.at(k), stop, rows);
            if (result != Success) {
                int none = Success;
                failure.compare_exchange_strong(none, result);
                stop = true;
            }
        }
    };
    std::thread other(work);
    work();
    other.join();
    return ResultCode(failure.load());
}

} // namespace

class TestTilePyramid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void sameTilesAsOneLevelAtATime_data();
    void sameTilesAsOneLevelAtATime();
    void failureIsReported();
    void cancelStopsCutting();
};

void TestTilePyramid::sameTilesAsOneLevelAtATime_data()
{
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<bool>("translucent");
    QTest::newRow("opaque, top level is the face") << 512 << 128 << false;
    QTest::newRow("translucent, top level is the face") << 512 << 128 << true;
    QTest::newRow("opaque, face between levels") << 600 << 128 << false;
    QTest::newRow("translucent, face between levels, narrow edge tiles") << 600 << 100 << true;
}

void TestTilePyramid::sameTilesAsOneLevelAtATime()
{
    QFETCH(int, faceSize);
    QFETCH(int, tileSize);
    QFETCH(bool, translucent);
    QTemporaryDir dir;
    QVector<QImage> faces;
    QVector<TilePyramid::Level> levels;
    for (int size = tileSize, p = 1; size <= faceSize; size *= 2, ++p)
        levels.append({size, dir.filePath("pyramid/" + QString::number(p))});
    for (int k = 0; k < 6; ++k)
        faces.append(detailedFace(faceSize, k, translucent));

    const TilePyramid pyramid(patterns, levels, tileSize);
    std::atomic<bool> stop{false};
    std::atomic<qint64> rows{0};
    QCOMPARE(cutAll(pyramid, faces, stop, rows), Success);
    QCOMPARE(rows.load(), 6 * pyramid.rowsPerFace());

    for (int k = 0; k < 6; ++k) {
        for (int p = 0; p < levels.size(); ++p) {
            const QImage level =
                faces[k].scaled(levels[p].size, levels[p].size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const TileCutter cutter(level, tileSize, dir.filePath("single/" + QString::number(p + 1)), patterns[k]);
            for (int row = 0; row < cutter.rowCount(); ++row)
                QCOMPARE(cutter.cutRow(row), Success);
        }
    }
    const QMap<QString, QByteArray> expected = fileHashes(dir.filePath("single"));
    QVERIFY(expected.size() > 6 * levels.size());
    QCOMPARE(fileHashes(dir.filePath("pyramid")), expected);
    // The faces handed in are left as they were.
    QCOMPARE(faces[0], detailedFace(faceSize, 0, translucent));
}

void TestTilePyramid::failureIsReported()
{
    QTemporaryDir dir;
    QVector<QImage> faces;
    for (int k = 0; k < 6; ++k)
        faces.append(detailedFace(256, k, false));
    // A file where the second level's folder for one face should go.
    QVERIFY(QDir().mkpath(dir.filePath("2")));
    QFile blocker(dir.filePath("2/u"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QVector<TilePyramid::Level> levels{{128, dir.filePath("1")}, {256, dir.filePath("2")}};
    std::atomic<bool> stop{false};
    std::atomic<qint64> rows{0};
    QCOMPARE(cutAll(TilePyramid(patterns, levels, 128), faces, stop, rows), WriteFailed);
    // The face whose folder is blocked, on its own.
    stop = false;
    QCOMPARE(TilePyramid(patterns, levels, 128).cutFace(4, faces[4], stop, rows), WriteFailed);
}

void TestTilePyramid::cancelStopsCutting()
{
    QTemporaryDir dir;
    QVector<QImage> faces;
    for (int k = 0; k < 6; ++k)
        faces.append(detailedFace(512, k, false));
    QVector<TilePyramid::Level> levels;
    for (int size = 256, p = 1; size <= 512; size *= 2, ++p)
        levels.append({size, dir.filePath(QString::number(p))});
    const TilePyramid pyramid(patterns, levels, 256);
    std::atomic<bool> stop{false};
    std::atomic<qint64> rows{0};
    // A Cancel stops each face before its next row: here, before the first.
    stop = true;
    for (int k = 0; k < 6; ++k)
        QCOMPARE(pyramid.cutFace(k, faces[k], stop, rows), OperationCancelled);
    QCOMPARE(rows.load(), qint64(0));
    QCOMPARE(fileHashes(dir.path()).size(), 0);
}

QTEST_GUILESS_MAIN(TestTilePyramid)
#include "tst_tilepyramid.moc"
