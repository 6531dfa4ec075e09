// The preview strip an export writes: six faces stacked in a given order.

#include "processing/faces/sceneimage.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Writes strips from six plain coloured faces and reads them back, so a face in the wrong square
// shows up as a wrong colour.
class TestCubeStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void exportOrder_data();
    void exportOrder();
    void failures();
};

namespace {

// Gives each face its own colour: face 2 is (90, 170, 20), face 3 is (130, 130, 220). Red moves by
// 40 per face, well beyond the JPEG tolerance of 8, so neighbours can't be mistaken for each
// other.
QRgb faceColour(int i)
{
    return qRgb(40 * i + 10, 250 - 40 * i, (i % 2) * 200 + 20);
}

void paintFaces(QImage faces[6], int size)
{
    for (int i = 0; i < 6; ++i) {
        faces[i] = QImage(size, size, QImage::Format_ARGB32);
        faces[i].fill(faceColour(i));
    }
}

} // namespace

void TestCubeStrip::exportOrder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("png") << "strip.png" << 0;
    // JPEG is lossy, so even a flat colour may come back slightly changed.
    QTest::newRow("jpeg as exported") << "preview.jpg" << 8;
}

void TestCubeStrip::exportOrder()
{
    QFETCH(QString, fileName);
    QFETCH(int, tolerance);
    QTemporaryDir dir;
    QImage faces[6];
    paintFaces(faces, 100);
    // order[k] is the face that goes into square k, counted from the top, so face 2 comes first.
    const int order[6] = {2, 5, 0, 3, 1, 4}; // b, d, f, l, r, u
    const QString path = dir.path() + "/" + fileName;
    QCOMPARE(SceneImage::writeCubeStrip(faces, 256, order, path), Success);
    const QImage strip(path);
    // The 100 pixel faces are scaled up to 256, and 6 x 256 = 1536.
    QCOMPARE(strip.size(), QSize(256, 1536));
    for (int k = 0; k < 6; ++k) {
        // Two points near opposite corners and one in the middle catch a square that is shifted or
        // only partly filled.
        for (const QPoint &p : {QPoint(5, k * 256 + 5), QPoint(128, k * 256 + 128), QPoint(250, k * 256 + 250)}) {
            const QRgb got = strip.pixel(p);
            const QRgb want = faceColour(order[k]);
            QVERIFY2(qAbs(qRed(got) - qRed(want)) <= tolerance && qAbs(qGreen(got) - qGreen(want)) <= tolerance
                         && qAbs(qBlue(got) - qBlue(want)) <= tolerance,
                     qPrintable(QString("square %1").arg(k)));
        }
    }
    QCOMPARE(faces[0].size(), QSize(100, 100)); // the faces stay as they were
}

void TestCubeStrip::failures()
{
    QTemporaryDir dir;
    QImage faces[6];
    paintFaces(faces, 16);
    const int order[6] = {2, 5, 0, 3, 1, 4};
    QCOMPARE(SceneImage::writeCubeStrip(faces, 256, order, dir.path() + "/missing/folder/preview.jpg"), WriteFailed);
    QCOMPARE(SceneImage::writeCubeStrip(faces, 256, order, QString()), WriteFailed);
    QCOMPARE(SceneImage::writeCubeStrip(faces, 0, order, dir.path() + "/p.jpg"), InvalidTargetImageSize);
    QCOMPARE(SceneImage::writeCubeStrip(faces, 256, nullptr, dir.path() + "/p.jpg"), InvalidPointer);
    // Index 6 is one past the last face.
    const int bad[6] = {0, 1, 2, 3, 4, 6};
    QCOMPARE(SceneImage::writeCubeStrip(faces, 256, bad, dir.path() + "/p.jpg"), InputNotDefined);
    // The three calls rejected for their arguments must not have created the file.
    QVERIFY(!QFile::exists(dir.path() + "/p.jpg"));
}

QTEST_GUILESS_MAIN(TestCubeStrip)
#include "tst_cubestrip.moc"
