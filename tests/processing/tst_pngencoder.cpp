// The program's PNG writer: pixels read back unchanged for every kind of image it is
// given, in the format written for faces, and a failure (stopped, full disk) reported
// with nothing left behind.

#include "processing/faces/facefile.h"
#include "processing/files/pngencoder.h"
#include "processing/files/wholefile.h"
#include "testmount.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every pixel different from its neighbours, alpha included when the format has one.
QImage pattern(int width, int height, QImage::Format format, bool translucent)
{
    QImage image(width, height, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u;
            h = (h ^ (h >> 13)) * 0x5bd1e995u;
            const int alpha = translucent ? int((h >> 24) & 255) : 255;
            image.setPixel(x, y, qRgba(int(h & 255), int((h >> 8) & 255), int((h >> 16) & 255), alpha));
        }
    }
    if (translucent)
        image.setPixel(0, 0, qRgba(10, 20, 30, 0)); // fully transparent, colour kept
    return image.convertToFormat(format);
}

// The PNG colour type in the header: 2 RGB, 6 RGB with alpha.
int colourType(const QByteArray &png)
{
    return png.size() > 25 ? int(uchar(png.at(25))) : -1;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class TestPngEncoder : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refusesNullImage();
    void stopEndsEncoding();
    void facesOfEarlierVersionsStillTrusted();
    void fullDisk_data();
    void fullDisk();
};

void TestPngEncoder::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("expectedColourType");
    QTest::newRow("opaque face, fast") << pattern(64, 64, QImage::Format_ARGB32, false) << 1 << 6;
    QTest::newRow("opaque RGB32, odd size") << pattern(37, 23, QImage::Format_RGB32, false) << -1 << 2;
    QTest::newRow("translucent, odd size") << pattern(31, 17, QImage::Format_ARGB32, true) << 1 << 6;
    QTest::newRow("translucent, best") << pattern(40, 40, QImage::Format_ARGB32, true) << 9 << 6;
    QTest::newRow("one pixel") << pattern(1, 1, QImage::Format_RGB32, false) << -1 << 2;
    QTest::newRow("one translucent pixel") << pattern(1, 1, QImage::Format_ARGB32, true) << 0 << 6;
    QTest::newRow("one row") << pattern(300, 1, QImage::Format_ARGB32, false) << 1 << 6;
    QTest::newRow("one column") << pattern(1, 300, QImage::Format_ARGB32, true) << 1 << 6;
    QTest::newRow("24-bit") << pattern(19, 11, QImage::Format_RGB888, false) << -1 << 2;
    QTest::newRow("grey") << pattern(19, 11, QImage::Format_Grayscale8, false) << -1 << 2;
    QTest::newRow("indexed") << pattern(8, 8, QImage::Format_Indexed8, false) << -1 << 2;
    // Premultiplied pixels are written as their straight values, as any PNG holds them.
    QTest::newRow("premultiplied") << pattern(33, 9, QImage::Format_ARGB32_Premultiplied, true) << 1 << 6;
}

void TestPngEncoder::roundTrip()
{
    QFETCH(QImage, image);
    QFETCH(int, level);
    QFETCH(int, expectedColourType);
    QByteArray png;
    QVERIFY(PngEncoder::encode(image, png, level));
    QCOMPARE(colourType(png), expectedColourType);
    const QImage decoded = QImage::fromData(png, "PNG");
    QCOMPARE(decoded.size(), image.size());
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    // Faces (ARGB32) and opaque images (RGB32) read back in their own format.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        QCOMPARE(decoded.format(), image.format());

    // And through the file writer, as faces and icons are written.
    QTemporaryDir dir;
    const QString path = dir.filePath("image.png");
    QCOMPARE(WholeFile::writeImage(image, path, QByteArray(), WholeFile::Options(), level), WholeFile::Written);
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(filesIn(dir.path()), QStringList{"image.png"});
}

void TestPngEncoder::refusesNullImage()
{
    QByteArray png("left over");
    QVERIFY(!PngEncoder::encode(QImage(), png));
    QVERIFY(png.isEmpty());
    QTemporaryDir dir;
    QCOMPARE(WholeFile::writeImage(QImage(), dir.filePath("none.png")), WholeFile::Failed);
    QVERIFY(filesIn(dir.path()).isEmpty());
}

void TestPngEncoder::stopEndsEncoding()
{
    const QImage image = pattern(50, 50, QImage::Format_ARGB32, false);
    const std::atomic<bool> stop{true};
    QByteArray png;
    QVERIFY(!PngEncoder::encode(image, png, 1, &stop));
    QVERIFY(png.isEmpty());

    // A face being replaced stays as it was.
    QTemporaryDir dir;
    const QString path = dir.filePath("face000.png");
    const QImage old = pattern(50, 50, QImage::Format_ARGB32, true);
    QVERIFY(FaceFile::save(old, path));
    auto stopped = std::make_shared<std::atomic<bool>>(true);
    QVERIFY(!FaceFile::save(image, path, stopped, FaceFile::FastCompression));
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), old);
    QCOMPARE(filesIn(dir.path()), QStringList{"face000.png"});
}

void TestPngEncoder::facesOfEarlierVersionsStillTrusted()
{
    // Faces written before by Qt's own PNG writer, and faces written now, pass the
    // same check and load to the same pixels.
    QTemporaryDir dir;
    const QImage face = pattern(48, 48, QImage::Format_ARGB32, false);
    const QString earlier = dir.filePath("earlier.png");
    const QString now = dir.filePath("now.png");
    QVERIFY(face.save(earlier, "PNG"));
    QVERIFY(FaceFile::save(face, now, nullptr, FaceFile::FastCompression));
    int side = 0;
    QVERIFY(FaceFile::looksComplete(earlier, 48, &side));
    QCOMPARE(side, 48);
    QVERIFY(FaceFile::looksComplete(now, 48, &side));
    QCOMPARE(side, 48);
    QCOMPARE(QImage(now).convertToFormat(QImage::Format_ARGB32),
             QImage(earlier).convertToFormat(QImage::Format_ARGB32));
}

void TestPngEncoder::fullDisk_data()
{
    QTest::addColumn<bool>("face");
    QTest::newRow("face") << true;
    QTest::newRow("other image") << false;
}

void TestPngEncoder::fullDisk()
{
    QFETCH(bool, face);
    TestMount mount(QStringLiteral("64k"));
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    if (!mount.isFileSystem())
        QSKIP("a small file system can only be mounted by root; the full-disk case is not run");
    const QString path = mount.path() + "/face000.png";
    const QImage old = pattern(8, 8, QImage::Format_ARGB32, false);
    QVERIFY(FaceFile::save(old, path));
    // Random pixels do not compress: about 250 KiB of PNG for a 64 KiB disk.
    const QImage large = pattern(256, 256, QImage::Format_ARGB32, true);
    if (face)
        QVERIFY(!FaceFile::save(large, path, nullptr, FaceFile::FastCompression));
    else
        QCOMPARE(WholeFile::writeImage(large, path), WholeFile::DiskFull);
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), old);
    QCOMPARE(filesIn(mount.path()), QStringList{"face000.png"});
}

QTEST_GUILESS_MAIN(TestPngEncoder)
#include "tst_pngencoder.moc"
