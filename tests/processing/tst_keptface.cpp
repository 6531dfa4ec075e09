// Full-size faces are built straight at their saved size: the result must be the
// very image that building the whole face and shrinking it gives, for any size
// and any source format.

#include "cachefolder.h"
#include "processing/face.h"
#include "processing/keptfacebuilder.h"
#include "processing/maptranslation.h"
#include "processing/sceneimage.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage sourceImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 37 + y) & 0xff, (y * 255 / height) ^ (x & 0x3f), (x * y) & 0xff,
                                       format == QImage::Format_ARGB32 ? 128 + (x & 0x7f) : 255));
    return image.convertToFormat(format);
}

// The face as a whole-face build and a nearest-pixel shrink make it.
QImage wholeFaceShrunk(const QImage &source, int face)
{
    const int n = SceneImage::upscaleFactor(source.width(), source.height());
    const QImage upscaled = source.scaled(n * source.width(), n * source.height(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
    const int S = 3 * source.height();
    MapTranslation map;
    if (!map.exists(upscaled.width(), upscaled.height(), S)
        && map.build(upscaled.width(), upscaled.height(), S) != Success)
        return QImage();
    Face built;
    if (built.build(map, upscaled, face, S) != Success)
        return QImage();
    return built.scaled(source.height(), source.height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

class TestKeptFace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keptIndices_data();
    void keptIndices();
    void sameFacesAsWholeBuild_data();
    void sameFacesAsWholeBuild();
    void cancelStopsBuilder();
};

void TestKeptFace::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(clearTestCache(MapTranslation().cacheFolder()));
}

void TestKeptFace::keptIndices_data()
{
    QTest::addColumn<int>("size");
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
    if (size > 2100)
        return;
    QImage numbers(size, size, QImage::Format_RGB32);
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
    QTest::newRow("1366x683 upscaled x5, odd face") << 1366 << 683 << int(QImage::Format_RGB32);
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
    const QImage decoded(image);

    SceneImage scene;
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    for (int i = 0; i < 6; ++i) {
        const QImage expected = wholeFaceShrunk(decoded, i);
        QVERIFY(!expected.isNull());
        QCOMPARE(QImage(scene.face(i)).convertToFormat(QImage::Format_ARGB32),
                 expected.convertToFormat(QImage::Format_ARGB32));
    }
}

void TestKeptFace::cancelStopsBuilder()
{
    const QImage source = sourceImage(64, 32, QImage::Format_RGB32).scaled(448, 224);
    MapTranslation map;
    QCOMPARE(map.build(448, 224, 96), Success);
    const KeptFaceBuilder builder(map.fileName(0, 448, 224, 96), 0, 448, 224, 96, 32);
    std::atomic<bool> stop{true};
    std::atomic<int> columns{0};
    QImage face;
    QCOMPARE(builder.build(source, face, stop, columns), OperationCancelled);
    stop = false;
    QCOMPARE(builder.build(source, face, stop, columns), Success);
    QCOMPARE(columns.load(), 32);
    // A map of other sizes is refused.
    const KeptFaceBuilder wrong(map.fileName(0, 448, 224, 96), 0, 448, 224, 99, 33);
    QCOMPARE(wrong.build(source, face, stop, columns), InvalidMapTranslation);
}

QTEST_GUILESS_MAIN(TestKeptFace)
#include "tst_keptface.moc"
