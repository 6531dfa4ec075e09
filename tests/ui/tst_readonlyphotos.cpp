// Panoramas in a folder that cannot be written, through the real window: importing
// one shows it and batch building builds it, with the faces in the per-user folder;
// with nowhere to write them the message names the image and every folder tried.

#include "windowundertest.h"
#include "../processing/scenefixtures.h"
#include "../processing/testmount.h"
#include "../processing/userfolders.h"
#include "processing/faces/facefolder.h"

#include <QAction>
#include <QtTest>

class ReadOnlyPhotosTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void importAndBatchBuild();
    void messageWhenNothingWritable();

private:
    // Made once in initTestCase() and shared by both tests, so a test that moves the data folder
    // has to set it again before it ends.
    QScopedPointer<UserFolders> m_user;
};

void ReadOnlyPhotosTest::initTestCase()
{
    m_user.reset(new UserFolders);
    QVERIFY(m_user->isValid());
}

void ReadOnlyPhotosTest::importAndBatchBuild()
{
    TestMount mount;
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    const QString image = makePanorama(mount.path(), "harbour.jpg");
    // The picture has to be written first; from here on the mount refuses new files, the faces
    // included.
    QVERIFY(mount.setReadOnly(true));
    const QString faces = FaceFolder::perUser(image);

    WindowUnderTest w;
    QVERIFY(w.ready());
    w.importImage(image);
    QVERIFY2(w.dialogs().messages.isEmpty(), qPrintable(w.dialogs().messages.join('\n')));
    QCOMPARE(w.tour().sceneCount(), 1);
    QCOMPARE(w.currentSceneId(), w.tour().scene(0).id());
    QVERIFY(faceFilesIn(faces, true));
    // The folder beside the picture would carry its name without the extension; it must not
    // appear, as the faces went to the per-user folder.
    QVERIFY(!QFileInfo::exists(mount.path() + "/harbour"));

    w.main().findChild<QAction *>("action_Build_Hi_Res_Scenes")->trigger();
    QVERIFY(MainWindowTest::waitForWork(w.main()));
    QVERIFY2(w.dialogs().messages.isEmpty(), qPrintable(w.dialogs().messages.join('\n')));
    QVERIFY(faceFilesIn(faces, false));
    QCOMPARE(QImage(SceneImage::faceFileName(faces, 2, false)).size(), QSize(32, 32));
    QVERIFY(mount.setReadOnly(false));
}

void ReadOnlyPhotosTest::messageWhenNothingWritable()
{
    TestMount mount;
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    const QString image = makePanorama(mount.path(), "harbour.jpg");
    // Moves the per-user folder onto the same mount before that is locked, so the second place to
    // write fails as well as the first.
    m_user->setDataFolder(mount.path() + "/share");
    QVERIFY(mount.setReadOnly(true));

    WindowUnderTest w;
    QVERIFY(w.ready());
    w.importImage(image);
    // Title and text are joined by a bar. The folders follow in the order they are tried, beside
    // the picture first, each with its reason.
    QCOMPARE(w.dialogs().messages,
             QStringList("Error Changing Scene|Unable to Write the Cube Faces of " + image + "\n" + mount.path()
                         + "/harbour: " + mount.unwritableReason() + "\n" + FaceFolder::perUser(image) + ": "
                         + mount.unwritableReason()));
    // Has to come after the comparison, which calls perUser() while the data folder is still on
    // the mount.
    m_user->setDataFolder(QString());
    QVERIFY(mount.setReadOnly(false));
}

QTEST_MAIN(ReadOnlyPhotosTest)
#include "tst_readonlyphotos.moc"
