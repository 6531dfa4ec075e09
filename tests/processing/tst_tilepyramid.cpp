// Cutting all levels of several faces at once: the same tiles as cutting each level
// of each face on its own, whatever the faces' alpha, and failures and Cancel end
// the run with their result.

#include "processing/face.h"
#include "processing/tilepyramid.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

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

    int polls = 0;
    QCOMPARE(TilePyramid(faces, patterns, levels, tileSize).run([&polls](int percent) {
        ++polls;
        return percent < 0;
    }), Success);
    QVERIFY(polls > 0);

    for (int k = 0; k < 6; ++k) {
        Face face;
        static_cast<QImage &>(face) = faces[k];
        for (int p = 0; p < levels.size(); ++p)
            QCOMPARE(face.exportTiles(levels[p].size, tileSize, dir.filePath("single/" + QString::number(p + 1)),
                                      patterns[k]),
                     Success);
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
    QCOMPARE(TilePyramid(faces, patterns, levels, 128).run(nullptr), WriteFailed);
}

void TestTilePyramid::cancelStopsCutting()
{
    QTemporaryDir dir;
    QVector<QImage> faces;
    for (int k = 0; k < 6; ++k)
        faces.append(detailedFace(2048, k, false));
    QVector<TilePyramid::Level> levels;
    for (int size = 256, p = 1; size <= 2048; size *= 2, ++p)
        levels.append({size, dir.filePath(QString::number(p))});
    QCOMPARE(TilePyramid(faces, patterns, levels, 256).run([](int) { return true; }), OperationCancelled);
    // At most the rows under way when the Cancel came: one row of the first level of
    // each face being cut.
    QVERIFY(fileHashes(dir.path()).size() <= 2);
}

QTEST_GUILESS_MAIN(TestTilePyramid)
#include "tst_tilepyramid.moc"
