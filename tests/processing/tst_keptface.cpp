// Full-size faces are built straight at their saved size, computing the map
// entries they keep instead of reading map files: the result must be the very
// image that building the whole face from the map files and shrinking it gives,
// for any size and any source format.

#include "cachefolder.h"
#include "processing/faces/face.h"
#include "processing/faces/keptfacebuilder.h"
#include "processing/maps/mapcolumns.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/sceneimage.h"
#include "processing/faces/upscaledimage.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// Neighbouring pixels differ strongly, so reading one column or row off changes the colour. In a
// source 32 rows high, pixel (10, 4) gets red 374 & 255 = 118, green 31 ^ 10 = 21 and blue 40.
// Alpha runs from 128 to 255 for ARGB32 and is 255 for other formats.
QImage sourceImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgba((x * 37 + y) & 0xff, (y * 255 / height) ^ (x & 0x3f), (x * y) & 0xff,
                                 format == QImage::Format_ARGB32 ? 128 + (x & 0x7f) : 255));
    return image.convertToFormat(format);
}

// The face as a whole-face build and a nearest-pixel shrink make it.
QImage wholeFaceShrunk(const QImage &source, int face)
{
    // The source is enlarged by the same factor SceneImage reports, since the map entries point
    // into the enlarged image and not into the source.
    const int n = SceneImage::upscaleFactor(source.width(), source.height());
    const QImage upscaled =
        source.scaled(n * source.width(), n * source.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The whole face is three times the saved size, counted from the source height before
    // enlarging: 683 rows give a face of 2049, shrunk to 683.
    const int S = 3 * source.height();
    MapTranslation map;
    // The map pair depends on the sizes and not on the face, so the first of the six faces builds
    // it and the others find it on disk.
    if (!map.exists(upscaled.width(), upscaled.height(), S)
        && map.build(upscaled.width(), upscaled.height(), S) != Success)
        return QImage();
    Face built;
    if (built.build(map, upscaled, face, S) != Success)
        return QImage();
    // The fast transformation picks pixels and never blends them, so each pixel left is one of the
    // whole face's own. That is what lets a builder compute only the kept ones and still match
    // exactly.
    return built.scaled(source.height(), source.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

// The tests climb from the parts to the whole: which rows and columns are kept, whether computed
// map entries equal the stored ones, then whether complete faces equal the reference made by
// wholeFaceShrunk. The last two check how a build ends when stopped. When a face comparison fails,
// the results of the first two tell whether the choice of pixels or the map entries are to blame.
class TestKeptFace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keptIndices_data();
    void keptIndices();
    void sourcePixelsAreTheStoredEntries_data();
    void sourcePixelsAreTheStoredEntries();
    void sameFacesAsWholeBuild_data();
    void sameFacesAsWholeBuild();
    void cancelStopsBuilder();
    void cancelStopsRunningBuilder();
};

void TestKeptFace::initTestCase()
{
    // Must come before the cache folder is asked for: test mode moves the standard paths
    // elsewhere, and without it the next line would clear the user's own cache.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(clearTestCache(MapTranslation().cacheFolder()));
}

void TestKeptFace::keptIndices_data()
{
    QTest::addColumn<int>("size");
    // All sizes are multiples of 3, as a face is three times its kept size.
    for (int size : {3, 6, 57, 96, 1500, 2049, 12288})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TestKeptFace::keptIndices()
{
    // Rows and columns are kept alike: a square shrink agrees with both 1-D tables.
    QFETCH(int, size);
    const int kept = size / 3;
    const std::vector<int> indices = KeptFaceBuilder::keptIndices(size, kept);
    QCOMPARE(int(indices.size()), kept);
    // Only the count is checked for 12288: a numbered image of that size would take 12288 * 12288
    // * 4 bytes, 576 MiB.
    if (size > 2100)
        return;
    QImage numbers(size, size, QImage::Format_RGB32);
    // Each pixel carries its own position: red and green hold the low 8 bits of x and y, the two
    // halves of blue their high 4 bits. For x = 1300 red is 20 and the upper half of blue is 5,
    // read back below as 20 | (5 << 8) = 1300. This holds up to 4095, enough for the sizes let
    // through above.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            numbers.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    const QImage shrunk = numbers.scaled(kept, kept, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int k = 0; k < kept; ++k) {
        const QRgb row = shrunk.pixel(0, k);
        const QRgb column = shrunk.pixel(k, 0);
        QCOMPARE(qGreen(row) | ((qBlue(row) & 0xf) << 8), indices[size_t(k)]);
        QCOMPARE(qRed(column) | ((qBlue(column) >> 4) << 8), indices[size_t(k)]);
    }
}

void TestKeptFace::sameFacesAsWholeBuild_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("format");
    QTest::newRow("64x32 RGB32") << 64 << 32 << int(QImage::Format_RGB32);
    QTest::newRow("37x19 odd sizes") << 37 << 19 << int(QImage::Format_RGB32);
    QTest::newRow("100x50 with alpha") << 100 << 50 << int(QImage::Format_ARGB32);
    QTest::newRow("90x45 grey") << 90 << 45 << int(QImage::Format_Grayscale8);
    QTest::newRow("80x40 16 bits a channel") << 80 << 40 << int(QImage::Format_RGBA64);
    // Here the whole face is 3 * 683 = 2049 pixels a side, so no column lies exactly in the middle
    // of an even split.
    QTest::newRow("1366x683 upscaled x5, odd face") << 1366 << 683 << int(QImage::Format_RGB32);
    QTest::newRow("1000x500 upscaled x7") << 1000 << 500 << int(QImage::Format_RGB32);
    QTest::newRow("1300x21 upscaled x6") << 1300 << 21 << int(QImage::Format_RGB32);
    QTest::newRow("2000x20 upscaled x4") << 2000 << 20 << int(QImage::Format_RGB32);
    QTest::newRow("2061x41 upscaled x3") << 2061 << 41 << int(QImage::Format_RGB32);
    QTest::newRow("4099x31 upscaled x2") << 4099 << 31 << int(QImage::Format_RGB32);
}

void TestKeptFace::sameFacesAsWholeBuild()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString image = dir.path() + "/scene.png";
    const QImage source = sourceImage(width, height, QImage::Format(format));
    QVERIFY(source.save(image));
    // The reference starts from the file read back, not from the image in memory, so both sides
    // begin with the same decoded pixels and format.
    const QImage decoded(image);

    SceneImage scene;
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    for (int i = 0; i < 6; ++i) {
        const QImage expected = wholeFaceShrunk(decoded, i);
        QVERIFY(!expected.isNull());
        // Images of different formats never compare equal, so both are brought to one. For the
        // 16-bit source this compares the channels at 8 bits.
        QCOMPARE(QImage(scene.face(i)).convertToFormat(QImage::Format_ARGB32),
                 expected.convertToFormat(QImage::Format_ARGB32));
    }
}

void TestKeptFace::sourcePixelsAreTheStoredEntries_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("faceSize");
    QTest::newRow("tiny") << 64 << 32 << 4;
    QTest::newRow("one pixel") << 7 << 3 << 1;
    QTest::newRow("one source row") << 8 << 1 << 5;
    QTest::newRow("odd") << 259 << 133 << 57;
    QTest::newRow("x5 odd face") << 6830 << 3415 << 2049;
    QTest::newRow("8192x4096 at 3072") << 8192 << 4096 << 3072;
    QTest::newRow("16384x8192 at 12288") << 16384 << 8192 << 12288;
    QTest::newRow("widest at 12") << 32768 << 8 << 12;
    // The widest source has columns up to 32767, the largest value a signed 16-bit entry can hold.
    QTest::newRow("largest face") << 32768 << 16384 << 65535;
}

void TestKeptFace::sourcePixelsAreTheStoredEntries()
{
    // Every row of a spread of columns (the centre and both edges included), in
    // the order a face asks for them and in the mirrored order the down face uses.
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, faceSize);
    const MapColumns map(width, height, faceSize);
    std::vector<int> rows(static_cast<size_t>(faceSize));
    std::vector<int> mirrored(static_cast<size_t>(faceSize));
    for (int k = 0; k < faceSize; ++k) {
        rows[size_t(k)] = k;
        mirrored[size_t(k)] = faceSize - 1 - k;
    }
    // A set, because these columns coincide on small faces: for a face of one pixel all of them
    // are 0.
    QSet<int> columns{0, faceSize - 1, faceSize / 2, (faceSize - 1) / 2, qMin(faceSize - 1, faceSize / 2 + 1)};
    // Adds 24 evenly spaced columns, the last step landing on the right edge. For 12288 the first
    // steps give 0, 534 and 1068.
    for (int step = 0; step < 24; ++step)
        columns << int(qint64(faceSize - 1) * step / 23);
    // One buffer for each map kind. compute() fills both at once, and the loop picks one by using
    // the kind as index, so the Kind values must stay 0 and 1.
    std::vector<uchar> stored[2];
    for (std::vector<uchar> &bytes : stored)
        bytes.resize(size_t(map.columnBytes()));
    std::vector<int> xs(static_cast<size_t>(faceSize));
    std::vector<int> ys(static_cast<size_t>(faceSize));
    for (int j : columns) {
        map.compute(j, 1, stored[0].data(), stored[1].data());
        for (const MapColumns::Kind kind : {MapColumns::FaceMap, MapColumns::AxisMap}) {
            for (const std::vector<int> *order : {&rows, &mirrored}) {
                map.sourcePixels(kind, j, order->data(), faceSize, xs.data(), ys.data());
                for (int r = 0; r < faceSize; ++r) {
                    // The stored column is always in plain row order, so the entry is found by the
                    // row asked for and not by its place in the request. For the mirrored order, r
                    // = 0 reads the last entry.
                    const uchar *p = stored[kind].data() + size_t((*order)[size_t(r)]) * MapTranslation::EntryBytes;
                    // Coordinates are stored high byte first as signed 16-bit numbers: bytes 0x01
                    // and 0x2c give 300.
                    const int x = qint16(quint16((p[0] << 8) | p[1]));
                    const int y = qint16(quint16((p[2] << 8) | p[3]));
                    // A plain comparison, since this runs up to 65535 times in each of four passes
                    // for every column. The message is only put together on a mismatch.
                    if (xs[size_t(r)] != x || ys[size_t(r)] != y)
                        QFAIL(qPrintable(QString("kind %1 column %2 row %3: (%4, %5), stored (%6, %7)")
                                             .arg(kind)
                                             .arg(j)
                                             .arg((*order)[size_t(r)])
                                             .arg(xs[size_t(r)])
                                             .arg(ys[size_t(r)])
                                             .arg(x)
                                             .arg(y)));
                }
            }
        }
    }
}

void TestKeptFace::cancelStopsBuilder()
{
    const QImage source = sourceImage(64, 32, QImage::Format_RGB32).scaled(448, 224);
    const KeptFaceBuilder builder(0, 448, 224, 96, 32);
    // Set before the build starts, so the first call must give up without finishing a column.
    std::atomic<bool> stop{true};
    std::atomic<int> columns{0};
    QImage face;
    QCOMPARE(builder.build(source, face, stop, columns), OperationCancelled);
    stop = false;
    QCOMPARE(builder.build(source, face, stop, columns), Success);
    // The counter is not reset between the two calls, so exactly 32, one for each kept column,
    // also shows that the cancelled call added nothing.
    QCOMPARE(columns.load(), 32);
    // A source of other sizes than the builder's is refused.
    const KeptFaceBuilder wrong(0, 448, 225, 96, 32);
    QCOMPARE(wrong.build(source, face, stop, columns), InputNotDefined);
}

void TestKeptFace::cancelStopsRunningBuilder()
{
    // A face of the largest panoramas: a stop heard while it is being built ends it
    // after the few columns under way, long before the face is done.
    const int side = 4096;
    // Gives 16384 x 8192 pixels, for a whole face of 12288 of which 4096 columns are kept.
    const UpscaledImage source(sourceImage(256, 128, QImage::Format_RGB32), 4 * side, 2 * side);
    QVERIFY(!source.isNull());
    const KeptFaceBuilder builder(4, source.width(), source.height(), 3 * side, side);
    std::atomic<bool> stop{false};
    std::atomic<int> columns{0};
    QImage face;
    ResultCode result = Success;
    // result is a plain variable written by the worker, so it may only be read after join().
    std::thread worker([&] { result = builder.build(source, face, stop, columns); });
    // Waits for the first finished column, so the stop falls inside the build and not before it.
    while (columns.load() == 0)
        std::this_thread::yield();
    stop = true;
    // Read after the stop is set, so columns finished in between belong to the starting count and
    // do not use up the 32 allowed for work under way.
    const int columnsAtStop = columns.load();
    worker.join();
    QCOMPARE(result, OperationCancelled);
    QVERIFY2(columns.load() <= columnsAtStop + 32, qPrintable(QString::number(columns.load())));
    QVERIFY(columns.load() < side);
}

QTEST_GUILESS_MAIN(TestKeptFace)
#include "tst_keptface.moc"
