// Cutting a face into the tiles of one pyramid level.

#include "processing/face.h"

#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Four solid quadrants, so a tile's position shows in its colour.
const QRgb quadrantColours[4] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(220, 220, 40)};

void paintQuadrants(Face &face, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, quadrantColours[(y >= size / 2) * 2 + (x >= size / 2)]);
    static_cast<QImage &>(face) = image;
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
    void abortAfterFirstTileOfRow();
};

void TestFaceTiles::tileGrid_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("tile");
    QTest::addColumn<int>("count");     // tiles per row and per column
    QTest::addColumn<int>("lastSize");  // width of the last column, height of the last row
    QTest::addColumn<QList<int>>("percents");
    QTest::newRow("512 / 256") << 512 << 256 << 2 << 256 << QList<int>{0, 50, 100};
    QTest::newRow("1000 / 256") << 1000 << 256 << 4 << 232 << QList<int>{0, 25, 51, 76, 100};
    QTest::newRow("200 / 256") << 200 << 256 << 1 << 200 << QList<int>{0, 100};
}

void TestFaceTiles::tileGrid()
{
    QFETCH(int, level);
    QFETCH(int, tile);
    QFETCH(int, count);
    QFETCH(int, lastSize);
    QFETCH(QList<int>, percents);
    QTemporaryDir dir;
    Face face;
    paintQuadrants(face, 300);
    QSignalSpy percent(&face, &Face::percentUpdate);
    QCOMPARE(face.exportTiles(level, tile, dir.path() + "/1", "f/%y/%x.jpg"), Success);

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
    QList<int> got;
    for (const QList<QVariant> &args : percent)
        got << args.at(0).toInt();
    QCOMPARE(got, percents);
    QCOMPARE(face.size(), QSize(300, 300)); // the face itself is not scaled
}

void TestFaceTiles::tilesShowTheirPartOfTheFace()
{
    QTemporaryDir dir;
    Face face;
    paintQuadrants(face, 100);
    QCOMPARE(face.exportTiles(512, 256, dir.path(), "r/%y/%x.jpg"), Success);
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
    Face face;
    paintQuadrants(face, 64);
    QCOMPARE(face.exportTiles(64, 32, dir.path() + "/%x", "%y_%x-%X/%y.png"), Success);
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
    QTest::newRow("empty folder, level 0") << "" << 0 << 256 << int(OutputNotDefined);
    QTest::newRow("level 0") << "out" << 0 << 256 << int(InvalidTargetImageSize);
    QTest::newRow("negative level") << "out" << -512 << 256 << int(InvalidTargetImageSize);
    QTest::newRow("tile 0") << "out" << 512 << 0 << int(InvalidTargetImageSize);
}

void TestFaceTiles::refusedArguments()
{
    QFETCH(QString, folder);
    QFETCH(int, level);
    QFETCH(int, tile);
    QFETCH(int, result);
    QTemporaryDir dir;
    Face face;
    paintQuadrants(face, 64);
    QSignalSpy percent(&face, &Face::percentUpdate);
    const QString target = folder.isEmpty() ? QString() : dir.path() + "/" + folder;
    QCOMPARE(face.exportTiles(level, tile, target, "f/%y/%x.jpg"), result);
    QCOMPARE(percent.count(), 0);
    QCOMPARE(tileFiles(dir.path()), QStringList());
}

void TestFaceTiles::folderThatCannotBeCreated()
{
    QTemporaryDir dir;
    QFile blocker(dir.path() + "/f");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Face face;
    paintQuadrants(face, 64);
    QCOMPARE(face.exportTiles(512, 256, dir.path(), "f/%y/%x.jpg"), WriteFailed);
    QCOMPARE(tileFiles(dir.path()), QStringList("f"));
}

void TestFaceTiles::tileThatCannotBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.path() + "/f/0/1.jpg")); // a folder where the tile should go
    Face face;
    paintQuadrants(face, 64);
    QSignalSpy percent(&face, &Face::percentUpdate);
    QCOMPARE(face.exportTiles(512, 256, dir.path(), "f/%y/%x.jpg"), WriteFailed);
    // Nothing after the failed tile, and no 100.
    QCOMPARE(tileFiles(dir.path()), QStringList("f/0/0.jpg"));
    QCOMPARE(percent.count(), 1);
}

void TestFaceTiles::abortAfterFirstTileOfRow()
{
    QTemporaryDir dir;
    Face face;
    paintQuadrants(face, 64);
    QSignalSpy aborted(&face, &Face::abort);
    connect(&face, &Face::percentUpdate, &face, [&face](int percent) {
        if (percent > 0)
            face.handleAbort();
    });
    QCOMPARE(face.exportTiles(768, 256, dir.path(), "f/%y/%x.jpg"), OperationCancelled);
    QCOMPARE(aborted.count(), 1);
    QCOMPARE(tileFiles(dir.path()), (QStringList{"f/0/0.jpg", "f/0/1.jpg", "f/0/2.jpg", "f/1/0.jpg"}));

    // The next run starts with a cleared flag.
    disconnect(&face, &Face::percentUpdate, &face, nullptr);
    QCOMPARE(face.exportTiles(768, 256, dir.path(), "f/%y/%x.jpg"), Success);
    QCOMPARE(tileFiles(dir.path()).size(), 9);
}

QTEST_GUILESS_MAIN(TestFaceTiles)
#include "tst_facetiles.moc"
