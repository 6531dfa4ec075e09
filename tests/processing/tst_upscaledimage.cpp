// Pixels of an image upscaled on demand against QImage::scaled with smooth
// filtering, and faces built from it against faces built from the scaled image.

#include "cachefolder.h"
#include "processing/faces/face.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/upscaledimage.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

// Fills the image from a seeded generator, so equal arguments give equal pixels on each run and a
// mismatch can be repeated. The noise covers alpha as well as colour; whatever the last conversion
// drops is gone before either way of scaling sees the image.
QImage noiseImage(int width, int height, QImage::Format format, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps at 32 bits by definition. The lowest bit of such a
            // sequence just alternates, so higher bits are mixed into the lower ones before the
            // value is used as a pixel.
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed ^ (seed >> 13));
        }
    return image.convertToFormat(format);
}

} // namespace

class TestUpscaledImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void matchesSmoothScaling_data();
    void matchesSmoothScaling();
    void refusesWhatItCannotReproduce();
    void previewFacesEqualFacesFromScaledImage();
};

void TestUpscaledImage::initTestCase()
{
    // Has to come before a test asks for the cache folder, so that the maps go to the test
    // location and not to the user's own cache.
    QStandardPaths::setTestModeEnabled(true);
}

void TestUpscaledImage::matchesSmoothScaling_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("format");
    const QList<QPair<const char *, QImage::Format>> formats = {
        {"RGB32", QImage::Format_RGB32},
        {"ARGB32", QImage::Format_ARGB32},
        {"ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied},
        {"RGB888", QImage::Format_RGB888},
        {"Grayscale8", QImage::Format_Grayscale8},
        {"Indexed8", QImage::Format_Indexed8}};
    // From a single pixel, which has no neighbour to blend with, to odd sizes. With three factors
    // this makes 18 rows for each format.
    const QList<QSize> sizes = {{1, 1}, {2, 1}, {3, 2}, {17, 9}, {100, 50}, {333, 101}};
    for (const auto &format : formats)
        for (const QSize &size : sizes)
            for (int factor : {2, 3, 7})
                QTest::addRow("%s %dx%d x%d", format.first, size.width(), size.height(), factor)
                    << size.width() << size.height() << factor << int(format.second);
    // The sizes the scene pipeline really uses: 1000x500 grows by 7.
    QTest::newRow("RGB32 1000x500 x7") << 1000 << 500 << 7 << int(QImage::Format_RGB32);
}

// Demands equality bit for bit, with no tolerance, over the whole target: 7000x3500 pixels in the
// largest row.
void TestUpscaledImage::matchesSmoothScaling()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, factor);
    QFETCH(int, format);
    const QImage source = noiseImage(width, height, QImage::Format(format), quint32(width * 7919 + height));
    const int targetWidth = factor * width;
    const int targetHeight = factor * height;
    const QImage scaled = source.scaled(targetWidth, targetHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const UpscaledImage sampled(source, targetWidth, targetHeight);
    QVERIFY(!sampled.isNull());
    QCOMPARE(sampled.width(), targetWidth);
    QCOMPARE(sampled.height(), targetHeight);
    // Compared by hand so that the message can name the place and show both values in hexadecimal;
    // QFAIL leaves at the first difference.
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x)
            if (sampled.pixel(x, y) != scaled.pixel(x, y))
                QFAIL(qPrintable(QString("pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(sampled.pixel(x, y), 8, 16)
                                     .arg(scaled.pixel(x, y), 8, 16)));
}

void TestUpscaledImage::refusesWhatItCannotReproduce()
{
    const QImage source = noiseImage(20, 10, QImage::Format_RGB32, 1);
    QVERIFY(UpscaledImage().isNull());
    QVERIFY(UpscaledImage(QImage(), 40, 20).isNull());
    // 20x10 to 20x20 grows in height only.
    QVERIFY(UpscaledImage(source, 20, 20).isNull()); // not larger in both directions
    QVERIFY(UpscaledImage(source, 10, 5).isNull());
    // The size would do here, twice the source each way, so the 64-bit format alone must cause the
    // refusal.
    QVERIFY(UpscaledImage(source.convertToFormat(QImage::Format_RGBA64), 40, 20).isNull());
    QVERIFY(!UpscaledImage::canSample(QImage::Format_RGBX64));

    // A face cannot be built from nothing.
    MapTranslation map;
    Face face;
    QCOMPARE(face.buildFromUpscaled(map, UpscaledImage(), 0, 4), InputNotDefined);
}

void TestUpscaledImage::previewFacesEqualFacesFromScaledImage()
{
    MapTranslation map;
    QVERIFY(clearTestCache(map.cacheFolder()));
    const QImage source = noiseImage(120, 60, QImage::Format_RGB32, 99);
    const int width = 7 * 120, height = 7 * 60, faceSize = 64;
    const QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const UpscaledImage sampled(source, width, height);
    // One map, from 840x420 down to faces of 64, serves both builds of each face, so a difference
    // can come only from where the pixels are read.
    QCOMPARE(map.build(width, height, faceSize), Success);
    for (int i = 0; i < 6; ++i) {
        Face fromScaled, fromSampled;
        QCOMPARE(fromScaled.build(map, scaled, i, faceSize), Success);
        QCOMPARE(fromSampled.buildFromUpscaled(map, sampled, i, faceSize), Success);
        // The casts select QImage's own comparison, which covers size and pixels.
        QCOMPARE(static_cast<const QImage &>(fromSampled), static_cast<const QImage &>(fromScaled));
    }
}

QTEST_GUILESS_MAIN(TestUpscaledImage)
#include "tst_upscaledimage.moc"
