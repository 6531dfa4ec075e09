// Face files on disk: damaged faces are rebuilt rather than trusted, faces follow
// the source they were built from, and a full disk never leaves part of a face.

#include "cachefolder.h"
#include "scenefixtures.h"
#include "processing/faces/facefile.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facestamp.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/sceneimage.h"

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QtTest>

#include <unistd.h>

namespace {

// Spoils one face file in the way that `how` names. A failed check in here returns only from this
// function, so the caller has to ask QTest::currentTestFailed() before going on.
void damage(const QString &path, const QString &how)
{
    QFile file(path);
    const qint64 size = file.size();
    if (how == "truncated")
        QVERIFY(file.resize(size / 2));
    // The closing IEND chunk of a PNG is 12 bytes: length, type and checksum of four bytes each,
    // with no data. Everything before it stays intact.
    if (how == "end chunk cut off")
        QVERIFY(file.resize(size - 12));
    if (how == "empty")
        QVERIFY(file.resize(0));
    if (how == "removed")
        QVERIFY(file.remove());
    if (how == "garbage inside") {
        // The tail stays whole, so only decoding can tell.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(size / 2));
        QCOMPARE(file.write(QByteArray(64, '\x5a')), qint64(64));
    }
    // Qt recognises images by content, so the file still opens under its .png name although it is
    // no longer a PNG.
    if (how == "a JPEG") {
        QImage image(path);
        QVERIFY(image.save(path, "JPEG"));
    }
    // A whole, valid PNG, wrong only in its dimensions.
    if (how == "other size") {
        QImage image(path);
        QVERIFY(image.scaled(image.width() / 2, image.height() / 2).save(path, "PNG"));
    }
    // Leaves the face itself alone. The ending of its name tells whether the preview stamp or the
    // full-size stamp goes.
    if (how == "stamp removed")
        QVERIFY(QFile::remove(FaceStamp::fileName(QFileInfo(path).absolutePath(), path.endsWith("_preview.png"))));
}

} // namespace

// Each case loads a scene, disturbs something on disk, loads again, and counts the "Saving Face: "
// messages to tell a rebuild from a plain load.
class TestFaceFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void damagedFaceIsRebuilt_data();
    void damagedFaceIsRebuilt();
    void facesFollowTheirSource_data();
    void facesFollowTheirSource();
    void unfinishedBuildIsNotTrusted();
    void saveReplacesWholeFile();
    void fullDisk_data();
    void fullDisk();

private:
    QTemporaryDir *m_dir = nullptr;
    // Cache folder for translation maps, emptied once for the whole run, so later cases can reuse
    // maps that earlier ones built.
    QString m_cache;
};

void TestFaceFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Asked for only after test mode is on, since clearTestCache refuses a folder outside it.
    m_cache = MapTranslation().cacheFolder();
    QVERIFY(clearTestCache(m_cache));
}

void TestFaceFiles::init()
{
    // Deleting the object also deletes the folder with the images and faces of the previous case.
    // On the first call the pointer is null, which delete ignores.
    delete m_dir;
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestFaceFiles::damagedFaceIsRebuilt_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("how");
    for (bool preview : {true, false}) {
        for (const char *how : {"truncated", "end chunk cut off", "empty", "removed", "garbage inside", "a JPEG",
                                "other size", "stamp removed"})
            QTest::newRow(qPrintable(QString(preview ? "preview, " : "full, ") + how)) << preview << QString(how);
    }
}

void TestFaceFiles::damagedFaceIsRebuilt()
{
    QFETCH(bool, preview);
    QFETCH(QString, how);
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writePanorama(image, 64, 32));
    // Scene change (previews) or export (full size): each builds what it loads.
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, preview, preview, preview, false), Success);
    // Only face 3 is damaged, for previews and full size alike.
    const QString face = SceneImage::faceFileName(scene.faceFolder(), 3, preview);
    damage(face, how);
    if (QTest::currentTestFailed())
        return;

    // Attached after the first load, so only the second load is counted.
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QCOMPARE(scene.loadScene(image, preview, preview, preview, false), Success);
    // One bad face costs the whole set: all six are saved again, not just face 3.
    QCOMPARE(spokenTexts(progress).filter("Saving Face: ").size(), 6);
    QCOMPARE(loadedFaces(scene), referenceFaces(image, preview));
    QVERIFY(preview ? scene.hasPreviewFaces(image) : scene.hasFullFaces(image));
    QVERIFY(leftoverFiles(scene.faceFolder()).isEmpty());

    // Whole again: the next change of scene only loads.
    progress.clear();
    QCOMPARE(scene.loadScene(image, preview, preview, preview, false), Success);
    QVERIFY(spokenTexts(progress).filter("Saving Face: ").isEmpty());
}

// The second images share the base name "scene" and so use the same face folder. Without a check
// of the source, faces of one would be shown for another.
void TestFaceFiles::facesFollowTheirSource_data()
{
    QTest::addColumn<QString>("second"); // the image opened after scene.jpg
    QTest::addColumn<QString>("change"); // what happened to it before
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("same image again") << "scene.jpg"
                                      << "" << false;
    QTest::newRow("same base name, other format") << "scene.png"
                                                  << "" << true;
    QTest::newRow("same base name, longer suffix") << "scene.v2.jpg"
                                                   << "" << true;
    QTest::newRow("photo replaced") << "scene.jpg"
                                    << "replace" << true;
    QTest::newRow("photo edited in place, same size") << "scene.jpg"
                                                      << "edit" << true;
    // Faces are all that is left; they cannot be rebuilt and are used as they are.
    QTest::newRow("photo removed") << "scene.jpg"
                                   << "remove" << false;
}

void TestFaceFiles::facesFollowTheirSource()
{
    QFETCH(QString, second);
    QFETCH(QString, change);
    QFETCH(bool, rebuilt);
    const QString first = m_dir->path() + "/scene.jpg";
    // Seeds 1, 2 and 3 keep the first, the other and the replaced picture different, so stale
    // faces can't match by chance.
    QVERIFY(writePanorama(first, 64, 32, 1));
    SceneImage scene;
    QCOMPARE(scene.loadScene(first, true, true, true, false), Success);
    const QVector<QImage> firstFaces = loadedFaces(scene);

    const QString other = m_dir->path() + "/" + second;
    if (other != first)
        QVERIFY(writePanorama(other, 64, 32, 2));
    if (change == "remove")
        QVERIFY(QFile::remove(first));
    if (change == "replace") {
        QVERIFY(QFile::remove(first));
        QVERIFY(writePanorama(first, 128, 64, 3));
    }
    if (change == "edit") {
        // Taken before the overwrite, to restore the length afterwards.
        const qint64 size = QFileInfo(first).size();
        QFile file(first);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QImage edited(64, 32, QImage::Format_RGB32);
        edited.fill(Qt::darkRed);
        QVERIFY(edited.save(&file, "PNG")); // a PNG under a .jpg name still decodes
        // Opening for reading and writing doesn't cut the file. If the PNG is shorter than the old
        // photo, the length stays as it was and old bytes follow the picture; if it is longer, all
        // of it is kept.
        QVERIFY(file.resize(qMax(size, file.pos())));
        file.close();
        // A file system with coarse times must still see a change.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Set after the file was closed and opened again, so that writing out the picture data
        // can't replace this time with the current one.
        QVERIFY(file.setFileTime(QFileInfo(first).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    }

    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    QCOMPARE(scene.loadScene(other, true, true, true, false), Success);
    QCOMPARE(spokenTexts(progress).filter("Saving Face: ").size(), rebuilt ? 6 : 0);
    const QVector<QImage> shown = loadedFaces(scene);
    // With the photo gone there is nothing to build a reference from, so the faces of the first
    // load are expected instead.
    QCOMPARE(shown, change == "remove" ? firstFaces : referenceFaces(other, true));
    if (rebuilt)
        QVERIFY(shown != firstFaces);
    // Holds for every row: the second image, whatever its suffix, uses the folder of the first.
    QCOMPARE(scene.faceFolder(), SceneImage::faceFolderFor(first));
}

void TestFaceFiles::unfinishedBuildIsNotTrusted()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writePanorama(image, 64, 32));
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    // The photo changes, and the rebuild is cancelled half way: new faces 0 to 2
    // beside old faces 3 to 5 must not pass for a finished set.
    QVERIFY(QFile::remove(image));
    // Another seed makes the old faces wrong for the new photo.
    QVERIFY(writePanorama(image, 64, 32, 9));
    connect(&scene, &SceneImage::progressUpdate, &scene, [&scene](const QString &text) {
        // The message arrives during loadScene, so the cancel takes effect while the set is being
        // saved.
        if (text == "Saving Face: 2")
            scene.handleAbort();
    });
    QCOMPARE(scene.loadScene(image, true, true, true, false), OperationCancelled);
    QVERIFY(!scene.hasPreviewFaces(image));
    // The first load finished and left a stamp, so the rebuild must have taken it away instead of
    // leaving it to vouch for a mixed set.
    QVERIFY(!QFile::exists(FaceStamp::fileName(scene.faceFolder(), true)));
    QVERIFY(leftoverFiles(scene.faceFolder()).isEmpty());
}

void TestFaceFiles::saveReplacesWholeFile()
{
    const QString path = m_dir->path() + "/face000.png";
    QImage first(40, 40, QImage::Format_ARGB32);
    first.fill(Qt::red);
    QVERIFY(FaceFile::save(first, path));
    QImage second(40, 40, QImage::Format_ARGB32);
    second.fill(Qt::blue);
    // Saves over an existing file, which must end up holding just the second picture.
    QVERIFY(FaceFile::save(second, path));
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), second);
    QVERIFY(FaceFile::looksComplete(path, 40));
    // A whole file of the wrong size must not count as complete: this one is 40 pixels, not 41.
    QVERIFY(!FaceFile::looksComplete(path, 41));

    // A folder that does not exist, or a folder where the file should be.
    QVERIFY(!FaceFile::save(first, m_dir->path() + "/missing/face000.png"));
    // Makes a folder with the name of a face file, which save can neither write to nor may remove.
    QVERIFY(QDir().mkpath(m_dir->path() + "/face001.png"));
    QVERIFY(!FaceFile::save(first, m_dir->path() + "/face001.png"));
    QVERIFY(QFileInfo(m_dir->path() + "/face001.png").isDir());
    // Failed saves must clean up their temporary files as well.
    QVERIFY(leftoverFiles(m_dir->path()).isEmpty());
}

void TestFaceFiles::fullDisk_data()
{
    QTest::addColumn<int>("freeKiB");
    // Small steps at the low end make the disk run full at different points of the build; the
    // larger ones leave more room for it to succeed.
    for (int kib : {0, 4, 8, 16, 24, 32, 48, 64, 96, 128, 192, 256, 512})
        QTest::newRow(qPrintable(QString("%1 KiB free").arg(kib))) << kib;
}

void TestFaceFiles::fullDisk()
{
    QFETCH(int, freeKiB);
    if (::geteuid() != 0)
        QSKIP("a small file system can only be mounted by root; full-disk cases not run");
    const QString mountPoint = m_dir->path() + "/small";
    QVERIFY(QDir().mkpath(mountPoint));
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=1m", "tmpfs", mountPoint}) != 0)
        QSKIP("mounting a tmpfs is not permitted here; full-disk cases not run");
    // The checks below return from the function when they fail, so the unmount sits in a
    // destructor. It is declared before the scene and the filler file, so it runs after both are
    // gone and the filler is closed.
    struct Unmount {
        QString point;
        ~Unmount() { QProcess::execute("umount", {point}); }
    } unmount{mountPoint};

    const QString image = mountPoint + "/scene.jpg";
    QVERIFY(writePanorama(image, 96, 48, 4));
    // Previews already there (built while there was room) must survive a failed rebuild.
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    // Kept in memory to compare with what is loaded after the disk was full.
    const QVector<QImage> previews = loadedFaces(scene);

    QFile filler(mountPoint + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // Asks for the free space anew each time and adds 4 KiB until no more than the wanted amount
    // is left. With 16 KiB wanted it stops at 16384 bytes or fewer.
    while (QStorageInfo(mountPoint).bytesAvailable() > qint64(freeKiB) * 1024) {
        // Without the flush the block could still sit in the buffer and take no space. A refused
        // write means the disk is already full.
        if (filler.write(block) != block.size() || !filler.flush())
            break;
    }
    filler.close();

    const ResultCode result = scene.loadScene(image, false, false, false, false);
    // Either outcome is fine, depending on the space left; any other code is a failure.
    QVERIFY2(result == Success || result == WriteFailed, qPrintable(resultMessage(result)));
    qInfo("full-size build with %d KiB free: %s", freeKiB, qPrintable(resultMessage(result)));
    // Faces that find no room beside the image go to the per-user folder.
    const QString folder = SceneImage::faceFolderFor(image);
    QVERIFY(leftoverFiles(folder).isEmpty());
    // Both places are checked, since a build may start beside the image and end in the other
    // folder.
    QVERIFY(leftoverFiles(FaceFolder::besideImage(image)).isEmpty());
    if (result == Success) {
        QVERIFY(scene.hasFullFaces(image));
        QCOMPARE(loadedFaces(scene), referenceFaces(image, false));
    } else {
        QVERIFY(!scene.hasFullFaces(image));
        // Whatever face files exist are whole.
        for (int i = 0; i < 6; ++i) {
            const QString face = SceneImage::faceFileName(folder, i, false);
            if (QFile::exists(face))
                QCOMPARE(QImage(face).size(), QSize(48, 48));
        }
    }
    QVERIFY(scene.hasPreviewFaces(image));
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    // The previews must be the same pictures as before the disk filled up.
    QCOMPARE(loadedFaces(scene), previews);
    // This folder is not on the small file system, so unmounting doesn't remove it.
    QDir(FaceFolder::perUser(image)).removeRecursively();
}

QTEST_GUILESS_MAIN(TestFaceFiles)
#include "tst_facefiles.moc"
