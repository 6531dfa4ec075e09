// Project files that cannot be written or read, and files that lie about their size:
// the editor must report the failure, keep the user's work and stay responsive.

#include "model/tour.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// A tour that was never saved, with changes at three levels: the tour, a scene and a node. The
// tests check the modified flag on each.
Tour editedTour()
{
    Tour tour;
    tour.setTitle(QStringLiteral("Unsaved work"));
    Scene scene;
    scene.setSceneName(QStringLiteral("Hall"));
    scene.nodes() << Node();
    tour.scenes() << scene;
    return tour;
}

int totalNodes(const Tour &tour)
{
    int count = 0;
    for (const Scene &scene : tour.scenes())
        count += scene.nodeCount();
    return count;
}

// Ways in which a save can fail. The values travel through the test table as int, which QtTest can
// store without registering the enum as a metatype.
enum SaveFault { NoFolder, FolderInTheWay, InsideAFile, ReadOnlyFile, NoName };

} // namespace

class TestTourFileFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void failedSaveKeepsChanges_data();
    void failedSaveKeepsChanges();
    void unreadableFilesFail_data();
    void unreadableFilesFail();
    void readableFilesLoad_data();
    void readableFilesLoad();
    void hugeCountsAreCut_data();
    void hugeCountsAreCut();

private:
    // Replaced before every row, so the obstacles one row sets up are gone for the next.
    QScopedPointer<QTemporaryDir> dir;
};

void TestTourFileFaults::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestTourFileFaults::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestTourFileFaults::failedSaveKeepsChanges_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("folder does not exist") << int(NoFolder);
    QTest::newRow("a folder has the file's name") << int(FolderInTheWay);
    QTest::newRow("path goes through a file") << int(InsideAFile);
    QTest::newRow("existing file is read-only") << int(ReadOnlyFile);
    QTest::newRow("no file name at all") << int(NoName);
}

// Sets up one obstacle, expects save() to fail without losing or changing anything, and then saves
// the same tour under a good name to show that the failure did no lasting harm.
void TestTourFileFaults::failedSaveKeepsChanges()
{
    QFETCH(int, fault);
    const QByteArray goodProject = "[General]\nnumScenes=0\ntitle=Keep me\n";
    QString fileName;
    switch (fault) {
    case NoFolder:
        fileName = dir->filePath(QStringLiteral("missing/tour.vtp"));
        break;
    case FolderInTheWay:
        fileName = dir->filePath(QStringLiteral("tour.vtp"));
        // A folder cannot be replaced by a file of the same name, even though its parent folder is
        // writable.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("tour.vtp")));
        break;
    case InsideAFile:
        // An ordinary file in the middle of the path, so the folder for the project can be neither
        // found nor created.
        QVERIFY(writeFile(dir->filePath(QStringLiteral("somefile")), "x"));
        fileName = dir->filePath(QStringLiteral("somefile/tour.vtp"));
        break;
    case ReadOnlyFile:
        fileName = dir->filePath(QStringLiteral("tour.vtp"));
        QVERIFY(writeFile(fileName, goodProject));
        // On Unix, replacing a file by renaming another over it depends on the folder's
        // permissions and not on the file's. This row therefore expects save() to respect the
        // file's own write protection.
        QVERIFY(
            QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        break;
    case NoName:
        break;
    }
    // Taken after the obstacle is in place and before the save, so a difference can only come from
    // save().
    const QStringList before = entries(dir->path());

    Tour tour = editedTour();
    QVERIFY(!tour.save(fileName));
    // If a failed save cleared these flags, the next one would see nothing to write and the
    // changes would be lost.
    QVERIFY(tour.isModified());
    QVERIFY(tour.scene(0).isModified());
    QVERIFY(tour.scene(0).node(0).isModified());
    // Nothing was replaced and no half-written file is left behind.
    QCOMPARE(entries(dir->path()), before);
    if (fault == ReadOnlyFile)
        QCOMPARE(fileBytes(fileName), goodProject);
    if (fault == FolderInTheWay)
        QVERIFY(QFileInfo(fileName).isDir());

    // The work is still there to be saved somewhere that works.
    const QString goodName = dir->filePath(QStringLiteral("saved.vtp"));
    QVERIFY(tour.save(goodName));
    QVERIFY(!tour.isModified());
    Tour loaded;
    QVERIFY(loaded.load(goodName));
    QCOMPARE(loaded.title(), QStringLiteral("Unsaved work"));
    QCOMPARE(loaded.scene(0).nodeCount(), 1);
}

void TestTourFileFaults::unreadableFilesFail_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: the file is not created

    QByteArray binary;
    // Repeatable bytes without a random source. The factor is odd, so 256 steps pass through every
    // byte value, zero included: the series begins 13, 252, 235.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919 + 13) % 256));
    // The length is given because the data contains zero bytes, at the first of which the
    // constructor would otherwise stop. The row with a good start needs it too: 18 bytes of valid
    // text and 4 of binary make 22.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

    QTest::newRow("missing file") << "missing.vtp" << QByteArray();
    QTest::newRow("binary bytes") << "garbage.vtp" << binary;
    QTest::newRow("an image") << "picture.vtp" << png;
    QTest::newRow("binary after a good start") << "tail.vtp" << QByteArray("[General]\ntitle=x\n\0\0\x01\x02", 22);
    QTest::newRow("a letter") << "letter.vtp" << QByteArray("Dear reader,\nthis is no project.\n");
    QTest::newRow("broken section") << "section.vtp" << QByteArray("[General\nnumScenes=1\n");
}

void TestTourFileFaults::unreadableFilesFail()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString fileName = dir->filePath(name);
    if (!content.isEmpty())
        QVERIFY(writeFile(fileName, content));

    // Starts with content, because a failed load must leave an empty, unmodified tour with default
    // settings and not the earlier one. Code that wants to keep the current tour has to load into
    // another object. The damaged file itself stays as it was.
    Tour tour = editedTour();
    QVERIFY(!tour.load(fileName));
    QCOMPARE(tour.sceneCount(), 0);
    QVERIFY(tour.title().isEmpty());
    QCOMPARE(tour.sceneFade(), 2000);
    QVERIFY(!tour.isModified());
    if (!content.isEmpty())
        QCOMPARE(fileBytes(fileName), content);

    // A folder in place of a file is refused as well.
    Tour other;
    QVERIFY(!other.load(dir->path()));
}

// Unusual but valid text that must open. An empty file is a project without scenes, unlike the
// empty content in the table above, which stands for a missing file.
void TestTourFileFaults::readableFilesLoad_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("scenes");

    QTest::newRow("empty file") << QByteArray() << QString() << 0;
    QTest::newRow("no section header") << QByteArray("title=Bare\n") << "Bare" << 0;
    // Combines a byte order mark, a comment line, a blank line and Windows line ends. The mark
    // must not hide what follows it.
    QTest::newRow("windows editor") << QByteArray(
        "\xEF\xBB\xBF; saved by hand\r\n[General]\r\n\r\ntitle=Villa\r\nnumScenes=1\r\n"
        "scene_0_sceneName=Hall\r\n")
                                    << "Villa" << 1;
    QTest::newRow("old mac line ends") << QByteArray(
        "[General]\rtitle=Mac\rnumScenes=2\rscene_0_sceneName=A\rscene_1_sceneName=B\r")
                                       << "Mac" << 2;
    QTest::newRow("no final line end") << QByteArray("[General]\ntitle=End") << "End" << 0;
}

void TestTourFileFaults::readableFilesLoad()
{
    QFETCH(QByteArray, content);
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    QVERIFY(writeFile(fileName, content));
    Tour tour;
    QVERIFY(tour.load(fileName));
    QTEST(tour.title(), "title");
    QTEST(tour.sceneCount(), "scenes");
}

void TestTourFileFaults::hugeCountsAreCut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("scenes");
    QTest::addColumn<int>("nodesInFirstScene");

    // A count larger than what the file describes is damage: the file is refused,
    // and refusing it costs no more than reading it.
    QTest::newRow("scene count") << QByteArray("numScenes=2000000000\nscene_0_sceneName=Hall\n") << false << 0 << 0;
    QTest::newRow("node count") << QByteArray("numScenes=1\nscene_0_numNodes=2000000000\nscene_0_node_0_title=x\n")
                                << false << 0 << 0;
    // The largest 32-bit int, where adding even one to the count would overflow.
    QTest::newRow("largest int") << QByteArray("numScenes=2147483647\n") << false << 0 << 0;
    // Negative counts are read as 0 and do not make the file fail, unlike counts that are too
    // large.
    QTest::newRow("negative") << QByteArray("numScenes=-5\nscene_0_numNodes=-1\n") << true << 0 << 0;
    QTest::newRow("counts that fit") << QByteArray("numScenes=1\nscene_0_numNodes=1\nscene_0_node_0_title=x\n") << true
                                     << 1 << 1;

    // Every scene claims a huge node count: the file holds 201 keys, none describing a node.
    QByteArray many("numScenes=2000000000\n");
    // The claimed nodes add up to 400,000,000,000, which does not fit a 32-bit int, so a check on
    // the total must not sum the counts in one.
    for (int i = 0; i < 200; ++i)
        many += "scene_" + QByteArray::number(i) + "_numNodes=2000000000\n";
    QTest::newRow("every scene") << many << false << 0 << 0;
}

void TestTourFileFaults::hugeCountsAreCut()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    QVERIFY(writeFile(fileName, "[General]\n" + content));
    Tour tour;
    QCOMPARE(tour.load(fileName), opens);
    QTEST(tour.sceneCount(), "scenes");
    // Also asked when the tour has no scenes, so the test relies on scene(0) answering with a
    // scene without nodes in that case.
    QTEST(tour.scene(0).nodeCount(), "nodesInFirstScene");
    // 201 is the number of keys in the largest row, an upper bound on what a file of that size
    // could describe.
    QVERIFY(totalNodes(tour) <= 201);
    if (tour.scene(0).nodeCount() > 0)
        QCOMPARE(tour.scene(0).node(0).title(), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(TestTourFileFaults)
#include "tst_tourfilefaults.moc"
