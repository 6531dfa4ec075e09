// Project files and the file system: saving through symbolic links, staging files
// left by saves that were killed, and hand-written values the settings store reads
// as lists.

#include "model/tour.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// A process id no process can have (above the kernel's largest).
const char *const GonePid = "99999999";

// Gives a tour with one scene and no nodes, not yet saved. The title is what tells one save from
// another when the file is read back.
Tour tourWithImage(const QString &image, const QString &title)
{
    Tour tour;
    tour.setTitle(title);
    Scene scene;
    scene.setSceneName(QStringLiteral("Hall"));
    scene.setImagePath(image);
    tour.scenes().append(scene);
    return tour;
}

// Moves the file's modification time the given number of seconds into the past and leaves its
// content alone. The file must be open for its time to be set, and opening it this way creates a
// missing file, so callers write it first.
bool setAge(const QString &path, int seconds)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime);
}

} // namespace

class TestProjectFileSafety : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void saveThroughLinkChangesTheTarget_data();
    void saveThroughLinkChangesTheTarget();
    void linksInACircleAreNotReplaced();
    void staleStagingFilesGo_data();
    void staleStagingFilesGo();
    void killedSavesLeaveNothingBehind();
    void listValuesAreJoined_data();
    void listValuesAreJoined();
    void saveKeepsPermissions_data();
    void saveKeepsPermissions();

private:
    // Holds the folder of the current test row. Replacing it deletes the previous folder with
    // everything in it.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestProjectFileSafety::init()
{
    // Runs before every data row, so file listings can be compared exactly without leftovers from
    // an earlier row.
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestProjectFileSafety::saveThroughLinkChangesTheTarget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("absolute link") << "absolute";
    QTest::newRow("relative link") << "relative";
    QTest::newRow("link to a link") << "chain";
}

void TestProjectFileSafety::saveThroughLinkChangesTheTarget()
{
    QFETCH(QString, kind);
    const QString real = dir->filePath("projects/tour.vtp");
    const QString image = dir->filePath("projects/images/hall.jpg");
    QVERIFY(QDir().mkpath(dir->filePath("projects/images")));
    QVERIFY(QDir().mkpath(dir->filePath("desk")));
    Tour original = tourWithImage(image, "Before");
    QVERIFY(original.save(real));

    const QString link = dir->filePath("desk/tour.vtp");
    if (kind == "absolute")
        QVERIFY(QFile::link(real, link));
    // A relative target is resolved from the folder holding the link, here desk, and not from the
    // working directory.
    if (kind == "relative")
        QVERIFY(QFile::link("../projects/tour.vtp", link));
    // Two hops: tour.vtp leads to middle.vtp by a relative target, and that one leads to the real
    // file by an absolute one. Following just the first hop would replace the middle link.
    if (kind == "chain") {
        QVERIFY(QFile::link(real, dir->filePath("desk/middle.vtp")));
        QVERIFY(QFile::link("middle.vtp", link));
    }
    // Taken before the save, so a staging file left beside the link, or a link that disappeared,
    // shows as a difference.
    const QStringList deskBefore = entries(dir->filePath("desk"));

    Tour opened;
    QVERIFY(opened.load(link));
    // Images are found relative to the project file itself.
    QCOMPARE(opened.scene(0).imagePath(), image);
    opened.setTitle("After");
    QVERIFY(opened.save(link));

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(entries(dir->filePath("desk")), deskBefore);
    QCOMPARE(entries(dir->filePath("projects")), (QStringList{"images", "tour.vtp"}));
    Tour reread;
    QVERIFY(reread.load(real));
    QCOMPARE(reread.title(), QString("After"));
    QCOMPARE(reread.scene(0).imagePath(), image);
    // The stored path must be relative to the real file's folder. Taken from the link's folder it
    // would read ../projects/images/hall.jpg.
    QVERIFY(fileBytes(real).contains("imageFolder=images/hall.jpg"));
}

void TestProjectFileSafety::linksInACircleAreNotReplaced()
{
    const QString first = dir->filePath("a.vtp");
    const QString second = dir->filePath("b.vtp");
    QVERIFY(QFile::link(second, first));
    QVERIFY(QFile::link(first, second));
    Tour tour = tourWithImage(dir->filePath("hall.jpg"), "Circle");
    // Each link leads to the other, so there is no file at the end to write. The save has to
    // report failure and leave both links in place.
    QVERIFY(!tour.save(first));
    QVERIFY(QFileInfo(first).isSymLink());
    QVERIFY(QFileInfo(second).isSymLink());
    // Listed with System, or dangling links would not be.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"a.vtp", "b.vtp"}));
}

void TestProjectFileSafety::staleStagingFilesGo_data()
{
    QTest::addColumn<bool>("byOpening");
    QTest::newRow("next save") << false;
    QTest::newRow("next open") << true;
}

void TestProjectFileSafety::staleStagingFilesGo()
{
    QFETCH(bool, byOpening);
    const QString project = dir->filePath("tour.vtp");
    Tour tour = tourWithImage(dir->filePath("hall.jpg"), "Stale");
    QVERIFY(tour.save(project));

    const QString gone = QString::fromLatin1(GonePid);
    const QString running = QString::number(QCoreApplication::applicationPid());
    // A staging name is a dot, the project's name, a process id and six characters, with a
    // possible further suffix. Three of these carry the id of a process that cannot exist. The
    // fourth carries this process's id and counts as stale only through its age.
    const QStringList stale{".tour.vtp." + gone + ".aB3dE6", ".tour.vtp." + gone + ".aB3dE6.lock",
                            ".tour.vtp." + gone + ".aB3dE6.Zq9Xw1", ".tour.vtp." + running + ".oLd123"};
    // Not ours, or not stale: another project's, a running save's, the user's own.
    const QStringList kept{".other.vtp." + gone + ".aB3dE6", ".tour.vtp." + running + ".nEw123", ".tour.vtp.backup",
                           "tour.vtp.bak", ".tour.vtp." + gone + ".toolong7"};
    for (const QString &name : stale + kept)
        QVERIFY(writeFile(dir->filePath(name), "[General]\n"));
    // This process saved it a while ago, so it is no save running now.
    QVERIFY(setAge(dir->filePath(".tour.vtp." + running + ".oLd123"), 120));

    if (byOpening) {
        Tour opened;
        QVERIFY(opened.load(project));
        QCOMPARE(opened.title(), QString("Stale"));
    } else {
        tour.setTitle("Saved again");
        QVERIFY(tour.save(project));
    }
    // The files to be kept and the project itself are all that may remain. The list is sorted
    // again because the project's name was added at the end.
    QStringList expected = kept;
    expected << "tour.vtp";
    expected.sort();
    QCOMPARE(entries(dir->path()), expected);
}

void TestProjectFileSafety::killedSavesLeaveNothingBehind()
{
    const QString project = dir->filePath("tour.vtp");
    // Makes sure a complete project exists even if the first child is killed before it has saved
    // anything.
    QVERIFY(tourWithImage(dir->filePath("hall.jpg"), "Saved 0").save(project));
    for (int round = 0; round < 12; ++round) {
        QProcess saver;
        // Starts this same program again. The option sends it into the saving loop in main instead
        // of the tests.
        saver.start(QCoreApplication::applicationFilePath(), {"--save-forever", project});
        QVERIFY(saver.waitForStarted());
        // Waits between 30 and 149 milliseconds, so the rounds stop the child at different points
        // of a save.
        QTest::qWait(30 + QRandomGenerator::global()->bounded(120));
        saver.kill();
        // Besides waiting for the end, this collects the dead child. Until then its process id
        // would still exist, and its staging files could pass for those of a running save.
        QVERIFY(saver.waitForFinished());
    }
    // The first pass only opens the project, so opening alone has to clear what the killed saves
    // left. The second pass also saves, which must leave nothing new.
    for (bool byOpening : {true, false}) {
        Tour tour;
        QVERIFY(tour.load(project));
        // Whichever save was the last to finish, its title has this beginning. A project that was
        // cut short would fail to load or lack it.
        QVERIFY(tour.title().startsWith("Saved "));
        if (!byOpening) {
            tour.setTitle("Last");
            QVERIFY(tour.save(project));
        }
        QCOMPARE(entries(dir->path()), QStringList{"tour.vtp"});
    }
}

void TestProjectFileSafety::listValuesAreJoined_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("title");
    // The settings store splits an unquoted value at its commas, and the loader joins the parts
    // with a comma and a blank. That is why x,y in the next row comes back with a blank that the
    // file did not have.
    QTest::newRow("commas and blanks") << QByteArray("a, b, c") << "a, b, c";
    QTest::newRow("commas only") << QByteArray("x,y") << "x, y";
    // Inside quotes the comma does not split the value, so the text comes back as it was written.
    QTest::newRow("quoted") << QByteArray("\"a, b\"") << "a, b";
    QTest::newRow("plain") << QByteArray("Old Town") << "Old Town";
}

void TestProjectFileSafety::listValuesAreJoined()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, title);
    const QString project = dir->filePath("hand.vtp");
    // The same text goes into five fields of the tour, the scene and the node, so a field that is
    // read without joining the parts shows up.
    QVERIFY(writeFile(project,
                      "[General]\nnumScenes=1\ntitle=" + written + "\nauthor=" + written
                          + "\nscene_0_sceneName=" + written + "\nscene_0_numNodes=1\nscene_0_node_0_title=" + written
                          + "\nscene_0_node_0_description=" + written + "\n"));
    Tour tour;
    QVERIFY(tour.load(project));
    QCOMPARE(tour.title(), title);
    QCOMPARE(tour.author(), title);
    QCOMPARE(tour.scene(0).sceneName(), title);
    QCOMPARE(tour.scene(0).node(0).title(), title);
    QCOMPARE(tour.scene(0).node(0).description(), title);
}

void TestProjectFileSafety::saveKeepsPermissions_data()
{
    QTest::addColumn<int>("mode"); // of the project before the save; -1: none yet
    QTest::newRow("private") << 0600;
    QTest::newRow("group may read") << 0640;
    QTest::newRow("read-only for others") << 0644;
    QTest::newRow("new project") << -1;
}

// A save replaces the file by a new one: it must not widen or narrow who may read it.
void TestProjectFileSafety::saveKeepsPermissions()
{
    QFETCH(int, mode);
    const QString project = dir->filePath("tour.vtp");
    Tour tour = tourWithImage(dir->filePath("hall.jpg"), "First");
    // An existing project is saved once and given its mode, and the save after this block is the
    // one under test. With -1 that save creates the file.
    if (mode >= 0) {
        QVERIFY(tour.save(project));
        // Unlike the mode of a newly created file, one set by chmod is not reduced by the umask,
        // so the file has exactly the mode of the row.
        QVERIFY(::chmod(QFile::encodeName(project).constData(), mode_t(mode)) == 0);
        tour.setTitle("Second");
    }
    QVERIFY(tour.save(project));
    // The umask can be read only by setting it, so it is put to 0 and restored at once, before any
    // other file is created.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat status;
    QVERIFY(::stat(QFile::encodeName(project).constData(), &status) == 0);
    // The mask drops the file type bits and keeps the permissions. A new project gets the usual
    // mode for new files: with a umask of 022, 0666 becomes 0644.
    QCOMPARE(int(status.st_mode & 07777), mode >= 0 ? mode : int(0666 & ~mask));
    QCOMPARE(entries(dir->path()), QStringList{"tour.vtp"});
}

// Run with --save-forever PROJECT, the test program saves that project until it is
// killed, so the test can kill saves at any moment.
int main(int argc, char *argv[])
{
    // Must exist before the tests run, as they ask it for the program's path and wait on child
    // processes.
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--save-forever") {
        const QString project = QString::fromLocal8Bit(argv[2]);
        // Has no exit, so a child started this way never reaches the tests below and ends only
        // when it is killed.
        for (int i = 1;; ++i) {
            // The rising number gives each save a different content, and the title keeps the
            // beginning that the parent test looks for.
            Tour tour = tourWithImage(QFileInfo(project).absolutePath() + "/hall.jpg", "Saved " + QString::number(i));
            tour.save(project);
        }
    }
    TestProjectFileSafety test;
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_projectfilesafety.moc"
