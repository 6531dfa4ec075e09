// The logo over the tripod: painted on the down face only, centred, sized and turned
// to north, recorded in the face stamp so that a changed logo builds the faces again,
// and never painted from a picture that cannot be read.

#include "cachefolder.h"
#include "scenefixtures.h"
#include "processing/faces/facelogo.h"
#include "processing/faces/facestamp.h"
#include "processing/faces/sceneimage.h"
#include "processing/maps/maptranslation.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Opaque colours that lie 210 apart in red and in blue, so near() cannot take one half of the logo
// for the other.
const QRgb logoTop = qRgb(230, 20, 20);
const QRgb logoBottom = qRgb(20, 20, 230);

// A square logo, red above and blue below, so a turned or mirrored one is caught.
bool writeLogo(const QString &path)
{
    // The SVG uses the same two colours in hex: e6 is 230 and 14 is 20. The tests can therefore
    // check both formats against the same constants.
    if (path.endsWith(".svg")) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly)
            && file.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                          "<rect x='0' y='0' width='40' height='20' fill='#e61414'/>"
                          "<rect x='0' y='20' width='40' height='20' fill='#1414e6'/></svg>")
            > 0;
    }
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(logoBottom);
    // The painter is a temporary that ends with this statement, so the picture is complete and no
    // longer being painted on when it is saved.
    QPainter(&logo).fillRect(0, 0, 64, 32, QColor(logoTop));
    return logo.save(path);
}

// Allows each channel to be off by up to 39, which leaves room for the blending that scaling a
// logo brings.
bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 40 && qAbs(qGreen(a) - qGreen(b)) < 40 && qAbs(qBlue(a) - qBlue(b)) < 40;
}

// An empty result means that the file could not be opened. A file without content still hashes to
// 32 bytes, so isEmpty() on the result tells the two apart.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QMap<QString, QByteArray> folderHashes(const QString &folder)
{
    QMap<QString, QByteArray> hashes;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        hashes.insert(name, fileHash(folder + "/" + name));
    return hashes;
}

} // namespace

// The tests build faces with a logo and compare them with referenceFaces(), which shows the same
// photo without one. m_dir is new for every data row, while m_cache is cleared once at the start
// and then shared.
class TestFaceLogo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void paintedOnTheDownFace_data();
    void paintedOnTheDownFace();
    void changedLogoRebuildsFaces();
    void unreadableLogoIsLeftOut_data();
    void unreadableLogoIsLeftOut();
    void sizeAcross_data();
    void sizeAcross();

private:
    QTemporaryDir *m_dir = nullptr;
    QString m_cache;
};

void TestFaceLogo::initTestCase()
{
    // Test mode comes before the cache folder is asked for, so that clearing it does not touch the
    // user's real standard locations.
    QStandardPaths::setTestModeEnabled(true);
    m_cache = MapTranslation().cacheFolder();
    QVERIFY(clearTestCache(m_cache));
}

void TestFaceLogo::init()
{
    delete m_dir;
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

// North is given in thousandths of a degree, so 90000 is a quarter turn. Image rows grow
// downwards, which makes (0, -1) the way up; a quarter turn moves the red half to the right, (1,
// 0).
void TestFaceLogo::paintedOnTheDownFace_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("logoName");
    QTest::addColumn<int>("north");
    // Where the logo's top (red) lies from the centre, in face pixels per unit.
    QTest::addColumn<QPoint>("topWay");
    for (bool preview : {true, false}) {
        const QString kind = preview ? "preview" : "full";
        QTest::newRow(qPrintable(kind + ", png, north 0")) << preview << "logo.png" << 0 << QPoint(0, -1);
        QTest::newRow(qPrintable(kind + ", png, north 90")) << preview << "logo.png" << 90000 << QPoint(1, 0);
        QTest::newRow(qPrintable(kind + ", svg, north -90")) << preview << "logo.svg" << -90000 << QPoint(-1, 0);
        QTest::newRow(qPrintable(kind + ", svg, north 180")) << preview << "logo.svg" << 180000 << QPoint(0, 1);
    }
}

// Samples one point in each half of the logo and one on the bare floor, and wants the other five
// faces to match the plain ones exactly.
void TestFaceLogo::paintedOnTheDownFace()
{
    QFETCH(bool, preview);
    QFETCH(QString, logoName);
    QFETCH(int, north);
    QFETCH(QPoint, topWay);
    const QString image = m_dir->filePath("scene.png");
    QVERIFY(writePanorama(image, 512, 256, 3));
    const QByteArray sourceBefore = fileHash(image);
    const QVector<QImage> plain = referenceFaces(image, preview);
    QCOMPARE(plain.size(), 6);
    // Hashed before the load with the logo. Maps added later are allowed; the loop at the end
    // compares only those that were there already.
    const QMap<QString, QByteArray> mapsBefore = folderHashes(m_cache);

    const QString logoPath = m_dir->filePath(logoName);
    QVERIFY(writeLogo(logoPath));
    SceneImage scene;
    const FaceLogo logo = FaceLogo::fromFile(logoPath, 30, north);
    QVERIFY2(logo.isSet(), qPrintable(logo.problem()));
    scene.setLogo(logo);
    QCOMPARE(scene.loadScene(image, preview, preview, false, false), Success);
    const QVector<QImage> faces = loadedFaces(scene);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(faces.at(i) == plain.at(i), qPrintable(QString("face %1 changed").arg(i)));

    const QImage down = faces.at(5);
    const int side = down.width();
    const QPoint centre(side / 2, side / 2);
    // A quarter of the logo's side from its centre is the middle of a coloured half. On a face of
    // 512 pixels the logo is about 137 across, so the sample lies 34 pixels from the centre.
    const int quarter = int(FaceLogo::sidePixels(side, 30) / 4);
    // On a very small face the samples would fall on the blurred edge between red and blue, and
    // the colour checks would mean nothing.
    QVERIFY(quarter >= 4);
    const QPoint top = centre + topWay * quarter;
    const QPoint bottom = centre - topWay * quarter;
    QVERIFY2(near(down.pixel(top), logoTop), qPrintable(QString::number(down.pixel(top), 16)));
    QVERIFY2(near(down.pixel(bottom), logoBottom), qPrintable(QString::number(down.pixel(bottom), 16)));
    // Outside the logo the floor is as it was.
    const QPoint outside(side / 10, side / 10);
    QCOMPARE(down.pixel(outside), plain.at(5).pixel(outside));

    // The photo and the translation maps are never changed by a logo.
    QCOMPARE(fileHash(image), sourceBefore);
    const QMap<QString, QByteArray> mapsAfter = folderHashes(m_cache);
    for (auto it = mapsBefore.constBegin(); it != mapsBefore.constEnd(); ++it)
        QCOMPARE(mapsAfter.value(it.key()), it.value());
}

// Every load is judged against the stamp that the one before it left on disk, so the order of the
// calls is part of the test.
void TestFaceLogo::changedLogoRebuildsFaces()
{
    const QString image = m_dir->filePath("scene.png");
    QVERIFY(writePanorama(image, 128, 64, 1));
    const QString logoPath = m_dir->filePath("logo.png");
    QVERIFY(writeLogo(logoPath));
    // Uses a new SceneImage each time, so that only the files can carry anything over from one
    // load to the next. A failed load gives -1, which matches neither 0 nor 6.
    const auto saves = [&](const FaceLogo &logo) {
        SceneImage scene;
        scene.setLogo(logo);
        QSignalSpy progress(&scene, &SceneImage::progressUpdate);
        if (scene.loadScene(image, true, true, true, false) != Success)
            return -1;
        return spokenTexts(progress).filter("Saving Face: ").size();
    };
    QCOMPARE(saves(FaceLogo::fromFile(logoPath, 30, 0)), 6);
    QCOMPARE(saves(FaceLogo::fromFile(logoPath, 30, 0)), 0);
    // A whole turn is the same turn.
    QCOMPARE(saves(FaceLogo::fromFile(logoPath, 30, 360000)), 0);
    QCOMPARE(saves(FaceLogo::fromFile(logoPath, 40, 0)), 6);
    // Only the turn differs from the load before, by 10 degrees, as only the size did in the
    // previous step.
    QCOMPARE(saves(FaceLogo::fromFile(logoPath, 40, 10000)), 6);
    // The same name with another picture.
    QImage other(32, 32, QImage::Format_ARGB32);
    other.fill(Qt::green);
    QVERIFY(other.save(logoPath));
    // Path, size and turn are the same as in the last load, so the six saves show that the content
    // of the picture counts too.
    QCOMPARE(saves(FaceLogo::fromFile(logoPath, 40, 10000)), 6);
    // Taken away: the faces without a logo are built again.
    QCOMPARE(saves(FaceLogo()), 6);
    SceneImage scene;
    // This scene was never given a logo, which must come to the same as the unset FaceLogo above.
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QCOMPARE(loadedFaces(scene), referenceFaces(image, true));
    const QByteArray stamp = fileHash(FaceStamp::fileName(scene.faceFolder(), true));
    QVERIFY(!stamp.isEmpty());
}

// Empty content means that the file is not written at all. The two SVG rows hold markup that
// breaks off and markup that is not SVG, so the file's suffix alone must not be believed.
void TestFaceLogo::unreadableLogoIsLeftOut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QByteArray() << "gone.png";
    QTest::newRow("not a picture") << QByteArray("hello, I am text") << "logo.png";
    QTest::newRow("broken svg") << QByteArray("<svg><rect") << "logo.svg";
    QTest::newRow("script in svg name") << QByteArray("<img src=x onerror=alert(1)>") << "logo.svg";
}

void TestFaceLogo::unreadableLogoIsLeftOut()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    const QString image = m_dir->filePath("scene.png");
    QVERIFY(writePanorama(image, 128, 64, 2));
    const QString logoPath = m_dir->filePath(name);
    if (!content.isEmpty()) {
        QFile file(logoPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const FaceLogo logo = FaceLogo::fromFile(logoPath, 30, 0);
    QVERIFY(!logo.isSet());
    QVERIFY(logo.problem().contains(QDir::toNativeSeparators(logoPath)));
    // With an empty stamp nothing about the failed logo can enter the face stamp, and the load has
    // to succeed with plain faces.
    QVERIFY(logo.stamp().isEmpty());
    SceneImage scene;
    scene.setLogo(logo);
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QCOMPARE(loadedFaces(scene), referenceFaces(image, true));
}

// The down face spans 90 degrees, so a logo of d degrees is side * tan(d / 2) across. For 30 that
// is 512 * tan(15°), about 137.19 pixels; -5 is raised to 1, giving 512 * tan(0.5°), about 4.47;
// 170 is lowered to 90, the full 512.
void TestFaceLogo::sizeAcross_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<double>("pixels");
    QTest::newRow("90 fills the face") << 90 << 512.0;
    QTest::newRow("30") << 30 << 512 * 0.267949;
    QTest::newRow("below 1 is 1") << -5 << 512 * 0.0087269;
    QTest::newRow("above 90 is 90") << 170 << 512.0;
}

void TestFaceLogo::sizeAcross()
{
    QFETCH(int, degrees);
    QFETCH(double, pixels);
    // The tolerance covers the rounded tangents in the table, which are given to six or seven
    // decimals.
    QVERIFY(qAbs(FaceLogo::sidePixels(512, degrees) - pixels) < 0.01);
}

QTEST_GUILESS_MAIN(TestFaceLogo)
#include "tst_facelogo.moc"
