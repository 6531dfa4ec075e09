// The scene image pipeline: upscale factor, face folder, when faces are built,
// progress texts and percentages, and what bad sources and unwritable folders do.

#include "cachefolder.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facestamp.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/sceneimage.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Red follows x, green follows y and blue is their xor, so faces cut from different places differ.
// With width 64 the last column gets red 63 * 255 / 64 = 251. The suffix of the path picks the
// file format.
bool writeSource(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xff));
    return image.save(path);
}

// Faces as a finished build leaves them, stamp included, for the image at `image`.
bool writeFaceFiles(const QString &image, bool preview, int size)
{
    const QString folder = SceneImage::faceFolderFor(image);
    QDir().mkpath(folder);
    QImage face(size, size, QImage::Format_ARGB32);
    face.fill(Qt::darkCyan);
    for (int i = 0; i < 6; ++i) {
        // For i = 3 this gives "/face003_preview.png" or "/face003.png", the names the pipeline
        // looks for.
        if (!face.save(folder + QString("/face00%1%2").arg(i).arg(preview ? "_preview.png" : ".png")))
            return false;
    }
    // The stamp comes last, after the six files, and describes the image as it is at that moment.
    // Callers therefore write the source first and leave it alone afterwards.
    return FaceStamp::write(folder, preview, FaceStamp::describe(image));
}

// Takes the first argument of each recorded signal in the order of emission, so that tests can
// compare whole sequences and not just counts.
QStringList texts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toString();
    return list;
}

QList<int> values(const QSignalSpy &spy)
{
    QList<int> list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toInt();
    return list;
}

} // namespace

// Most tests call loadScene() with its four switches in the order load previews, build previews,
// shrink, build only, then compare the result code with the recorded progress texts and with what
// lies on disk.
class TestSceneImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void upscaleFactor_data();
    void upscaleFactor();
    void faceFolder();
    void buildNeededRule_data();
    void buildNeededRule();
    void progressOfFullBuildAndLoad();
    void badSourceLeavesEverythingUntouched_data();
    void badSourceLeavesEverythingUntouched();
    void largestSourceThatFits();
    void unwritableFaceFileStopsAtOnce();
    void faceFolderThatCannotBeCreated();
    void cancelDuringBuild();
    void loadFailures();
    void builtFacesEqualTheirFiles();
    void onlyPreviewMapsAreCached();
    void cancelWhileLoading_data();
    void cancelWhileLoading();

private:
    QTemporaryDir *m_dir = nullptr;
    // Lies outside m_dir and is shared by the tests, so init() has to clear it separately.
    QString m_cache;
};

void TestSceneImage::initTestCase()
{
    // Switched on first, as the cache folder is taken from the standard paths in test mode and is
    // cleared before each test.
    QStandardPaths::setTestModeEnabled(true);
    m_cache = MapTranslation().cacheFolder();
}

void TestSceneImage::init()
{
    // Deleting the QTemporaryDir removes the sources and the face folders beside them.
    delete m_dir;
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(clearTestCache(m_cache));
}

// The rows fit one rule: the largest factor from 2 to 7 that keeps the upscaled width within 8192,
// with tall images held back by their height.
void TestSceneImage::upscaleFactor_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("factor");
    // 1000 x 8 = 8000 would still fit, so 7 is an upper limit of its own.
    QTest::newRow("1000x500") << 1000 << 500 << 7;
    QTest::newRow("1170x585 just fits x7") << 1170 << 585 << 7;
    // 1171 x 7 = 8197 is past 8192 while 1171 x 6 = 7026 fits; one pixel less gives 1170 x 7 =
    // 8190 and keeps factor 7.
    QTest::newRow("1171x585") << 1171 << 585 << 6;
    QTest::newRow("2048x1024") << 2048 << 1024 << 4;
    QTest::newRow("2730x1365") << 2730 << 1365 << 3;
    QTest::newRow("2731x1000") << 2731 << 1000 << 2;
    QTest::newRow("4000x2000") << 4000 << 2000 << 2;
    // 6000 x 2 = 12000 is beyond 8192, yet the factor does not drop below 2.
    QTest::newRow("6000x3000") << 6000 << 3000 << 2;
    QTest::newRow("8192x4096") << 8192 << 4096 << 2;
    // A width of 100 alone would allow 7, so the height has to count as well.
    QTest::newRow("tall 100x4000") << 100 << 4000 << 2;
}

void TestSceneImage::upscaleFactor()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, factor);
    QCOMPARE(SceneImage::upscaleFactor(width, height), factor);
}

void TestSceneImage::faceFolder()
{
    // The expected folders are canonical paths, and the temporary directory may itself be reached
    // through a link on some systems.
    const QString root = QDir(m_dir->path()).canonicalPath();
    QVERIFY(QDir().mkpath(root + "/photos"));
    QVERIFY(QFile::link(root + "/photos", root + "/linked"));
    QVERIFY(writeSource(root + "/photos/beach.v2.jpg", 16, 8));
    // The name is cut at its first dot, not at the last: "beach.v2.jpg" gives "beach". Through the
    // link the same folder comes out, so one image reached by two paths shares one set of faces.
    QCOMPARE(SceneImage::faceFolderFor(root + "/photos/beach.v2.jpg"), root + "/photos/beach");
    QCOMPARE(SceneImage::faceFolderFor(root + "/linked/beach.v2.jpg"), root + "/photos/beach");
    // A missing image in an existing folder still gets its folder, never one at "/".
    QCOMPARE(SceneImage::faceFolderFor(root + "/photos/gone.jpg"), root + "/photos/gone");
    QCOMPARE(SceneImage::faceFolderFor(QString()), QString());

    SceneImage scene;
    // A build-only call loads no faces but still sets the path, as it was given, and the face
    // folder.
    QCOMPARE(scene.loadScene(root + "/photos/beach.v2.jpg", false, false, true, true), Success);
    QCOMPARE(scene.imagePath(), root + "/photos/beach.v2.jpg");
    QCOMPARE(scene.faceFolder(), root + "/photos/beach");
    QVERIFY(scene.hasFullFaces(root + "/linked/beach.v2.jpg"));
}

void TestSceneImage::buildNeededRule_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("loadPreviews");
    QTest::addColumn<bool>("buildPreviews");
    // Mind the order: here buildOnly stands before shrink, while loadScene() takes shrink first.
    // The columns are matched by name, so only the rows must follow this order.
    QTest::addColumn<bool>("buildOnly");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("built"); // "", "preview" or "full"
    QTest::addColumn<int>("loadedSize"); // 0: nothing loaded

    QTest::newRow("scene change, nothing yet") << "none" << true << true << false << true << 0 << "preview" << 512;
    QTest::newRow("scene change, previews exist") << "previews" << true << true << false << true << 0 << "" << 512;
    // The stamp and six files are there, but one has no bytes: the whole set is built again, not
    // just that face.
    QTest::newRow("scene change, one preview empty")
        << "zero preview" << true << true << false << true << 0 << "preview" << 512;
    QTest::newRow("batch, nothing yet") << "none" << false << false << true << true << 0 << "full" << 0;
    // Previews do not stand in for full-size faces, so the build still runs.
    QTest::newRow("batch, previews only") << "previews" << false << false << true << true << 0 << "full" << 0;
    QTest::newRow("batch, full faces exist") << "full" << false << false << true << true << 0 << "" << 0;
    // Without shrinking, a face keeps its full size: 32 pixels for a 64x32 source.
    QTest::newRow("export, nothing yet") << "none" << false << false << false << false << 0 << "full" << 32;
    // The six full-size faces are saved again although they exist. No previews come out of that
    // build, so loading them still fails.
    QTest::newRow("hi-res previews missing")
        << "full" << true << false << false << true << int(LoadPreviewFaceFailed) << "full" << 0;
}

void TestSceneImage::buildNeededRule()
{
    QFETCH(QString, existing);
    QFETCH(bool, loadPreviews);
    QFETCH(bool, buildPreviews);
    QFETCH(bool, buildOnly);
    QFETCH(bool, shrink);
    QFETCH(int, result);
    QFETCH(QString, built);
    QFETCH(int, loadedSize);

    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 64, 32));
    const QString folder = SceneImage::faceFolderFor(image);
    if (existing == "previews" || existing == "zero preview")
        QVERIFY(writeFaceFiles(image, true, 512));
    if (existing == "full")
        QVERIFY(writeFaceFiles(image, false, 32));
    // Empties the file but leaves it and the stamp in place, so that only its size gives it away.
    if (existing == "zero preview")
        QVERIFY(QFile(folder + "/face003_preview.png").resize(0));

    SceneImage scene;
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QCOMPARE(scene.loadScene(image, loadPreviews, buildPreviews, shrink, buildOnly), result);

    const QStringList said = texts(progress);
    // This text comes even when there is nothing to build or load.
    QCOMPARE(said.first(), QString("Loading Faces ..."));
    QCOMPARE(said.filter("Saving Face: ").size(), built.isEmpty() ? 0 : 6);
    // A batch run over finished faces stops after the first text, which means that the source is
    // not even decoded.
    if (built.isEmpty() && buildOnly)
        QCOMPARE(said, QStringList("Loading Faces ..."));
    // A preview build writes previews at 512 whatever the source size, and leaves no full-size
    // files behind.
    if (built == "preview") {
        QVERIFY(scene.hasPreviewFaces(image));
        QVERIFY(!QFile::exists(folder + "/face000.png"));
        QCOMPARE(QImage(folder + "/face003_preview.png").size(), QSize(512, 512));
    }
    if (built == "full") {
        QVERIFY(scene.hasFullFaces(image));
        QCOMPARE(QImage(folder + "/face005.png").size(), QSize(32, 32));
        // Checked for this case alone: in the "previews" row the test itself put the preview files
        // there.
        if (existing == "none")
            QVERIFY(!QFile::exists(folder + "/face000_preview.png"));
    }
    // A face that was not loaded is a 1x1 image, not a null one, hence width 1 where loadedSize is
    // 0.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(scene.face(i).width(), loadedSize ? loadedSize : 1);
}

void TestSceneImage::progressOfFullBuildAndLoad()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 64, 32));
    SceneImage scene;
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QSignalSpy percent(&scene, &SceneImage::percentUpdate);
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);

    // Full-size faces compute their map entries themselves: no map step.
    QStringList expected{"Loading Faces ...", "Loading Equirectangular Image", "UpScaling Equirectangular Image"};
    for (int i = 0; i < 6; ++i) // once from the pipeline, once passed on from the face
        expected << QString("Building Face: %1").arg(i) << QString("Building Face: %1").arg(i)
                 << QString("Saving Face: %1").arg(i);
    // Loading starts after the sixth face is saved; building and loading are not interleaved.
    for (int i = 0; i < 6; ++i)
        expected << QString("Loading Face: %1").arg(i);
    QCOMPARE(texts(progress), expected);

    const QList<int> p = values(percent);
    // Also guards the index p.size() - 7 below.
    QVERIFY(p.size() > 6);
    for (int i = 1; i < p.size(); ++i)
        QVERIFY2(p[i] >= p[i - 1] && p[i] <= 100, qPrintable(QString::number(p[i])));
    QCOMPARE(p.first(), 0);
    // Building took the first half; loading face i reports ((200(i+1) - 100)/12 + 100)/2.
    QCOMPARE(p[p.size() - 7], 50);
    // Both divisions drop the fraction. Face 2: (600 - 100) / 12 = 41, then (41 + 100) / 2 = 70.
    // Face 5: 1100 / 12 = 91, then 191 / 2 = 95.
    QCOMPARE(p.mid(p.size() - 6), (QList<int>{54, 62, 70, 79, 87, 95}));
    QCOMPARE(scene.face(0).size(), QSize(32, 32));
}

void TestSceneImage::badSourceLeavesEverythingUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");
    QTest::newRow("empty file") << "empty" << int(ReadEquirectangularFailed);
    QTest::newRow("not an image") << "text" << int(ReadEquirectangularFailed);
    QTest::newRow("missing file") << "missing" << int(ReadEquirectangularFailed);
    // Upscaled by 2 these exceed what the map format can address (32768).
    QTest::newRow("too wide") << "wide" << int(InsufficientMemory);
    QTest::newRow("too tall") << "tall" << int(InsufficientMemory);
}

void TestSceneImage::badSourceLeavesEverythingUntouched()
{
    QFETCH(QString, kind);
    QFETCH(int, result);
    const QString image = m_dir->path() + "/scene" + (kind == "wide" || kind == "tall" ? ".png" : ".jpg");
    // The temporary QFile creates the file and closes it at the end of the statement, which leaves
    // zero bytes.
    if (kind == "empty")
        QVERIFY(QFile(image).open(QIODevice::WriteOnly));
    if (kind == "text") {
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is not a picture\n");
    }
    // 16385 is the first width that is refused: 16385 x 2 = 32770 exceeds 32768, and 2 is the
    // smallest factor there is.
    if (kind == "wide")
        QVERIFY(writeSource(image, 16385, 8));
    if (kind == "tall")
        QVERIFY(writeSource(image, 8, 16385));
    // Both listings are taken after the source is written, so a later difference can come only
    // from loadScene().
    const QStringList cacheBefore = cacheListing(m_cache);
    const QStringList folderBefore = cacheListing(m_dir->path());

    // Full-size and preview builds must both reject the source before they touch the cache or
    // create the face folder.
    for (bool previews : {false, true}) {
        SceneImage scene;
        QCOMPARE(scene.loadScene(image, previews, previews, true, false), result);
        QCOMPARE(cacheListing(m_cache), cacheBefore);
        QCOMPARE(cacheListing(m_dir->path()), folderBefore);
        QVERIFY(!QFileInfo::exists(m_dir->path() + "/scene"));
    }
}

void TestSceneImage::largestSourceThatFits()
{
    // 16384 x 2 = 32768: the last column is 32767, still a signed 16-bit value.
    const QString image = m_dir->path() + "/wide.png";
    // Few rows keep the image small, as only the width is at its limit here.
    QVERIFY(writeSource(image, 16384, 4));
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    // The face size comes from the height of 4, not from the width of 16384.
    QCOMPARE(scene.face(2).size(), QSize(4, 4));
}

void TestSceneImage::unwritableFaceFileStopsAtOnce()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 64, 32));
    const QString folder = SceneImage::faceFolderFor(image);
    // Opening a directory for writing fails whatever rights the user has, so this works where a
    // read-only file might not.
    QVERIFY(QDir().mkpath(folder + "/face002.png")); // a folder where the file should go

    SceneImage scene;
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QCOMPARE(scene.loadScene(image, false, false, true, true), WriteFailed);
    const QStringList said = texts(progress);
    QVERIFY(said.contains("Saving Face: 2"));
    // Faces are built side by side, so those after it may be done; the set is not.
    QVERIFY(QFileInfo(folder + "/face001.png").size() > 0);
    // Single finished files do not count: the set is accepted as a whole or not at all.
    QVERIFY(!scene.hasFullFaces(image));
}

void TestSceneImage::faceFolderThatCannotBeCreated()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 64, 32));
    // A file in the way of the face folder, beside the image and in the per-user place.
    const QStringList places = FaceFolder::places(image);
    // The message checked below names both places in this order, the one beside the image first.
    QCOMPARE(places.size(), 2);
    for (const QString &place : places) {
        // The blocker can be created only if its parent folder exists, which is not certain for
        // the per-user place.
        QVERIFY(QDir().mkpath(QFileInfo(place).absolutePath()));
        QFile blocker(place);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Listed once the blockers are in place, so that they do not show up as a change.
    const QStringList cacheBefore = cacheListing(m_cache);
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, true, true, true, false), WriteFailed);
    // A preview build would store translation maps in the cache. The unchanged listing shows that
    // the call fails before it gets to them.
    QCOMPARE(cacheListing(m_cache), cacheBefore);
    QCOMPARE(scene.failureDetail(),
             "Unable to Write the Cube Faces of " + image + "\n" + places.at(0) + ": not a folder\n" + places.at(1)
                 + ": not a folder");
    // This blocker lies outside m_dir, so init() would not remove it together with the temporary
    // directory.
    QVERIFY(QFile::remove(places.at(1)));
}

void TestSceneImage::cancelDuringBuild()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 64, 32));
    SceneImage scene;
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QSignalSpy aborted(&scene, &SceneImage::abort);
    // Cancel is pressed at each percentage, the first included, so handleAbort() must put up with
    // repeated calls. That is why the abort signals are checked for more than zero and not for an
    // exact number.
    connect(&scene, &SceneImage::percentUpdate, &scene, [&scene](int) { scene.handleAbort(); });
    QCOMPARE(scene.loadScene(image, false, false, true, false), OperationCancelled);
    QVERIFY(aborted.count() > 0);
    QVERIFY(texts(progress).filter("Loading Face: ").isEmpty());
    QVERIFY(!scene.hasFullFaces(image));
}

void TestSceneImage::loadFailures()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 64, 32));
    QVERIFY(writeFaceFiles(image, true, 512));
    SceneImage scene;
    // The stamped previews are complete, so this loads them without a build and fills the six
    // faces.
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    // Full-size faces to load, none to build: there are only previews.
    QCOMPARE(scene.loadScene(image, false, true, false, false), LoadFullSizeFaceFailed);

    // A preview that looks whole (header and end in place) but holds no pixels, in a
    // load that builds full-size faces, which are there already, and not previews.
    QVERIFY(writeFaceFiles(image, false, 32));
    const QString broken = scene.faceFolder() + "/face004_preview.png";
    QFile file(broken);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes are read first because reopening with Truncate discards them.
    const QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // In a PNG the first 33 bytes are the signature (8) and the header chunk (25), and the last 12
    // are the end chunk. Together that is 45 bytes with no pixel data in between.
    QCOMPARE(file.write(bytes.left(33) + bytes.right(12)), qint64(45));
    file.close();
    QCOMPARE(scene.loadScene(image, true, false, true, false), LoadPreviewFaceFailed);
    // Faces before the failure stay loaded.
    QCOMPARE(scene.face(3).size(), QSize(512, 512));
    // A face that cannot be decoded becomes null, so the picture it held after the first load does
    // not linger.
    QVERIFY(scene.face(4).isNull());

    scene.reset();
    // After reset() the faces are 1x1 placeholders again, which differs from the null image of a
    // failed load.
    QCOMPARE(scene.face(3).size(), QSize(1, 1));
    QCOMPARE(scene.faceFolder(), QString());
}

void TestSceneImage::builtFacesEqualTheirFiles()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 96, 48));
    SceneImage built;
    QCOMPARE(built.loadScene(image, false, false, false, false), Success);
    // A second scene finds the finished set on disk and reads it, whereas the first one got its
    // faces from the build. The comparisons below hold the two ways to the same format and pixels.
    SceneImage decoded;
    QCOMPARE(decoded.loadScene(image, false, false, false, false), Success);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(built.face(i).format(), decoded.face(i).format());
        QCOMPARE(static_cast<const QImage &>(built.face(i)), static_cast<const QImage &>(decoded.face(i)));
        QCOMPARE(static_cast<const QImage &>(built.face(i)),
                 QImage(SceneImage::faceFileName(built.faceFolder(), i, false)));
    }
    // Shrunk for display, the same way either way.
    SceneImage shrunk;
    // Without the stamp the files no longer count as finished, so the next call builds again and
    // the scaling is applied to freshly built faces, not to decoded ones.
    QVERIFY(QFile::remove(FaceStamp::fileName(built.faceFolder(), false)));
    QCOMPARE(shrunk.loadScene(image, false, false, true, false), Success);
    QCOMPARE(shrunk.face(5).size(), QSize(512, 512));
    // The faces of a 96x48 source are 48 pixels wide, so "shrunk" means brought to 512 even when
    // that enlarges them. The expected image uses the default mode of QImage::scaled(); a smoother
    // one in the pipeline would fail here.
    QCOMPARE(static_cast<const QImage &>(shrunk.face(5)),
             QImage(SceneImage::faceFileName(built.faceFolder(), 5, false)).scaled(512, 512));
}

void TestSceneImage::onlyPreviewMapsAreCached()
{
    const QString image = m_dir->path() + "/scene.jpg";
    // 100x50 is upscaled by 7, the upper limit, to 700x350. Those numbers appear in the map names
    // below.
    QVERIFY(writeSource(image, 100, 50));
    SceneImage scene;
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QCOMPARE(scene.loadScene(image, false, false, true, true), Success);
    QVERIFY(scene.hasFullFaces(image));
    QVERIFY(!texts(progress).contains("Building Translation Maps"));
    // Neither maps nor their locks: nothing of the full-size build stays in the cache.
    QCOMPARE(cacheListing(m_cache).filter("translationmatrix_"), QStringList());

    // Drops the texts of the full-size build, so that the next check sees those of the preview
    // build alone.
    progress.clear();
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QVERIFY(texts(progress).contains("Building Translation Maps"));
    MapTranslation map;
    QVERIFY(map.exists(700, 350, 512));
    // Comparing the lists also fixes the number and order of the files: two maps, axis before
    // face, and no others.
    QCOMPARE(cacheListing(m_cache).filter(".map"),
             (QStringList{"translationmatrix_700x350_512_axis.map", "translationmatrix_700x350_512_face.map"}));

    // The next preview build of that size reads them and builds none.
    QVERIFY(writeSource(m_dir->path() + "/other.jpg", 100, 50));
    progress.clear();
    QCOMPARE(scene.loadScene(m_dir->path() + "/other.jpg", true, true, true, false), Success);
    QVERIFY(!texts(progress).contains("Building Translation Maps"));
}

void TestSceneImage::cancelWhileLoading_data()
{
    QTest::addColumn<bool>("built"); // the faces come from a build in the same call
    QTest::newRow("faces from files") << false;
    QTest::newRow("faces just built") << true;
}

// A Cancel heard while face 2 is announced keeps faces 0 to 2 and loads no more.
void TestSceneImage::cancelWhileLoading()
{
    QFETCH(bool, built);
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writeSource(image, 64, 32));
    // A separate scene writes the full-size files beforehand, so the call under test has only to
    // load them.
    if (!built) {
        SceneImage first;
        QCOMPARE(first.loadScene(image, false, false, false, true), Success);
    }
    SceneImage scene;
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    const QMetaObject::Connection pressCancel =
        connect(&scene, &SceneImage::progressUpdate, &scene, [&scene](const QString &text) {
            // The press arrives inside the announcement of face 2. That face is still completed,
            // and the Cancel is obeyed before face 3 is announced.
            if (text == "Loading Face: 2")
                scene.handleAbort();
        });
    QCOMPARE(scene.loadScene(image, false, false, false, false), OperationCancelled);
    QVERIFY(texts(progress).filter("Loading Face: ").size() == 3);
    // Faces 0 to 2 have their full size of 32, while 3 to 5 keep the 1x1 placeholder.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(scene.face(i).size(), i < 3 ? QSize(32, 32) : QSize(1, 1));
    // Nothing of the cancelled call is kept for the next one.
    disconnect(pressCancel);
    // The same scene object is used again, so a Cancel left over from the first call would end
    // this one too.
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    QCOMPARE(scene.face(5).size(), QSize(32, 32));
}

QTEST_GUILESS_MAIN(TestSceneImage)
#include "tst_sceneimage.moc"
