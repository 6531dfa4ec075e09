// The per-scene step of an export: tile levels from the full-size faces, the preview
// strip, failures and cancel.

#include "exportfixture.h"
#include "../processing/scenefixtures.h"
#include "processing/jobprogress.h"
#include "export/exportsettings.h"
#include "export/scenetiles.h"
#include "processing/faces/sceneimage.h"
#include "processing/tiles/tilepyramid.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Cuts single scenes into tile folders and checks both the returned SceneTiles and the JPEG files
// on disk. The cases go through exportTiles, starting either from faces that writeFaces puts down
// or from a panorama whose faces are built on the way unless buildFaces ran first. The progress
// classes record the reported percentages or ask for a stop after a set number of them.
// writeWholeFaceTiles reaches the same folder by a second route, loading the six faces before
// cutting, and serves as the reference. Colours are compared channel by channel with a tolerance,
// because JPEG does not give back exact values.
bool near(QRgb a, const QColor &b, int tolerance = 16)
{
    return qAbs(qRed(a) - b.red()) < tolerance && qAbs(qGreen(a) - b.green()) < tolerance
        && qAbs(qBlue(a) - b.blue()) < tolerance;
}

// Fixes the tile size, path patterns and preview layout to those in ExportSettings, so a case
// varies just the scene, its target folder and the progress object.
SceneTiles exportTiles(const Scene &scene, const QString &folder, JobProgress &progress)
{
    return exportSceneTiles(scene, ExportSettings::maxTileSize, ExportSettings::tilePathPatterns(), folder,
                            ExportSettings::previewFaceSize, ExportSettings::previewFaceOrder, progress);
}

// Asks to stop once the step has reported this many percentages.
class CancellingProgress : public JobProgress
{
public:
    // The comparison in cancelRequested is strict: with 3 the stop comes after the fourth report,
    // and with -1 the first question is already answered with yes, since 0 is greater than -1.
    explicit CancellingProgress(int after)
        : after(after)
    {
    }
    void setProgress(int) override { ++reports; }
    bool cancelRequested() override { return reports > after; }
    int after;
    int reports = 0;
};

class RecordingProgress : public JobProgress
{
public:
    // Repeated values are kept as well, so a case can check the exact sequence of reports.
    void setProgress(int percent) override { values << percent; }
    QList<int> values;
};

// Subfolders are searched too, so the count takes in the tiles of each level and the preview. A
// folder that was not made counts as 0.
int jpegFilesIn(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, {"*.jpg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// The keys are paths relative to the folder, so two trees in different places compare equal when
// they hold the same files with the same bytes. A missing or extra file shows as a different key.
QMap<QString, QByteArray> fileHashes(const QString &folder)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        hashes.insert(QDir(folder).relativeFilePath(path),
                      QCryptographicHash::hash(ExportFixture::readFile(path), QCryptographicHash::Sha1));
    }
    return hashes;
}

// The scene folder as cutting the six loaded faces one after the other makes it.
bool writeWholeFaceTiles(const QString &image, const QString &folder)
{
    SceneImage scene;
    if (scene.loadScene(image, false, false, false, false) != Success)
        return false;
    const int width = scene.face(0).width();
    // A face narrower than the largest tile makes tiles of its own width, so the first level is
    // one tile per face.
    const int tileSize = qMin(width, ExportSettings::maxTileSize);
    QVector<TilePyramid::Level> levels;
    // Level widths double from the tile size while they still fit in the face, and the folders
    // count from 1. A 512 face with 256 tiles gives 256 in folder 1 and 512 in folder 2; the next
    // width, 1024, is too large.
    for (int p = 0; (tileSize << p) <= width; ++p)
        levels.append({tileSize << p, folder + "/" + QString::number(p + 1)});
    const TilePyramid pyramid(ExportSettings::tilePathPatterns(), levels, tileSize);
    // cutFace takes a stop flag and a row counter. Here the flag stays false and the counter is
    // not read, as this route has neither cancel nor progress.
    const std::atomic<bool> stop{false};
    std::atomic<qint64> rows{0};
    QImage faces[6];
    // The faces stay in the array after cutting because the preview strip needs the six of them
    // together.
    for (int k = 0; k < 6; ++k) {
        faces[k] = scene.face(k);
        if (pyramid.cutFace(k, faces[k], stop, rows) != Success)
            return false;
    }
    return SceneImage::writeCubeStrip(faces, ExportSettings::previewFaceSize, ExportSettings::previewFaceOrder,
                                      folder + "/preview.jpg")
        == Success;
}

// Cases that run with faces built on the way and with faces already on disk.
void addFaceRows()
{
    QTest::addColumn<bool>("facesOnDisk");
    QTest::newRow("faces built on the way") << false;
    QTest::newRow("faces loaded") << true;
}

// The loaded scene is dropped at once; what counts is the faces that loading leaves on disk for
// the export that follows.
bool buildFaces(const QString &image)
{
    return SceneImage().loadScene(image, false, false, true, true) == Success;
}

} // namespace

class TestSceneTiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void levels_data();
    void levels();
    void previewStacksFacesInViewerOrder();
    void tilesShowTheirFace();
    void missingFacesFail();
    void progressRisesFromHalfWay();
    void cancel_data();
    void cancel();
    void streamedTilesMatchWholeFaces_data();
    void streamedTilesMatchWholeFaces();
    void tileWriteFailureIsReported_data();
    void tileWriteFailureIsReported();
    void cancelWhileBuilding();
};

void TestSceneTiles::levels_data()
{
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("levelCount");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("topLevel");
    QTest::addColumn<int>("topTiles"); // tiles per row of the top level

    QTest::newRow("1024") << 1024 << 3 << 256 << 1024 << 4;
    // Doubling 256 gives 512, 1024 and 2048; 4096 would be wider than the face. The top level is
    // therefore 2048 wide, eight tiles of 256 in a row.
    QTest::newRow("3000 stops at 2048") << 3000 << 4 << 256 << 2048 << 8;
    QTest::newRow("256") << 256 << 1 << 256 << 256 << 1;
    QTest::newRow("200 is one level of one tile") << 200 << 1 << 200 << 200 << 1;
    // Here 1024 no longer fits, so the levels are 256 and 512 and the remaining 88 pixels of width
    // get no level of their own.
    QTest::newRow("600") << 600 << 2 << 256 << 512 << 2;
}

void TestSceneTiles::levels()
{
    QFETCH(int, faceSize);
    QFETCH(int, levelCount);
    QFETCH(int, tileSize);
    QFETCH(int, topLevel);
    QFETCH(int, topTiles);

    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(ExportFixture::writeFaces(image, faceSize, 0));
    JobProgress progress;
    const QString folder = dir.filePath("out/Hall");
    const SceneTiles tiles = exportTiles(ExportFixture::scene("Hall", image), folder, progress);

    QCOMPARE(tiles.result, ResultCode(Success));
    QCOMPARE(tiles.levelCount, levelCount);
    // faceSize keeps the width of the source face, 3000 in that row, while topLevelSize gives the
    // widest level that was cut, 2048.
    QCOMPARE(tiles.faceSize, faceSize);
    QCOMPARE(tiles.tileSize, tileSize);
    QCOMPARE(tiles.topLevelSize(), topLevel);

    const QStringList letters{"f", "r", "b", "l", "u", "d"};
    for (const QString &letter : letters) {
        // The last tile of the top level sits at the same row and column, so one argument fills
        // both places: for a 1024 face it is 3/f/3/3.jpg. The next check asks for column 4 of row
        // 0, one past the edge.
        const QString last =
            QStringLiteral("%1/%2/%3/%4/%4.jpg").arg(folder).arg(levelCount).arg(letter).arg(topTiles - 1);
        QVERIFY2(QFile::exists(last), qPrintable(last));
        QVERIFY(
            !QFile::exists(QStringLiteral("%1/%2/%3/0/%4.jpg").arg(folder).arg(levelCount).arg(letter).arg(topTiles)));
    }
    QVERIFY(!QFile::exists(folder + "/" + QString::number(levelCount + 1)));
    QCOMPARE(QImage(folder + "/1/f/0/0.jpg").size(), QSize(tileSize, tileSize));

    const int count = jpegFilesIn(folder);
    // Level p+1 has 2 to the power p tiles each way on six faces. For 1024 that is 6 * (1 + 4 +
    // 16) + 1 = 127 files.
    int expected = 1; // preview.jpg
    for (int p = 0; p < levelCount; ++p)
        expected += 6 * (1 << p) * (1 << p);
    QCOMPARE(count, expected);
}

void TestSceneTiles::previewStacksFacesInViewerOrder()
{
    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(ExportFixture::writeFaces(image, 512, 0));
    JobProgress progress;
    const SceneTiles tiles = exportTiles(ExportFixture::scene("Hall", image), dir.filePath("Hall"), progress);
    QCOMPARE(tiles.result, ResultCode(Success));

    const QImage preview(dir.filePath("Hall/preview.jpg"));
    QCOMPARE(preview.size(), QSize(256, 1536));
    // Maps a place in the strip to a face index, where the indices run f, r, b, l, u, d from 0 to
    // 5. The top of the strip is b, index 2.
    const int order[6] = {2, 5, 0, 3, 1, 4}; // b d f l r u
    for (int k = 0; k < 6; ++k)
        QVERIFY2(near(preview.pixel(160, k * 256 + 160), ExportFixture::faceColour(0, order[k])),
                 qPrintable(QString::number(k)));
}

void TestSceneTiles::tilesShowTheirFace()
{
    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(ExportFixture::writeFaces(image, 512, 1));
    JobProgress progress;
    QCOMPARE(exportTiles(ExportFixture::scene("Hall", image), dir.filePath("Hall"), progress).result,
             ResultCode(Success));
    const QStringList letters{"f", "r", "b", "l", "u", "d"};
    for (int face = 0; face < 6; ++face) {
        // Bottom-right tile of level 2: face colour, bottom band at its foot.
        const QImage tile(dir.filePath("Hall/2/" + letters[face] + "/1/1.jpg"));
        QVERIFY(near(tile.pixel(128, 100), ExportFixture::faceColour(1, face)));
        QVERIFY(near(tile.pixel(128, 252), ExportFixture::bottomBand));
        // Top-left tile: the two bands.
        const QImage corner(dir.filePath("Hall/2/" + letters[face] + "/0/0.jpg"));
        QVERIFY(near(corner.pixel(128, 4), ExportFixture::topBand));
        QVERIFY(near(corner.pixel(4, 128), ExportFixture::leftBand));
    }
}

void TestSceneTiles::missingFacesFail()
{
    QTemporaryDir dir;
    JobProgress progress;
    const SceneTiles tiles =
        exportTiles(ExportFixture::scene("Hall", dir.filePath("missing.jpg")), dir.filePath("Hall"), progress);
    // Which error comes back is left open; the case asks just for a failure, no levels and no
    // preview.
    QVERIFY(tiles.result != Success);
    QCOMPARE(tiles.levelCount, 0);
    QVERIFY(!QFile::exists(dir.filePath("Hall/preview.jpg")));
}

// Loading the faces is the first half of the bar, cutting the tiles the second.
void TestSceneTiles::progressRisesFromHalfWay()
{
    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(ExportFixture::writeFaces(image, 1024, 0));
    RecordingProgress progress;
    QCOMPARE(exportTiles(ExportFixture::scene("Hall", image), dir.filePath("Hall"), progress).result,
             ResultCode(Success));
    QVERIFY(progress.values.size() >= 3);
    QCOMPARE(progress.values.mid(0, 2), (QList<int>{0, 50}));
    QCOMPARE(progress.values.last(), 100);
    // Starts at the third value, which is thus compared with the 50 before it. Equal neighbours
    // are allowed, a step back is not.
    for (int i = 2; i < progress.values.size(); ++i)
        QVERIFY(progress.values[i] >= progress.values[i - 1]);
}

void TestSceneTiles::cancel_data()
{
    QTest::addColumn<int>("after");
    // The second row stops after four reports: 0, 50 and two more that come while tiles are being
    // cut.
    QTest::newRow("before loading") << -1;
    QTest::newRow("while cutting") << 3;
}

void TestSceneTiles::cancel()
{
    QFETCH(int, after);
    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(ExportFixture::writeFaces(image, 2048, 0));
    CancellingProgress progress(after);
    const SceneTiles tiles = exportTiles(ExportFixture::scene("Hall", image), dir.filePath("Hall"), progress);
    QCOMPARE(tiles.result, ResultCode(OperationCancelled));
    QVERIFY(!QFile::exists(dir.filePath("Hall/preview.jpg")));
    // The faces are cut on several threads at once; whatever was under way when the
    // Cancel came is finished, nothing more is started.
    const int written = jpegFilesIn(dir.filePath("Hall"));
    // A 2048 face has four levels with 85 tiles in total, so the full scene has 510. Fewer than
    // 255 may be there after the stop, which leaves room for the work already running on the
    // threads.
    const int complete = 6 * (1 + 4 + 16 + 64);
    QVERIFY2(written < complete / 2, qPrintable(QString("%1 of %2 tiles written").arg(written).arg(complete)));
}

void TestSceneTiles::streamedTilesMatchWholeFaces_data()
{
    addFaceRows();
}

// Each face is cut as soon as it is built or loaded: the tiles and the preview are
// those of the six whole faces cut after loading them all.
void TestSceneTiles::streamedTilesMatchWholeFaces()
{
    QFETCH(bool, facesOnDisk);
    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(writePanorama(image, 1024, 512, 3));
    if (facesOnDisk)
        QVERIFY(buildFaces(image));
    JobProgress progress;
    const SceneTiles tiles = exportTiles(ExportFixture::scene("Hall", image), dir.filePath("streamed/Hall"), progress);
    QCOMPARE(tiles.result, ResultCode(Success));
    QCOMPARE(tiles.faceSize, 512);
    QCOMPARE(tiles.levelCount, 2);

    // The reference is made second, so that in the row without faces on disk it is the streamed
    // export that starts from the bare panorama.
    QVERIFY(writeWholeFaceTiles(image, dir.filePath("whole/Hall")));
    const QMap<QString, QByteArray> streamed = fileHashes(dir.filePath("streamed/Hall"));
    // Two levels give five tiles per face, so 30 tiles and the preview. The count is checked first
    // because two empty maps would compare equal too.
    QCOMPARE(streamed.size(), 6 * (1 + 4) + 1);
    QCOMPARE(streamed, fileHashes(dir.filePath("whole/Hall")));
}

void TestSceneTiles::tileWriteFailureIsReported_data()
{
    addFaceRows();
}

// A tile that cannot be written, in the middle of the faces: the step fails with
// WriteFailed, says nothing of the face folder, and writes no preview.
void TestSceneTiles::tileWriteFailureIsReported()
{
    QFETCH(bool, facesOnDisk);
    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(writePanorama(image, 1024, 512, 4));
    if (facesOnDisk)
        QVERIFY(buildFaces(image));
    // A plain file where the back face's folder of the top level goes.
    QVERIFY(ExportFixture::writeFile(dir.filePath("Hall/2/b"), "in the way"));
    JobProgress progress;
    const SceneTiles tiles = exportTiles(ExportFixture::scene("Hall", image), dir.filePath("Hall"), progress);
    QCOMPARE(tiles.result, ResultCode(WriteFailed));
    QVERIFY2(tiles.detail.isEmpty(), qPrintable(tiles.detail));
    QVERIFY(!QFile::exists(dir.filePath("Hall/preview.jpg")));
    // The file in the way keeps its content: a failed run does not clear the place by force.
    QCOMPARE(ExportFixture::readFile(dir.filePath("Hall/2/b")), QByteArray("in the way"));
}

void TestSceneTiles::cancelWhileBuilding()
{
    QTemporaryDir dir;
    const QString image = dir.filePath("pano.jpg");
    QVERIFY(writePanorama(image, 1024, 512, 5));
    CancellingProgress progress(1); // after 0 and 50: the first face is being cut
    const SceneTiles tiles = exportTiles(ExportFixture::scene("Hall", image), dir.filePath("Hall"), progress);
    QCOMPARE(tiles.result, ResultCode(OperationCancelled));
    QVERIFY(!QFile::exists(dir.filePath("Hall/preview.jpg")));
    // The faces in hand when Cancel came were cut, and not the rest.
    const int written = jpegFilesIn(dir.filePath("Hall"));
    // Three faces of five tiles are 15, half of the 30 a full run writes. The bound allows for
    // more than one face being in work when the stop is asked for.
    QVERIFY2(written <= 3 * (1 + 4), qPrintable(QString("%1 tiles written").arg(written)));
}

QTEST_GUILESS_MAIN(TestSceneTiles)
#include "tst_scenetiles.moc"
