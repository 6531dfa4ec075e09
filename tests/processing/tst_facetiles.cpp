// Cutting a face into the tiles of one pyramid level, as an export cuts each face
// it is handed (TilePyramid::cutFace).

#include "processing/tiles/tilepyramid.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

namespace {

// Four solid quadrants, so a tile's position shows in its colour.
const QRgb quadrantColours[4] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(220, 220, 40)};

QImage quadrants(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, quadrantColours[(y >= size / 2) * 2 + (x >= size / 2)]);
    return image;
}

QStringList tileFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 12 && qAbs(qGreen(a) - qGreen(b)) < 12 && qAbs(qBlue(a) - qBlue(b)) < 12;
}

// One face (the first, whose tiles `pattern` names) cut into one level.
struct OneLevel {
    OneLevel(int level, int tile, const QString &folder, const QString &pattern)
        : pyramid(QStringList{pattern, "r", "b", "l", "u", "d"}, {{level, folder}}, tile)
    {
    }
    ResultCode cut(const QImage &face) { return pyramid.cutFace(0, face, stop, rows); }

    TilePyramid pyramid;
    std::atomic<bool> stop{false};
    std::atomic<qint64> rows{0};
};

} // namespace

class TestFaceTiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void tileGrid_data();
    void tileGrid();
    void tilesShowTheirPartOfTheFace();
    void patternPlaceholders();
    void refusedArguments_data();
    void refusedArguments();
    void folderThatCannotBeCreated();
    void tileThatCannotBeWritten();
    void cancelWritesNoFurtherRow();
};

void TestFaceTiles::tileGrid_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("count"); // tiles per row and per column
    QTest::addColumn<int>("lastSize"); // width of the last column, height of the last row
    QTest::newRow("512 / 256") << 512 << 256 << 2 << 256;
    QTest::newRow("1000 / 256") << 1000 << 256 << 4 << 232;
    QTest::newRow("200 / 256") << 200 << 256 << 1 << 200;
}

void TestFaceTiles::tileGrid()
{
    QFETCH(int, level);
    QFETCH(int, tile);
    QFETCH(int, count);
    QFETCH(int, lastSize);
    QTemporaryDir dir;
    const QImage face = quadrants(300);
    OneLevel cutter(level, tile, dir.path() + "/1", "f/%y/%x.jpg");
    QCOMPARE(cutter.pyramid.rowsPerFace(), qint64(count));
    QCOMPARE(cutter.cut(face), Success);

    QStringList expected;
    for (int row = 0; row < count; ++row)
        for (int column = 0; column < count; ++column)
            expected << QString("1/f/%1/%2.jpg").arg(row).arg(column);
    expected.sort();
    QCOMPARE(tileFiles(dir.path()), expected);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < count; ++column) {
            const QImage t(dir.path() + QString("/1/f/%1/%2.jpg").arg(row).arg(column));
            QCOMPARE(t.width(), column == count - 1 ? lastSize : tile);
            QCOMPARE(t.height(), row == count - 1 ? lastSize : tile);
        }
    }
    // Every row of tiles is counted once, as the export's progress reads it.
    QCOMPARE(cutter.rows.load(), qint64(count));
    QCOMPARE(face, quadrants(300)); // the face itself is not scaled
}

void TestFaceTiles::tilesShowTheirPartOfTheFace()
{
    QTemporaryDir dir;
    OneLevel cutter(512, 256, dir.path(), "r/%y/%x.jpg");
    QCOMPARE(cutter.cut(quadrants(100)), Success);
    // Column index first in the file name, row index in the folder.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const QImage t(dir.path() + QString("/r/%1/%2.jpg").arg(row).arg(column));
            QVERIFY(near(t.pixel(128, 128), quadrantColours[row * 2 + column]));
        }
}

void TestFaceTiles::patternPlaceholders()
{
    QTemporaryDir dir;
    OneLevel cutter(64, 32, dir.path() + "/%x", "%y_%x-%X/%y.png");
    QCOMPARE(cutter.cut(quadrants(64)), Success);
    // Every placeholder in the pattern is replaced, "%X" is not one; the folder is left alone.
    QCOMPARE(tileFiles(dir.path()),
             (QStringList{"%x/0_0-%X/0.png", "%x/0_1-%X/0.png", "%x/1_0-%X/1.png", "%x/1_1-%X/1.png"}));
}

void TestFaceTiles::refusedArguments_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("result");
    QTest::newRow("empty folder") << "" << 512 << 256 << int(OutputNotDefined);
    QTest::newRow("empty folder, level 0") << "" << 0 << 256 << int(InvalidTargetImageSize);
    QTest::newRow("level 0") << "out" << 0 << 256 << int(InvalidTargetImageSize);
    QTest::newRow("negative level") << "out" << -512 << 256 << int(InvalidTargetImageSize);
    QTest::newRow("tile 0") << "out" << 512 << 0 << int(InputNotDefined);
}

void TestFaceTiles::refusedArguments()
{
    QFETCH(QString, folder);
    QFETCH(int, level);
    QFETCH(int, tile);
    QFETCH(int, result);
    QTemporaryDir dir;
    const QString target = folder.isEmpty() ? QString() : dir.path() + "/" + folder;
    OneLevel cutter(level, tile, target, "f/%y/%x.jpg");
    // Refused before anything is cut, both when checked and when cut.
    QCOMPARE(int(cutter.pyramid.check()), result);
    QCOMPARE(cutter.cut(quadrants(64)), result);
    QCOMPARE(cutter.rows.load(), qint64(0));
    QCOMPARE(tileFiles(dir.path()), QStringList());
    // Nor is an empty face, or a face the patterns do not name.
    OneLevel usable(512, 256, dir.path() + "/out", "f/%y/%x.jpg");
    QCOMPARE(usable.cut(QImage()), InputNotDefined);
    QCOMPARE(usable.pyramid.cutFace(6, quadrants(64), usable.stop, usable.rows), InputNotDefined);
    QCOMPARE(tileFiles(dir.path()), QStringList());
}

void TestFaceTiles::folderThatCannotBeCreated()
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/f");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OneLevel cutter(512, 256, dir.path(), "f/%y/%x.jpg");
    QCOMPARE(cutter.cut(quadrants(64)), WriteFailed);
    QCOMPARE(tileFiles(dir.path()), QStringList("f"));
}

void TestFaceTiles::tileThatCannotBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/f/0/1.jpg")); // a folder where the tile should go
    OneLevel cutter(512, 256, dir.path(), "f/%y/%x.jpg");
    QCOMPARE(cutter.cut(quadrants(64)), WriteFailed);
    // Nothing after the failed tile, and the row is not counted as written.
    QCOMPARE(tileFiles(dir.path()), QStringList("f/0/0.jpg"));
    QCOMPARE(cutter.rows.load(), qint64(0));
}

void TestFaceTiles::cancelWritesNoFurtherRow()
{
    QTemporaryDir dir;
    OneLevel cutter(768, 256, dir.path(), "f/%y/%x.jpg");
    cutter.stop = true;
    QCOMPARE(cutter.cut(quadrants(64)), OperationCancelled);
    QCOMPARE(tileFiles(dir.path()), QStringList());
    QCOMPARE(cutter.rows.load(), qint64(0));

    // The next cut with the flag cleared writes the whole level.
    cutter.stop = false;
    QCOMPARE(cutter.cut(quadrants(64)), Success);
    QCOMPARE(tileFiles(dir.path()).size(), 9);
    QCOMPARE(cutter.rows.load(), qint64(3));
}

QTEST_GUILESS_MAIN(TestFaceTiles)
#include "tst_facetiles.moc"
