// Building a cube face from a translation map: pixel placement for every face,
// every source format, trace lines, cancel, and the failure codes.

#include "cachefolder.h"
#include "processing/faces/face.h"
#include "processing/maps/maptranslation.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Every pixel holds its own coordinates: x in the low 12 bits, y above.
QImage coordinateImage(int width, int height)
{
    // Each coordinate has 12 bits, so neither side may exceed 4096 pixels. Pixel (23, 9) becomes
    // 0xff009017.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000u | uint(y) << 12 | uint(x));
    return image;
}

// Undoes the packing of coordinateImage; the mask on y also drops the alpha byte.
QPoint decode(QRgb value)
{
    return QPoint(int(value & 0xfff), int((value >> 12) & 0xfff));
}

// The face the plain way: one map entry at a time through QImage::pixel.
QImage referenceFace(MapTranslation &map, const QImage &source, int face, int faceSize)
{
    // Starting from transparent pixels makes a place that no map entry covers show up in the
    // comparison.
    QImage result(faceSize, faceSize, QImage::Format_ARGB32);
    result.fill(0);
    // A null image can't equal a finished face, so a map that fails to load also fails the
    // caller's comparison.
    if (map.load(face, source.width(), source.height(), faceSize) != Success)
        return QImage();
    for (;;) {
        const MapEntry &e = map.next();
        if (e.isEnd())
            break;
        result.setPixel(e.column, e.row, source.pixel(quint16(e.x), quint16(e.y)));
    }
    map.close();
    return result;
}

// Kept outside the class because a Qt message handler is a plain function with no object to write
// to.
QStringList capturedDebugLines;
// Collects debug messages only; other kinds are dropped while this handler is installed.
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        capturedDebugLines << message;
}

// Records debug lines for as long as it is in scope. Create it just before the call under test:
// messages from earlier steps are then left out, and an early return from a failed check still
// puts the previous handler back.
class DebugCapture
{
public:
    DebugCapture()
    {
        // Emptied before the handler goes in, so lines from an earlier test don't count.
        capturedDebugLines.clear();
        m_previous = qInstallMessageHandler(captureDebug);
        // The trace lines are debug messages of the processing category, off by default.
        QLoggingCategory::setFilterRules(QStringLiteral("vantora.processing.debug=true"));
    }
    ~DebugCapture()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }

private:
    QtMessageHandler m_previous;
};

} // namespace

// Most cases here read source coordinates back out of the built face, which shows exactly which
// source pixel each face pixel took. The format and cancel cases compare whole images instead.
class TestFaceBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sideFacesAreShiftedFront();
    void downFaceMirrorsUpFace();
    void sourceFormats_data();
    void sourceFormats();
    void singlePixelFaceAndTraceLine();
    void traceLinesOnlyForCorners();
    void progressOncePerColumn();
    void abortStillCompletesFace();
    void buildOnAWorkerThread();
    void failures();
};

void TestFaceBuild::initTestCase()
{
    // Has to come before init(), because clearTestCache returns false for a folder outside the
    // test mode location.
    QStandardPaths::setTestModeEnabled(true);
}

// Runs before every test function and data row, so each one starts without maps and must build
// those it needs.
void TestFaceBuild::init()
{
    MapTranslation map;
    QVERIFY(clearTestCache(map.cacheFolder()));
}

void TestFaceBuild::sideFacesAreShiftedFront()
{
    const int width = 256, height = 128, faceSize = 32;
    const QImage source = coordinateImage(width, height);
    MapTranslation map;
    QCOMPARE(map.build(width, height, faceSize), Success);
    // Faces 0 to 3 are built from one map, so they should differ only by a horizontal shift in the
    // source.
    Face faces[4];
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(faces[i].build(map, source, i, faceSize), Success);
        QCOMPARE(faces[i].size(), QSize(faceSize, faceSize));
        QCOMPARE(faces[i].format(), QImage::Format_ARGB32);
    }
    for (int y = 0; y < faceSize; ++y) {
        for (int x = 0; x < faceSize; ++x) {
            const QPoint front = decode(faces[0].pixel(x, y));
            QCOMPARE(decode(faces[1].pixel(x, y)), front + QPoint(width / 4, 0));
            // Half a turn can run past the right edge and must wrap: with width 256, front column
            // 95 becomes 223, while 140 becomes 268 and wraps to 12. The quarter turns above and
            // below are compared without wrapping.
            QCOMPARE(decode(faces[2].pixel(x, y)), QPoint((front.x() + width / 2) % width, front.y()));
            QCOMPARE(decode(faces[3].pixel(x, y)), front - QPoint(width / 4, 0));
        }
    }
    // Row 0 reads near the top of the source, the centre reads the source centre.
    QVERIFY(decode(faces[0].pixel(faceSize / 2, 0)).y() < height / 2);
    // The exact centre is 0.5 x 255 = 127.5 and 0.5 x 127 = 63.5, both cut to whole numbers,
    // giving (127, 63).
    QCOMPARE(decode(faces[0].pixel(faceSize / 2, faceSize / 2)), QPoint((width - 1) / 2, (height - 1) / 2));
}

void TestFaceBuild::downFaceMirrorsUpFace()
{
    const int width = 256, height = 128, faceSize = 16;
    const QImage source = coordinateImage(width, height);
    MapTranslation map;
    QCOMPARE(map.build(width, height, faceSize), Success);
    Face up, down;
    QCOMPARE(up.build(map, source, 4, faceSize), Success);
    QCOMPARE(down.build(map, source, 5, faceSize), Success);
    for (int y = 0; y < faceSize; ++y) {
        for (int x = 0; x < faceSize; ++x) {
            // Row 0 of the down face is paired with row 15 of the up face. The source column stays
            // the same and the row is mirrored, so up reading row 10 means down reads row 127 - 10
            // = 117.
            const QPoint u = decode(up.pixel(x, faceSize - 1 - y));
            QCOMPARE(decode(down.pixel(x, y)), QPoint(u.x(), height - 1 - u.y()));
        }
    }
}

// The formats take one, three, four or eight bytes per pixel, with and without alpha or a colour
// table, so a build that assumes one layout fails on some row.
void TestFaceBuild::sourceFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("RGB32") << int(QImage::Format_RGB32);
    QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
    QTest::newRow("ARGB32 premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("RGB888") << int(QImage::Format_RGB888);
    QTest::newRow("Grayscale8") << int(QImage::Format_Grayscale8);
    QTest::newRow("Indexed8") << int(QImage::Format_Indexed8);
    QTest::newRow("RGBA64") << int(QImage::Format_RGBA64);
}

void TestFaceBuild::sourceFormats()
{
    QFETCH(int, format);
    const int width = 96, height = 48, faceSize = 24;
    QImage noise(width, height, QImage::Format_ARGB32);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps at 32 bits. The whole value is used as the pixel, so alpha
            // varies too and mistakes in handling it become visible.
            seed = seed * 1664525u + 1013904223u;
            noise.setPixel(x, y, seed);
        }
    const QImage source = noise.convertToFormat(QImage::Format(format));
    MapTranslation map;
    QCOMPARE(map.build(width, height, faceSize), Success);
    for (int i = 0; i < 6; ++i) {
        Face face;
        QCOMPARE(face.build(map, source, i, faceSize), Success);
        // The casts compare the two as plain images, since QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(static_cast<const QImage &>(face), referenceFace(map, source, i, faceSize));
    }
}

void TestFaceBuild::singlePixelFaceAndTraceLine()
{
    const QImage source = coordinateImage(64, 32);
    MapTranslation map;
    QCOMPARE(map.build(64, 32, 1), Success);
    Face face;
    // Created after the map is built, so only messages from the face build are recorded.
    DebugCapture capture;
    QCOMPARE(face.build(map, source, 0, 1), Success);
    QCOMPARE(face.size(), QSize(1, 1));
    // Left edge of the front quarter: column trunc(0.375 x 63) = 23; latitude
    // atan2(-s c, c) = -35.3 degrees: row trunc(0.304 x 31) = 9.
    QCOMPARE(decode(face.pixel(0, 0)), QPoint(23, 9));
    // The trace prints the pixel as one decimal number: 0xff009017 appears as 4278226967.
    const uint value = 0xff000000u | 9u << 12 | 23u;
    QCOMPARE(capturedDebugLines,
             QStringList(QString("Building Pixel Face:  0 , Source ( 23 ,  9 ) = RGBA:  %1"
                                 "  => Dest ( 0 ,  0 )")
                             .arg(value)));
}

void TestFaceBuild::traceLinesOnlyForCorners()
{
    const int faceSize = 16;
    const QImage source = coordinateImage(64, 32);
    MapTranslation map;
    QCOMPARE(map.build(64, 32, faceSize), Success);
    Face face;
    DebugCapture capture;
    QCOMPARE(face.build(map, source, 3, faceSize), Success);
    // 2x2 blocks in three corners, a 1x2 strip in the top right.
    QCOMPARE(capturedDebugLines.size(), 4 + 4 + 4 + 2);
    // A set ignores the order of the lines. Together with the count of 14 above, it also proves
    // that no destination is traced twice.
    QSet<QString> destinations;
    const QRegularExpression pattern("^Building Pixel Face:  3 , .* => Dest \\( (\\d+) ,  (\\d+) \\)$");
    for (const QString &line : qAsConst(capturedDebugLines)) {
        const QRegularExpressionMatch m = pattern.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        destinations << m.captured(1) + "," + m.captured(2);
    }
    QCOMPARE(destinations,
             (QSet<QString>{"0,0", "1,0", "0,1", "1,1", "14,0", "15,0", "14,1", "15,1", "0,14", "0,15", "14,14",
                            "15,14", "14,15", "15,15"}));
}

void TestFaceBuild::progressOncePerColumn()
{
    const int faceSize = 8;
    MapTranslation map;
    QCOMPARE(map.build(64, 32, faceSize), Success);
    // Face 5 is read mirrored, so its columns report at the other end from those of face 0.
    for (int faceIndex : {0, 5}) {
        Face face;
        QSignalSpy percent(&face, &Face::percentUpdate);
        QSignalSpy text(&face, &Face::progressUpdate);
        QCOMPARE(face.build(map, coordinateImage(64, 32), faceIndex, faceSize), Success);
        // There are 64 entries. Entry 1 of the first column gives 100 / 64 = 1 and entry 9, the
        // first of the second column, gives 900 / 64 = 14. For the mirrored face, entries 8 and 16
        // give 12 and 25.
        QList<int> values;
        for (const QList<QVariant> &args : percent)
            values << args.at(0).toInt();
        // First entry of each column, or the last for the mirrored down face.
        if (faceIndex == 0)
            QCOMPARE(values, (QList<int>{1, 14, 26, 39, 51, 64, 76, 89}));
        else
            QCOMPARE(values, (QList<int>{12, 25, 37, 50, 62, 75, 87, 100}));
        QCOMPARE(text.count(), 1);
        QCOMPARE(text.at(0).at(0).toString(), QString("Building Face: %1").arg(faceIndex));
    }
}

void TestFaceBuild::abortStillCompletesFace()
{
    const int faceSize = 16;
    const QImage source = coordinateImage(64, 32);
    MapTranslation map;
    QCOMPARE(map.build(64, 32, faceSize), Success);
    Face complete;
    // An uncancelled build of the same face, to compare the cancelled one with.
    QCOMPARE(complete.build(map, source, 2, faceSize), Success);

    Face face;
    QSignalSpy aborted(&face, &Face::abort);
    // Sender and receiver live on this thread, so the slot runs inside build() and the cancel
    // arrives at the first column.
    connect(&face, &Face::percentUpdate, &face, [&face](int) { face.handleAbort(); });
    QCOMPARE(face.build(map, source, 2, faceSize), OperationCancelled);
    QCOMPARE(aborted.count(), faceSize); // once per column: the face went on to the end
    // A cancel changes the result code, not the pixels.
    QCOMPARE(static_cast<const QImage &>(face), static_cast<const QImage &>(complete));
    // The map was closed and can be read again.
    QVERIFY(map.next().isEnd());
}

// A build may run on a worker thread: it processes no events (a queued click would
// otherwise run in the middle of it, on whatever thread built), and a Cancel from
// another thread is heard.
void TestFaceBuild::buildOnAWorkerThread()
{
    const int faceSize = 16;
    const QImage source = coordinateImage(64, 32);
    MapTranslation map;
    QCOMPARE(map.build(64, 32, faceSize), Success);
    Face complete;
    QCOMPARE(complete.build(map, source, 1, faceSize), Success);

    bool queuedRan = false;
    // A zero timer fires as soon as events are processed, so the flag would turn true if build()
    // ran an event loop.
    QTimer::singleShot(0, this, [&queuedRan] { queuedRan = true; });
    Face here;
    QCOMPARE(here.build(map, source, 1, faceSize), Success);
    QVERIFY(!queuedRan);

    Face there;
    ResultCode result = Success;
    std::atomic<int> columns{0};
    // Holds the worker at its fourth column until the cancel has been made, so the cancel lands in
    // the middle of the build however the threads are scheduled.
    std::atomic<bool> release{false};
    // Direct: emitted on the worker, once per column.
    connect(&there, &Face::percentUpdate, [&](int) {
        // Equality, not "at least", makes the worker stop once; later columns pass straight
        // through.
        if (++columns == 4) {
            while (!release.load())
                std::this_thread::yield();
        }
    });
    std::thread worker([&] {
        // This object builds no maps itself. It depends on those that map.build() above left in
        // the cache.
        MapTranslation ownMap;
        result = there.build(ownMap, source, 1, faceSize);
    });
    // Ends only after four columns have been reported, so faceSize must be at least 4.
    while (columns.load() < 4)
        std::this_thread::yield();
    // Must come before the release, or the worker could finish before the cancel is heard.
    there.handleAbort();
    release = true;
    // result is a plain variable written by the worker, so it may be read only after the join.
    worker.join();
    QCOMPARE(result, ResultCode(OperationCancelled));
    QCOMPARE(columns.load(), faceSize);
    QCOMPARE(static_cast<const QImage &>(there), static_cast<const QImage &>(complete));
}

void TestFaceBuild::failures()
{
    MapTranslation map;
    const QImage source = coordinateImage(64, 32);

    Face face;
    face.clear();
    QSignalSpy text(&face, &Face::progressUpdate);
    QCOMPARE(face.build(map, QImage(), 0, 4), InputNotDefined);
    // The refused build must leave the face at this size; the same check follows the missing map
    // below.
    QCOMPARE(face.size(), QSize(1, 1));

    // No maps for this size: the map's answer, before any progress text.
    QCOMPARE(face.build(map, source, 0, 4), InvalidMapTranslation);
    QCOMPARE(face.size(), QSize(1, 1));
    QCOMPARE(text.count(), 0);

    // Faces run from 0 to 5, so 6 is the first index out of range.
    QCOMPARE(face.build(map, source, 6, 4), InputNotDefined);
    QCOMPARE(face.build(map, source, 0, 0), InputNotDefined);

    // Sizes the map format cannot carry fail before the map is looked at.
    QCOMPARE(face.build(map, QImage(32769, 1, QImage::Format_RGB32), 0, 4), InsufficientMemory);
    // 65536 is one more than 16 bits can hold.
    QCOMPARE(face.build(map, source, 0, 65536), InsufficientMemory);
    QCOMPARE(text.count(), 0);
    // init() emptied the folder, so an empty listing shows that none of the refused builds made a
    // map file.
    QCOMPARE(cacheListing(map.cacheFolder()), QStringList());
}

QTEST_GUILESS_MAIN(TestFaceBuild)
#include "tst_facebuild.moc"
