// Where faces live: beside the image when that folder takes files, else in a folder
// of the image's own under the user's data folder; only stamped faces are trusted.

#include "scenefixtures.h"
#include "testmount.h"
#include "userfolders.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facestamp.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/sceneimage.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Counts the progress messages that contain "Saving Face: ". A load that builds a set of faces
// gives 6 and one that reuses the files on disk gives 0. A spy keeps adding up, so a test that
// measures several loads has to clear it between them.
int facesSaved(const QSignalSpy &progress)
{
    return spokenTexts(progress).filter(QStringLiteral("Saving Face: ")).size();
}

} // namespace

// Qt Test calls init() before every test function and every data row, so each starts with an empty
// m_dir, while m_user is made once in initTestCase() and shared. Most checks load a scene, then
// compare the folder chosen, the number of faces saved and the pixels with what a fresh build
// would give.
class TestFaceFolder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void perUserFolderNames();
    void writableFolderKeepsFacesBeside();
    void stampDecidesTrust_data();
    void stampDecidesTrust();
    void readOnlyFolder();
    void nothingWritable_data();
    void nothingWritable();
    void linksAreNeverFollowed_data();
    void linksAreNeverFollowed();

private:
    QScopedPointer<UserFolders> m_user;
    // Replacing the pointer deletes the former folder with its files, so no stamp or face from one
    // row can be found by the next.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestFaceFolder::initTestCase()
{
    m_user.reset(new UserFolders);
    QVERIFY(m_user->isValid());
}

void TestFaceFolder::init()
{
    // nothingWritable() points the data folder elsewhere, and without this line that choice would
    // carry over into the next row or test.
    m_user->setDataFolder(QString());
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// No photo is written here, so the folder names have to come from the path alone, without reading
// the image.
void TestFaceFolder::perUserFolderNames()
{
    const QString root = m_dir->path();
    QVERIFY(QDir().mkpath(root + "/a"));
    QVERIFY(QDir().mkpath(root + "/b"));
    QVERIFY(QFile::link(root + "/a", root + "/linked"));
    const QString a = FaceFolder::perUser(root + "/a/beach.jpg");
    QCOMPARE(FaceFolder::perUserRoot(), m_user->dataFolder() + "/Vantora/faces");
    QVERIFY(a.startsWith(FaceFolder::perUserRoot() + "/beach-"));
    QCOMPARE(FaceFolder::perUser(root + "/a/beach.jpg"), a);
    // The path through the link reaches the same folder, so it must give the same name; otherwise
    // one photo would get two sets of faces.
    QCOMPARE(FaceFolder::perUser(root + "/linked/beach.jpg"), a);
    // Same base name, other folder or other suffix: never the same folder.
    QVERIFY(FaceFolder::perUser(root + "/b/beach.jpg") != a);
    QVERIFY(FaceFolder::perUser(root + "/a/beach.png") != a);
    // A base name of any length still gives a name the file system takes.
    const QString longName = FaceFolder::perUser(root + "/a/" + QString(300, QChar(0x00e9)) + ".jpg");
    // The limit is checked in UTF-8 bytes, not characters: 300 letters of two bytes each make 600
    // bytes, far above the 255 that common file systems allow for a name.
    QVERIFY(QFileInfo(longName).fileName().toUtf8().size() <= 255);
    // The order counts: the folder beside the image comes first, and the per-user one is the
    // fallback. An empty path gives no places at all.
    QCOMPARE(FaceFolder::places(root + "/a/beach.jpg"), QStringList({root + "/a/beach", a}));
    QCOMPARE(FaceFolder::places(QString()), QStringList());
}

void TestFaceFolder::writableFolderKeepsFacesBeside()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writePanorama(image, 64, 32));
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QCOMPARE(scene.faceFolder(), m_dir->path() + "/scene");
    QVERIFY(faceFilesIn(m_dir->path() + "/scene", true));
    // The fallback folder must not even be created when the one beside the image takes the faces.
    QVERIFY(!QFileInfo::exists(FaceFolder::perUser(image)));
}

// The photo is needed only when the stamp does not vouch for the faces. "kept" with the photo gone
// still loads and saves 0 faces, "removed" with the photo there saves 6, and without a fitting
// stamp or a photo the load fails.
void TestFaceFolder::stampDecidesTrust_data()
{
    QTest::addColumn<QString>("stamp"); // what the stamp of the previews is by then
    QTest::addColumn<bool>("photo"); // whether the photo is still there
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("stamped, photo there") << "kept" << true << int(Success) << false;
    QTest::newRow("stamped, photo gone") << "kept" << false << int(Success) << false;
    QTest::newRow("unstamped, photo there") << "removed" << true << int(Success) << true;
    QTest::newRow("unstamped, photo gone") << "removed" << false << int(ReadEquirectangularFailed) << false;
    QTest::newRow("stamped for another image, photo gone")
        << "other" << false << int(ReadEquirectangularFailed) << false;
}

// Builds previews once, damages them as the row asks, then loads again with the same SceneImage.
// The first, undamaged result serves as the reference.
void TestFaceFolder::stampDecidesTrust()
{
    QFETCH(QString, stamp);
    QFETCH(bool, photo);
    QFETCH(int, result);
    QFETCH(bool, rebuilt);
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writePanorama(image, 64, 32, 1));
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    const QString folder = scene.faceFolder();
    // Taken now because some rows delete the photo, after which no reference could be built from
    // it.
    const QVector<QImage> built = loadedFaces(scene);

    // A rebuild for another photo that stopped half way: three new faces, no stamp.
    if (stamp != "kept") {
        const QString other = m_dir->path() + "/other.jpg";
        QVERIFY(writePanorama(other, 64, 32, 2));
        const QVector<QImage> half = referenceFaces(other, true);
        QCOMPARE(half.size(), 6);
        // Faces 0 to 2 now show the other photo and 3 to 5 the first one. All six files exist and
        // can be read, so only the stamp can tell that the set is mixed.
        for (int i = 0; i < 3; ++i)
            QVERIFY(half.at(i).save(SceneImage::faceFileName(folder, i, true)));
        QVERIFY(QFile::remove(FaceStamp::fileName(folder, true)));
        // This stamp is well formed and true for other.jpg, so a check that a stamp merely exists
        // would accept the mixed faces.
        if (stamp == "other")
            QVERIFY(FaceStamp::write(folder, true, FaceStamp::describe(other)));
    }
    if (!photo)
        QVERIFY(QFile::remove(image));

    // Attached after the first load, so that its six saves are not counted.
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QCOMPARE(scene.loadScene(image, true, true, true, false), result);
    QCOMPARE(facesSaved(progress), rebuilt ? 6 : 0);
    if (result == Success) {
        // In the unstamped row this proves that the three foreign faces were overwritten, not just
        // that six files were saved.
        QCOMPARE(loadedFaces(scene), built);
        QVERIFY(scene.hasPreviewFaces(image));
        QCOMPARE(scene.failureDetail(), QString());
    } else {
        QVERIFY(!scene.hasPreviewFaces(image));
        QCOMPARE(scene.failureDetail(),
                 "Unable to Read Equirectangular Image\nThe photo of this scene is missing: " + image);
        // The detail already opens with the text for this result, so resultMessage() must hand it
        // on without putting the heading in front again.
        QCOMPARE(resultMessage(result, scene.failureDetail()), scene.failureDetail());
    }
}

// Takes one SceneImage through a sequence in which each step relies on the files left by the one
// before: previews beside the photo, full faces in the per-user folder, then a new photo that
// outdates both sets. The steps cannot be reordered.
void TestFaceFolder::readOnlyFolder()
{
    TestMount mount;
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    const QString image = mount.path() + "/beach.jpg";
    const QString beside = mount.path() + "/beach";
    const QString perUser = FaceFolder::perUser(image);
    QVERIFY(writePanorama(image, 64, 32, 3));

    // Faces built while the card was writable stay where they are, and are used.
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QVERIFY(mount.setReadOnly(true));
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QCOMPARE(facesSaved(progress), 0);
    QCOMPARE(scene.faceFolder(), beside);

    // Those missing there are built in the per-user folder: the batch build, then the export.
    progress.clear();
    // No full faces exist anywhere yet, and the folder beside the photo refuses writes, so all six
    // go to the per-user folder.
    QCOMPARE(scene.loadScene(image, false, false, true, true), Success);
    QCOMPARE(facesSaved(progress), 6);
    QVERIFY(faceFilesIn(perUser, false));
    QVERIFY(scene.hasFullFaces(image));
    // The previews beside the photo still fit it, yet the folder named for the image is the one
    // that holds the full faces.
    QCOMPARE(SceneImage::faceFolderFor(image), perUser);
    progress.clear();
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    QCOMPARE(facesSaved(progress), 0);
    QCOMPARE(scene.faceFolder(), perUser);
    QCOMPARE(loadedFaces(scene), referenceFaces(image, false));
    // The refused attempt must leave no full faces beside the photo, and the next check wants no
    // stray files where the build did succeed.
    QVERIFY(!faceFilesIn(beside, false));
    QVERIFY(leftoverFiles(perUser).isEmpty());

    // A new photo: the faces beside it no longer match, and all go to the per-user folder.
    QVERIFY(mount.setReadOnly(false));
    // The mount has to be writable while the photo is swapped, and read-only again before the
    // load, or the new faces would go beside it.
    QVERIFY(QFile::remove(image));
    QVERIFY(writePanorama(image, 64, 32, 4));
    QVERIFY(mount.setReadOnly(true));
    progress.clear();
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QCOMPARE(facesSaved(progress), 6);
    QCOMPARE(scene.faceFolder(), perUser);
    QCOMPARE(loadedFaces(scene), referenceFaces(image, true));
    progress.clear();
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    // Six full faces already lie in the per-user folder, but they were built from the old photo,
    // so the files being there must not be enough.
    QCOMPARE(facesSaved(progress), 6);
    QCOMPARE(loadedFaces(scene), referenceFaces(image, false));
    progress.clear();
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    QCOMPARE(facesSaved(progress), 0);
    QVERIFY(mount.setReadOnly(false));
}

void TestFaceFolder::nothingWritable_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("reason");
    // The empty reason is filled in during the test, because the wording depends on how the mount
    // was made unwritable.
    QTest::newRow("read-only") << "read-only"
                               << "";
    QTest::newRow("full") << "full"
                          << "no space";
    QTest::newRow("a file in the way") << "file"
                                       << "not a folder";
}

// Makes both places refuse the faces and checks that the load fails with a reason for each, before
// any costly work is done.
void TestFaceFolder::nothingWritable()
{
    QFETCH(QString, blocked);
    QFETCH(QString, reason);
    TestMount mount;
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    const QString image = mount.path() + "/beach.jpg";
    QVERIFY(writePanorama(image, 64, 32, 5));

    // The per-user folder is unwritable too, in its own way.
    TestMount data(QStringLiteral("256k"));
    // Filling up needs a real, small file system. The other rows can do without one, so only this
    // row is skipped.
    if (blocked == "full" && !data.isFileSystem())
        QSKIP("only root can mount a small file system to fill; run the tests as root for this case");
    if (reason.isEmpty())
        reason = data.unwritableReason();
    m_user->setDataFolder(blocked == "file" ? m_dir->path() + "/data" : data.path() + "/data");
    // The data folder is made before the mount is filled or set read-only, since neither would
    // allow it afterwards.
    QVERIFY(QDir().mkpath(data.path() + "/data"));
    if (blocked == "file") {
        QVERIFY(QDir().mkpath(m_dir->path() + "/data/Vantora"));
        // A plain file now has the name that FaceFolder::perUserRoot() needs for a folder, so no
        // folder can be made below it.
        QFile file(m_dir->path() + "/data/Vantora/faces");
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (blocked == "full") {
        QFile filler(data.path() + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so write() alone could report success on a full disk. Flushing
        // after each block brings the error out and ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    if (blocked == "read-only")
        QVERIFY(data.setReadOnly(true));
    QVERIFY(mount.setReadOnly(true));

    // The map cache is listed before the load, so that the comparison at the end shows whether
    // translation maps were made for faces that had nowhere to go.
    const QString maps = MapTranslation().cacheFolder();
    const QStringList mapsBefore = QDir(maps).entryList(QDir::Files);
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, true, true, true, false), WriteFailed);
    // Both places are named in the order they are tried, beside the photo first, each with its own
    // reason on its own line.
    QCOMPARE(scene.failureDetail(),
             "Unable to Write the Cube Faces of " + image + "\n" + mount.path() + "/beach: " + mount.unwritableReason()
                 + "\n" + FaceFolder::perUser(image) + ": " + reason);
    // Nothing was built for nowhere.
    QCOMPARE(QDir(maps).entryList(QDir::Files), mapsBefore);
    QVERIFY(mount.setReadOnly(false));
    QVERIFY(data.setReadOnly(false));
}

// The first three rows put a link in place of the whole face folder, "photo link" makes the image
// itself a link, and the last two plant a link inside a real face folder. The first four must fall
// back to the per-user folder; the last two keep the folder beside the photo.
void TestFaceFolder::linksAreNeverFollowed_data()
{
    // What stands where the faces would go, or what the photo itself is.
    QTest::addColumn<QString>("planted");
    QTest::newRow("face folder links to a folder") << "folder link";
    QTest::newRow("face folder links to a file") << "file link";
    QTest::newRow("face folder link dangles") << "dangling link";
    QTest::newRow("photo is a link") << "photo link";
    QTest::newRow("stamp links to a file") << "stamp link";
    QTest::newRow("face file links to a file") << "face link";
}

void TestFaceFolder::linksAreNeverFollowed()
{
    QFETCH(QString, planted);
    const QString root = m_dir->path();
    const QString elsewhere = root + "/elsewhere";
    QVERIFY(QDir().mkpath(elsewhere));
    const QString victim = elsewhere + "/keep.txt";
    {
        // The inner block closes the file, so its eight bytes are on disk before the load.
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("precious") == 8);
    }
    QVERIFY(QDir().mkpath(root + "/photos"));
    const QString realPhoto = root + "/photos/beach.jpg";
    QVERIFY(writePanorama(realPhoto, 64, 32, 6));
    QString image = realPhoto;
    const QString beside = root + "/photos/beach";
    const bool besideIsLink = planted == "folder link" || planted == "file link" || planted == "dangling link";
    if (planted == "folder link") {
        QVERIFY(QFile::link(elsewhere, beside));
    } else if (planted == "file link") {
        QVERIFY(QFile::link(victim, beside));
    } else if (planted == "dangling link") {
        // QFileInfo::exists() is false for a link whose target is missing, so a check by that
        // alone would take this place for free.
        QVERIFY(QFile::link(elsewhere + "/missing", beside));
    } else if (planted == "photo link") {
        image = root + "/photos/linked.jpg";
        QVERIFY(QFile::link(realPhoto, image));
    } else {
        QVERIFY(QDir().mkpath(beside));
        const QString name =
            planted == "stamp link" ? FaceStamp::fileName(beside, false) : SceneImage::faceFileName(beside, 0, false);
        QVERIFY(QFile::link(victim, name));
    }
    // Hidden entries are listed too, so that a temporary file left behind the link would show up.
    const QStringList before = QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    SceneImage scene;
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    QCOMPARE(loadedFaces(scene), referenceFaces(realPhoto, false));

    // Nothing was written where a link points.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The listing compares names only; reading the bytes back shows whether the file was
    // overwritten in place.
    QFile kept(victim);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("precious"));
    if (besideIsLink) {
        // The link stays; the faces went to the per-user folder, and the caller is told why.
        QVERIFY(QFileInfo(beside).isSymLink());
        QCOMPARE(scene.faceFolder(), FaceFolder::perUser(image));
        QVERIFY2(scene.note().contains(beside + ": a link"), qPrintable(scene.note()));
    } else if (planted == "photo link") {
        // The folder that would belong beside the linked photo must not appear, although nothing
        // stands in its way.
        QVERIFY(!QFileInfo::exists(root + "/photos/linked"));
        QCOMPARE(scene.faceFolder(), FaceFolder::perUser(image));
        QVERIFY2(scene.note().contains("not a regular file"), qPrintable(scene.note()));
    } else {
        // A link inside a real face folder is replaced by the file.
        QCOMPARE(scene.faceFolder(), beside);
        // Both names are checked in both rows, so the planted link must be gone and the other file
        // must be a plain one as well.
        QVERIFY(!QFileInfo(FaceStamp::fileName(beside, false)).isSymLink());
        QVERIFY(!QFileInfo(SceneImage::faceFileName(beside, 0, false)).isSymLink());
        QVERIFY(faceFilesIn(beside, false));
        QCOMPARE(scene.note(), QString());
    }
    // A second load finds the faces it built.
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    // Wherever the faces went, the link must not keep a later load from finding them and trusting
    // their stamp.
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    QCOMPARE(facesSaved(progress), 0);
}

QTEST_GUILESS_MAIN(TestFaceFolder)
#include "tst_facefolder.moc"
