// Reading translation maps: load failures, the entries served by next() for each
// face (shift, wrap, mirror), the end entry and close().

#include "cachefolder.h"
#include "mapreference.h"
#include "processing/maps/maptranslation.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A 2 by 2 map written by hand, so the derivations are checked against known
// stored values rather than against the builder.
const QVector<StoredEntry> handEntries = {{0, 0, 0, 0}, {100, 10, 5, 7}, {199, 99, 99, 99}, {150, 50, 50, 1}};

// Plain ints hold values outside the stored range, such as x -50 on the left face, and let
// QCOMPARE, which wants equal types, match them against int lists without casts.
struct Served {
    int face, row, column, x, xHundredths, y, yHundredths;
};

// Reads from the current position up to the end entry, which is not included, so a map that is
// already used up or closed gives an empty list.
QVector<Served> readAll(MapTranslation &map)
{
    QVector<Served> served;
    // The bound stops the loop if the end entry does not come; the list then has 100000 entries
    // and the callers' size checks fail instead of the test hanging. The largest map read here has
    // 81.
    for (int guard = 0; guard < 100000; ++guard) {
        const MapEntry &e = map.next();
        if (e.isEnd())
            break;
        // The values are copied out because next() returns a reference, and the checks run after
        // later calls to next().
        served.append({e.face, e.row, e.column, e.x, e.xHundredths, e.y, e.yHundredths});
    }
    return served;
}

} // namespace

class TestMapReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void loadFailures_data();
    void loadFailures();
    void derivedFaces_data();
    void derivedFaces();
    void backFaceWrapsWithoutSixteenBitOverflow();
    void builtMapServesEveryFace();
    void endEntryRepeatsAndCloseResets();
    void loadReportsProgressText();
};

void TestMapReading::initTestCase()
{
    // Must come before init(), which empties the cache folder: test mode points QStandardPaths at
    // separate test locations. QtTest runs initTestCase() once, ahead of the first init().
    QStandardPaths::setTestModeEnabled(true);
}

// QtTest calls this before each test function and each data row, so no map written or built by one
// case can satisfy a load in the next. The "missing files" row and the first load in
// loadReportsProgressText() depend on that.
void TestMapReading::init()
{
    MapTranslation map;
    QVERIFY(clearTestCache(map.cacheFolder()));
}

void TestMapReading::loadFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("expected");
    // These five rows have usable files on disk, so the refusal can come from nothing but the
    // arguments.
    QTest::newRow("face 6") << "valid" << 6 << 200 << 100 << 2 << int(InputNotDefined);
    QTest::newRow("face -1") << "valid" << -1 << 200 << 100 << 2 << int(InputNotDefined);
    QTest::newRow("width 0") << "valid" << 0 << 0 << 100 << 2 << int(InputNotDefined);
    QTest::newRow("height 0") << "valid" << 0 << 200 << 0 << 2 << int(InputNotDefined);
    QTest::newRow("face size 0") << "valid" << 0 << 200 << 100 << 0 << int(InputNotDefined);
    // One more than 32768, the width that backFaceWrapsWithoutSixteenBitOverflow() loads with
    // success.
    QTest::newRow("width beyond format") << "valid" << 0 << 32769 << 100 << 2 << int(InsufficientMemory);
    QTest::newRow("missing files") << "none" << 0 << 200 << 100 << 2 << int(InvalidMapTranslation);
    QTest::newRow("truncated face file") << "truncated" << 0 << 200 << 100 << 2 << int(InvalidMapTranslation);
    QTest::newRow("face file too long") << "long" << 0 << 200 << 100 << 2 << int(InvalidMapTranslation);
    QTest::newRow("kind 1 in face file") << "kind1" << 0 << 200 << 100 << 2 << int(InvalidMapTranslation);
    // The axis file is the one written for face 4, so this row has to load face 4; with face 0 the
    // damage would go unnoticed.
    QTest::newRow("kind 0 in axis file") << "kind0axis" << 4 << 200 << 100 << 2 << int(InvalidMapTranslation);
    QTest::newRow("wrong magic") << "magic" << 0 << 200 << 100 << 2 << int(InvalidMapTranslation);
    QTest::newRow("header width differs") << "width" << 0 << 200 << 100 << 2 << int(InvalidMapTranslation);
    // Faces 3 and 5 have no file of their own: the first is derived from the file of face 0, the
    // second from that of face 4.
    QTest::newRow("valid face") << "valid" << 3 << 200 << 100 << 2 << int(Success);
    QTest::newRow("valid axis") << "valid" << 5 << 200 << 100 << 2 << int(Success);
}

void TestMapReading::loadFailures()
{
    QFETCH(QString, setup);
    QFETCH(int, face);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, faceSize);
    QFETCH(int, expected);

    MapTranslation map;
    // The damaged files are written under the names load() looks for with 200, 100 and 2, so it
    // finds them and has to judge their content.
    const QString facePath = map.fileName(0, 200, 100, 2);
    const QString axisPath = map.fileName(4, 200, 100, 2);
    if (setup != "none") {
        // One property is spoiled per setup and the rest stays valid, which ties the expected
        // result to that property. The other setups write two good files here.
        const int magic = setup == "magic" ? 5117 : 5118;
        const int storedWidth = setup == "width" ? 201 : 200;
        QVERIFY(writeMapFile(facePath, magic, storedWidth, 100, 2, setup == "kind1" ? 1 : 0, handEntries));
        QVERIFY(writeMapFile(axisPath, 5118, 200, 100, 2, setup == "kind0axis" ? 0 : 1, handEntries));
        // A good file has a 10 byte header and 6 bytes for each of 4 entries, 34 in total. Cutting
        // it to 33 leaves the last entry one byte short.
        if (setup == "truncated")
            QVERIFY(QFile(facePath).resize(10 + 6 * 4 - 1));
        // 40 bytes has room for exactly one entry too many, so a check for whole entries alone
        // would let it pass; the count must match the face size.
        if (setup == "long")
            QVERIFY(QFile(facePath).resize(10 + 6 * 4 + 6));
    }
    // Taken after the setup has written its files, so the comparison below shows that load()
    // neither adds nor removes a file, whether it succeeds or fails.
    const QStringList before = cacheListing(map.cacheFolder());
    QCOMPARE(map.load(face, width, height, faceSize), expected);
    QCOMPARE(cacheListing(map.cacheFolder()), before);
    // A refused load must leave nothing to serve, while a good one serves 2 * 2 entries.
    if (expected != Success)
        QVERIFY(map.next().isEnd());
    else
        QCOMPARE(readAll(map).size(), 4);
    // This also runs after the failed loads, so close() has to report success with no map loaded.
    QVERIFY(map.close());
}

void TestMapReading::derivedFaces_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<QVector<int>>("xs");
    QTest::addColumn<QVector<int>>("ys");
    QTest::addColumn<QVector<int>>("yHundredths");
    // Stored, column by column: (0,0) (100,10) | (199,99) (150,50); W 200, H 100.
    const QVector<int> storedRows{0, 1, 0, 1};
    const QVector<int> storedYs{0, 10, 99, 50};
    const QVector<int> storedYh{0, 7, 99, 1};
    QTest::newRow("front") << 0 << storedRows << QVector<int>{0, 100, 199, 150} << storedYs << storedYh;
    // The right face adds W/4 = 50 and does not wrap: stored 199 is served as 249, beyond W.
    QTest::newRow("right") << 1 << storedRows << QVector<int>{50, 150, 249, 200} << storedYs << storedYh;
    // x + W/2 reaching W or more wraps to the left edge: 100 + 100 is column 0.
    QTest::newRow("back") << 2 << storedRows << QVector<int>{100, 0, 99, 50} << storedYs << storedYh;
    // The left face subtracts W/4 = 50, again without wrapping, so stored 0 gives -50 and the
    // served x must be signed.
    QTest::newRow("left") << 3 << storedRows << QVector<int>{-50, 50, 149, 100} << storedYs << storedYh;
    QTest::newRow("up") << 4 << storedRows << QVector<int>{0, 100, 199, 150} << storedYs << storedYh;
    // Rows and source rows mirrored: stored y 0 reads H - 1.
    QTest::newRow("down") << 5 << QVector<int>{1, 0, 1, 0} << QVector<int>{0, 100, 199, 150}
                          << QVector<int>{99, 89, 0, 49} << QVector<int>{100, 93, 1, 99};
}

void TestMapReading::derivedFaces()
{
    QFETCH(int, face);
    QFETCH(QVector<int>, rows);
    QFETCH(QVector<int>, xs);
    QFETCH(QVector<int>, ys);
    QFETCH(QVector<int>, yHundredths);

    MapTranslation map;
    QVERIFY(writeMapFile(map.fileName(0, 200, 100, 2), 5118, 200, 100, 2, 0, handEntries));
    QVERIFY(writeMapFile(map.fileName(4, 200, 100, 2), 5118, 200, 100, 2, 1, handEntries));
    QCOMPARE(map.load(face, 200, 100, 2), Success);
    const QVector<Served> served = readAll(map);
    QCOMPARE(served.size(), 4);
    // Entries come column by column, with 2 rows in each, and the mirrored face keeps this order:
    // its rows run 1, 0 while its columns stay 0, 0, 1, 1.
    const QVector<int> columns{0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(served[i].face, face);
        QCOMPARE(served[i].column, columns[i]);
        QCOMPARE(served[i].row, rows[i]);
        QCOMPARE(served[i].x, xs[i]);
        // The horizontal fraction is the same on all six faces. The vertical one changes on face
        // 5, where it becomes 100 minus the stored value: 7 gives 93, and 0 gives 100.
        QCOMPARE(served[i].xHundredths, handEntries[i].xHundredths);
        QCOMPARE(served[i].y, ys[i]);
        QCOMPARE(served[i].yHundredths, yHundredths[i]);
    }
}

void TestMapReading::backFaceWrapsWithoutSixteenBitOverflow()
{
    // With W = 32768, x + W/2 passes 32767 before it wraps; done in 16 bits it
    // would turn negative and never wrap.
    const int width = 32768;
    MapTranslation map;
    const QVector<StoredEntry> stored{{32767, 3, 0, 0}, {20000, 4, 0, 0}, {16383, 5, 0, 0}, {0, 6, 0, 0}};
    QVERIFY(writeMapFile(map.fileName(0, width, 16, 2), 5118, width, 16, 2, 0, stored));
    QVERIFY(writeMapFile(map.fileName(4, width, 16, 2), 5118, width, 16, 2, 1, stored));
    QCOMPARE(map.load(2, width, 16, 2), Success);
    QVector<int> xs;
    for (const Served &s : readAll(map))
        xs << s.x;
    // W/2 is 16384: 32767 + 16384 = 49151 wraps to 16383 and 20000 to 3616, while 16383 reaches
    // 32767, the last column, and stays. The extra brackets keep the commas of the list from
    // splitting the macro's arguments.
    QCOMPARE(xs, (QVector<int>{16383, 3616, 32767, 16384}));
}

void TestMapReading::builtMapServesEveryFace()
{
    const int width = 64, height = 32, faceSize = 9;
    MapTranslation map;
    // One build has to supply the maps for all six loads below, since init() has emptied the
    // cache.
    QCOMPARE(map.build(width, height, faceSize), Success);
    for (int face = 0; face < 6; ++face) {
        QCOMPARE(map.load(face, width, height, faceSize), Success);
        const QVector<Served> served = readAll(map);
        QCOMPARE(served.size(), faceSize * faceSize);
        for (int i = 0; i < served.size(); ++i) {
            // Undoes the column by column order: with a face size of 9, entry 10 is column 1,
            // stored row 1.
            const int column = i / faceSize;
            const int storedRow = i % faceSize;
            // Faces 0 to 3 share the map of kind 0, faces 4 and 5 that of kind 1. The shifts and
            // mirroring below are then applied to the reference by hand.
            const StoredEntry ref = referenceEntry(face < 4 ? 0 : 1, column, storedRow, width, height, faceSize);
            int x = ref.x;
            int y = ref.y;
            int row = storedRow;
            if (face == 1)
                x += width / 4;
            if (face == 2)
                x = (x + width / 2) % width;
            if (face == 3)
                x -= width / 4;
            // Only the values are mirrored, not the order: the first entry served for face 5 has
            // row 8.
            if (face == 5) {
                y = height - 1 - y;
                row = faceSize - 1 - row;
            }
            QCOMPARE(served[i].column, column);
            QCOMPARE(served[i].row, row);
            QCOMPARE(served[i].x, x);
            QCOMPARE(served[i].y, y);
            // Left and right are not wrapped, so this also limits the built map: with W/4 = 16,
            // the stored x of kind 0 must lie from 16 to 47.
            QVERIFY(served[i].x >= 0 && served[i].x < width);
        }
        QVERIFY(map.close());
    }
}

void TestMapReading::endEntryRepeatsAndCloseResets()
{
    MapTranslation map;
    QVERIFY(map.next().isEnd()); // nothing loaded yet
    QCOMPARE(map.build(64, 32, 3), Success);
    QCOMPARE(map.load(4, 64, 32, 3), Success);
    QCOMPARE(readAll(map).size(), 9);
    for (int i = 0; i < 3; ++i) {
        const MapEntry &e = map.next();
        QVERIFY(e.isEnd());
        // 255 cannot be mistaken for a face, as load() takes 0 to 5. The casts give both sides of
        // QCOMPARE the same type.
        QCOMPARE(int(e.face), 255);
        QCOMPARE(int(e.row) + int(e.column) + int(e.x) + int(e.y) + int(e.xHundredths) + int(e.yHundredths), 0);
    }
    // Loads again without close(), from a map that has been read to its end; the next entry must
    // be a real one.
    QCOMPARE(map.load(0, 64, 32, 3), Success);
    QVERIFY(!map.next().isEnd());
    QVERIFY(map.close());
    // Closed after a single entry, so the end entry here comes from close() and not from having
    // run out.
    QVERIFY(map.next().isEnd());
    // A new load starts from the first entry again.
    QCOMPARE(map.load(0, 64, 32, 3), Success);
    QCOMPARE(readAll(map).size(), 9);
}

void TestMapReading::loadReportsProgressText()
{
    MapTranslation map;
    QSignalSpy text(&map, &MapTranslation::progressUpdate);
    // Fails because the cache is empty, and must do so before any text is sent.
    QCOMPARE(map.load(0, 64, 32, 3), InvalidMapTranslation);
    QCOMPARE(text.count(), 0);
    QCOMPARE(map.build(64, 32, 3), Success);
    QCOMPARE(map.load(0, 64, 32, 3), Success);
    // The count covers the build as well, so build() must not send this signal; the one text
    // belongs to the load.
    QCOMPARE(text.count(), 1);
    QCOMPARE(text.at(0).at(0).toString(), QString("Loading Translation Map"));
}

QTEST_GUILESS_MAIN(TestMapReading)
#include "tst_mapreading.moc"
