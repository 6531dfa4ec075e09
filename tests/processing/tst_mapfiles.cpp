// Building translation map files: names, header, length, every entry against the
// formulas evaluated independently, progress, cancel and write failures.

#include "cachefolder.h"
#include "mapreference.h"
#include "processing/maps/maptranslation.h"

#include <QDir>
#include <QProcess>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <unistd.h>

// Each test builds a map pair in the test cache with MapTranslation, then looks at the files
// themselves: their length, or the contents readMapFile returns, held against referenceEntry. A
// pair is one face map and one axis map. Loops over kind ask for the name of face 4 * kind, so
// kind 0 gives the face map and kind 1 the axis map.
class TestMapFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fileNames();
    void headerAndLength_data();
    void headerAndLength();
    void entriesMatchFormulas_data();
    void entriesMatchFormulas();
    void singlePixelFaceLooksAtLeftEdgeOfFront();
    void centreEntryIsSourceCentre();
    void existsNeedsBothFilesOfExactLength();
    void progressOncePerColumn();
    void abortFinishesCurrentColumn_data();
    void abortFinishesCurrentColumn();
    void failedWriteEndsBuild_data();
    void failedWriteEndsBuild();
    void unwritableFileFails_data();
    void unwritableFileFails();
    void sizesOutsideFormatAreRefused_data();
    void sizesOutsideFormatAreRefused();
};

void TestMapFiles::initTestCase()
{
    // Sends the cache location to a test folder before init() first empties it, so the user's own
    // maps are not touched.
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before every test and every data row. Maps left by an earlier row would make exists() true
// too soon, and the links and folders that the failure tests put in place of map files would block
// later builds.
void TestMapFiles::init()
{
    MapTranslation map;
    QVERIFY(QFileInfo(map.cacheFolder()).isDir());
    QVERIFY(clearTestCache(map.cacheFolder()));
}

// Faces 0 to 3 share one file and faces 4 and 5 the other, so six faces need only two files. The
// name carries all three sizes, which keeps pairs for different sizes apart.
void TestMapFiles::fileNames()
{
    MapTranslation map;
    const QString base = map.cacheFolder() + "/translationmatrix_8192x4096_3072";
    for (int face = 0; face < 4; ++face)
        QCOMPARE(map.fileName(face, 8192, 4096, 3072), base + "_face.map");
    QCOMPARE(map.fileName(4, 8192, 4096, 3072), base + "_axis.map");
    QCOMPARE(map.fileName(5, 8192, 4096, 3072), base + "_axis.map");
    QVERIFY(map.cacheFolder() == QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

void TestMapFiles::headerAndLength_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("faceSize");
    QTest::newRow("S=1") << 200 << 100 << 1;
    QTest::newRow("S=5") << 64 << 32 << 5;
    // The largest width and height that build() accepts; one more is refused in
    // sizesOutsideFormatAreRefused.
    QTest::newRow("largest source") << 32768 << 32768 << 3;
}

void TestMapFiles::headerAndLength()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, faceSize);
    MapTranslation map;
    QCOMPARE(map.build(width, height, faceSize), Success);
    for (int kind = 0; kind < 2; ++kind) {
        const QString path = map.fileName(4 * kind, width, height, faceSize);
        // Ten bytes of header, five 16-bit numbers, then six bytes for each entry: a face of 5
        // gives 10 + 6 * 25 = 160.
        QCOMPARE(QFileInfo(path).size(), 10 + 6LL * faceSize * faceSize);
        const MapFileContents contents = readMapFile(path);
        QVERIFY(contents.ok);
        QCOMPARE(contents.header[0], qint16(5118));
        // The header is read as signed numbers, in which 32768 comes back as -32768. Comparing as
        // unsigned restores it.
        QCOMPARE(quint16(contents.header[1]), quint16(width));
        QCOMPARE(quint16(contents.header[2]), quint16(height));
        QCOMPARE(contents.header[3], qint16(faceSize));
        QCOMPARE(contents.header[4], qint16(kind));
    }
}

void TestMapFiles::entriesMatchFormulas_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("faceSize");
    QTest::newRow("200x100, S=7") << 200 << 100 << 7;
    QTest::newRow("64x32, S=16") << 64 << 32 << 16;
    QTest::newRow("8000x4000, S=37") << 8000 << 4000 << 37;
    // A source that is not twice as wide as high, so a formula that takes one side from the other
    // would show.
    QTest::newRow("1001x333, S=64") << 1001 << 333 << 64;
    // Large enough to be computed in several shares on several threads, the last
    // share shorter than the others.
    QTest::newRow("2000x1000, S=700") << 2000 << 1000 << 700;
}

void TestMapFiles::entriesMatchFormulas()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, faceSize);
    MapTranslation map;
    QCOMPARE(map.build(width, height, faceSize), Success);
    for (int kind = 0; kind < 2; ++kind) {
        const MapFileContents contents = readMapFile(map.fileName(4 * kind, width, height, faceSize));
        QVERIFY(contents.ok);
        QCOMPARE(contents.entries.size(), faceSize * faceSize);
        int i = 0;
        // Entries lie column after column, each from its first row to its last, so i simply counts
        // up. With a face of 7, column 2 row 3 is entry 2 * 7 + 3 = 17.
        for (int j = 0; j < faceSize; ++j) {
            for (int k = 0; k < faceSize; ++k, ++i) {
                const StoredEntry expected = referenceEntry(kind, j, k, width, height, faceSize);
                // Compared without QCOMPARE so that the failure names the kind, column and row;
                // the largest row has 490000 entries in each file.
                if (!(contents.entries[i] == expected))
                    QFAIL(qPrintable(QString("kind %1 column %2 row %3: %4 instead of %5")
                                         .arg(kind)
                                         .arg(j)
                                         .arg(k)
                                         .arg(toString(contents.entries[i]))
                                         .arg(toString(expected))));
            }
        }
    }
}

// Index 0 stands for the edge of the face and not for the middle of its first pixel, so even a
// face of one pixel looks to the side. The expected column is 0.375 * 199 = 74.625, cut to 74.
void TestMapFiles::singlePixelFaceLooksAtLeftEdgeOfFront()
{
    MapTranslation map;
    QCOMPARE(map.build(200, 100, 1), Success);
    const MapFileContents front = readMapFile(map.fileName(0, 200, 100, 1));
    QCOMPARE(front.entries.size(), 1);
    // Longitude atan2(-s, c) = -45 degrees: three eighths across the source.
    QCOMPARE(front.entries[0].x, int(0.375 * 199));
    // The first row is the top edge of the face, so it must look above the horizon, into the upper
    // half of the 100 source rows.
    QVERIFY(front.entries[0].y < 50);
    QCOMPARE(front.entries[0], referenceEntry(0, 0, 0, 200, 100, 1));
}

void TestMapFiles::centreEntryIsSourceCentre()
{
    // The face size must be even: index 8 / 2 = 4 then falls exactly on the middle of the face.
    // The odd source sizes give a whole centre pixel, 0.5 * 300 = 150 across and 0.5 * 150 = 75
    // down.
    const int width = 301, height = 151, faceSize = 8;
    MapTranslation map;
    QCOMPARE(map.build(width, height, faceSize), Success);
    const MapFileContents front = readMapFile(map.fileName(0, width, height, faceSize));
    // Column 4, row 4, which is entry 4 * 8 + 4 = 36.
    const StoredEntry centre = front.entries[(faceSize / 2) * faceSize + faceSize / 2];
    QCOMPARE(centre.x, int(0.5 * (width - 1)));
    QCOMPARE(centre.y, int(0.5 * (height - 1)));
    // The up face's centre looks at the zenith, source row 0.
    const MapFileContents up = readMapFile(map.fileName(4, width, height, faceSize));
    QCOMPARE(up.entries[(faceSize / 2) * faceSize + faceSize / 2].y, 0);
}

void TestMapFiles::existsNeedsBothFilesOfExactLength()
{
    MapTranslation map;
    QVERIFY(!map.exists(64, 32, 4));
    QCOMPARE(map.build(64, 32, 4), Success);
    QVERIFY(map.exists(64, 32, 4));
    QVERIFY(!map.exists(64, 32, 5));

    QFile axis(map.fileName(4, 64, 32, 4));
    // A full file is 10 + 6 * 16 = 106 bytes. One byte less must already count as missing, as a
    // build that broke off leaves a short file.
    QVERIFY(axis.resize(axis.size() - 1));
    QVERIFY(!map.exists(64, 32, 4));
    // Brings the file to 112 bytes, one whole entry too many, so a check for at least the right
    // length would not pass.
    QVERIFY(axis.resize(axis.size() + 7));
    QVERIFY(!map.exists(64, 32, 4));
    QVERIFY(QFile::remove(map.fileName(4, 64, 32, 4)));
    QVERIFY(!map.exists(64, 32, 4));
}

void TestMapFiles::progressOncePerColumn()
{
    MapTranslation map;
    QSignalSpy percent(&map, &MapTranslation::percentUpdate);
    QCOMPARE(map.build(64, 32, 8), Success);
    QList<int> values;
    for (const QList<QVariant> &args : percent)
        values << args.at(0).toInt();
    // The percentage is 100 * column / 8 cut to a whole number, so column 1 gives 12 and column 7
    // gives 87. One report covers the column in both files, and 100 is never sent.
    QCOMPARE(values, (QList<int>{0, 12, 25, 37, 50, 62, 75, 87}));
}

void TestMapFiles::abortFinishesCurrentColumn_data()
{
    QTest::addColumn<int>("faceSize");
    // Columns expected in each file after the cancel. With a face of 6, column 1 is the first past
    // zero (16 %), so columns 0 and 1 stay. With 900 it is column 9, at exactly 1 %, so ten stay.
    QTest::addColumn<int>("keptColumns");
    // Cancel is pressed while the first column past 0 % is reported.
    QTest::newRow("S=6, one share") << 6 << 2;
    // The other threads have already written columns past the cancelled one.
    QTest::newRow("S=900, several shares") << 900 << 10;
}

void TestMapFiles::abortFinishesCurrentColumn()
{
    QFETCH(int, faceSize);
    QFETCH(int, keptColumns);
    MapTranslation map;
    // The map is also the context object of the lambda, which is what lets the disconnect below
    // find the connection.
    connect(&map, &MapTranslation::percentUpdate, &map, [&map](int percent) {
        if (percent > 0)
            map.handleAbort();
    });
    QCOMPARE(map.build(64, 32, faceSize), OperationCancelled);
    // The column that saw the flag is still written, nothing after it.
    for (int kind = 0; kind < 2; ++kind) {
        const QString path = map.fileName(4 * kind, 64, 32, faceSize);
        // Both files must end at the same column: 10 + 6 * 2 * 6 = 82 bytes for a face of 6, and
        // 54010 for 900.
        QCOMPARE(QFileInfo(path).size(), 10 + 6LL * keptColumns * faceSize);
        const MapFileContents contents = readMapFile(path);
        QVERIFY(contents.ok);
        QCOMPARE(contents.entries.size(), keptColumns * faceSize);
        // The last entry has to be the final row of the last kept column, which shows that the
        // column was written whole and in its place.
        QCOMPARE(contents.entries.last(), referenceEntry(kind, keptColumns - 1, faceSize - 1, 64, 32, faceSize));
    }
    QVERIFY(!map.exists(64, 32, faceSize));
    // The next build starts with a cleared flag.
    disconnect(&map, &MapTranslation::percentUpdate, &map, nullptr);
    QCOMPARE(map.build(64, 32, faceSize), Success);
    QVERIFY(map.exists(64, 32, faceSize));
}

void TestMapFiles::failedWriteEndsBuild_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("face map on a full device") << "face";
    QTest::newRow("axis map on a full device") << "axis";
    QTest::newRow("cache on a small file system") << "small";
}

// A write that fails part way, with other threads still computing, ends the build
// with an error instead of waiting for ever or reporting a map that is not there.
void TestMapFiles::failedWriteEndsBuild()
{
    QFETCH(QString, where);
    // Each file would take 10 + 6 * 900 * 900 bytes, about 4.9 million, more than twice the space
    // of the small file system.
    const int width = 2000, height = 1000, faceSize = 900;
    MapTranslation map;
    // QVERIFY and QCOMPARE return from the function when they fail, so the unmounting sits in a
    // destructor. Otherwise the mount would stay over the cache folder for the tests that follow.
    struct Unmount {
        QString point;
        ~Unmount()
        {
            if (!point.isEmpty())
                QProcess::execute("umount", {point});
        }
    } unmount;
    if (where == "small") {
        if (::geteuid() != 0)
            QSKIP("a small file system can only be mounted by root");
        // Room for the face map's first columns only.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=2m", "tmpfs", map.cacheFolder()}) != 0)
            QSKIP("mounting a tmpfs is not permitted here");
        // Set only once the mount has succeeded, so the destructor leaves the other cases alone.
        unmount.point = map.cacheFolder();
    } else {
        const QString blocked = map.fileName(where == "face" ? 0 : 4, width, height, faceSize);
        // /dev/full can be opened like any file but refuses each write with "no space left", so
        // the failure comes while writing and not while opening.
        QVERIFY(QFile::link("/dev/full", blocked));
    }
    QCOMPARE(map.build(width, height, faceSize), InvalidMapTranslation);
    QVERIFY(!map.exists(width, height, faceSize));
}

void TestMapFiles::unwritableFileFails_data()
{
    QTest::addColumn<int>("blockedKind");
    QTest::addColumn<qint64>("faceFileSize");
    QTest::newRow("face map") << 0 << qint64(-1);
    // Ten bytes are the header alone: the face map has been opened and its header written by the
    // time the axis map fails to open. The -1 in the row above is never read.
    QTest::newRow("axis map") << 1 << qint64(10);
}

void TestMapFiles::unwritableFileFails()
{
    QFETCH(int, blockedKind);
    QFETCH(qint64, faceFileSize);
    MapTranslation map;
    // A folder where the file should go cannot be opened for writing.
    QVERIFY(QDir().mkpath(map.fileName(4 * blockedKind, 64, 32, 4)));
    QCOMPARE(map.build(64, 32, 4), InvalidMapTranslation);
    if (blockedKind == 0) {
        // The face map is opened first, so when that fails no axis map may appear.
        QVERIFY(!QFileInfo::exists(map.fileName(4, 64, 32, 4)));
    } else {
        QCOMPARE(QFileInfo(map.fileName(0, 64, 32, 4)).size(), faceFileSize);
    }
    QVERIFY(!map.exists(64, 32, 4));
}

void TestMapFiles::sizesOutsideFormatAreRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("expected");
    // Each size in the first three rows is too large, and the width and face rows lie just one
    // past the limit. Sizes of zero or less get a different result, so callers can tell the two
    // apart.
    QTest::newRow("width 32769") << 32769 << 100 << 4 << int(InsufficientMemory);
    QTest::newRow("height 40000") << 200 << 40000 << 4 << int(InsufficientMemory);
    QTest::newRow("face 65536") << 200 << 100 << 65536 << int(InsufficientMemory);
    QTest::newRow("width 0") << 0 << 100 << 4 << int(InputNotDefined);
    QTest::newRow("face -3") << 200 << 100 << -3 << int(InputNotDefined);
}

void TestMapFiles::sizesOutsideFormatAreRefused()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, faceSize);
    QFETCH(int, expected);
    MapTranslation map;
    QCOMPARE(map.build(width, height, faceSize), expected);
    // The sizes are checked before any file is created, so a refused build leaves the cache empty.
    QCOMPARE(cacheListing(map.cacheFolder()), QStringList());
}

QTEST_GUILESS_MAIN(TestMapFiles)
#include "tst_mapfiles.moc"
