// File > Import Web Tour through the real window: the tour is read, the new project
// written and opened; a bad tour is reported and leaves nothing behind.
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "shownwindow.h"
#include "ui/importprojectname.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// Drives the import action of a real main window with dialog answers queued in advance, then
// checks the tour in memory, the files on disk and the messages raised. Each test function builds
// a one-scene web tour in its own temporary folder with the two helpers here. Answers must be
// queued before the action is triggered, and the results are read only after the wait for the
// window's work. The project name cases need no window and ask for the suggested name directly.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A one-scene Pannellum page.
bool writeTour(const QString &folder, const QByteArray &config)
{
    QImage panorama(64, 32, QImage::Format_RGB32);
    panorama.fill(Qt::darkCyan);
    // QImage::save does not create folders, and it runs before writeFile, which would otherwise
    // make this one.
    QDir().mkpath(folder);
    // The configuration goes into the script call unchanged, so a caller can pass malformed text
    // as easily as valid JSON.
    return panorama.save(folder + "/pano.png")
        && writeFile(folder + "/index.html", "<script>pannellum.viewer('p', " + config + ");</script>");
}

} // namespace

class ImportMenuTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void importOpensTheNewProject();
    void badTourIsReported();
    void existingProjectIsReplacedOnlyWhenConfirmed();
    void projectNameFollowsTheTitle_data();
    void projectNameFollowsTheTitle();
};

void ImportMenuTest::importOpensTheNewProject()
{
    QTemporaryDir dir;
    QVERIFY(writeTour(dir.filePath("site"), R"({ "title": "Lighthouse", "panorama": "pano.png",
        "hotSpots": [ { "pitch": 3, "yaw": 40, "type": "info", "text": "Lamp" } ] })"));
    MainWindow *window = showMainWindow();
    // A step left from the tour that was open must not act on the imported one.
    QUndoStack &history = MainWindowTest::undoStack(*window);
    history.push(new QUndoCommand(QStringLiteral("Earlier Step")));
    history.setClean();
    // With a clean history and an unmodified document there is no unsaved work to ask about. A
    // question would be recorded in the watcher's messages, which must stay empty here.
    MainWindowTest::document(*window).setModified(false);
    ModalWatcher watcher;
    // Answers are used in order: first the page to read, then the project to write. The second has
    // no extension, yet the checks below expect lighthouse.vtp, so the import has to add it.
    watcher.fileAnswers << dir.filePath("site/index.html") << dir.filePath("lighthouse");
    window->findChild<QAction *>("action_Import_Web_Tour")->trigger();
    QVERIFY(MainWindowTest::waitForWork(*window));
    QVERIFY2(watcher.messages.isEmpty(), qPrintable(watcher.messages.join('\n')));

    const Tour &tour = MainWindowTest::tour(*window);
    QCOMPARE(tour.title(), QStringLiteral("Lighthouse"));
    QCOMPARE(tour.sceneCount(), 1);
    QCOMPARE(tour.scene(0).nodeCount(), 1);
    QCOMPARE(tour.scene(0).node(0).title(), QStringLiteral("Lamp"));
    QVERIFY(!tour.isModified());
    // A clean history is not enough: the earlier step must be gone, or undo could apply it to the
    // imported tour.
    QCOMPARE(history.count(), 0);
    QVERIFY(!window->findChild<QAction *>("action_Undo")->isEnabled());
    QVERIFY(QFile::exists(dir.filePath("lighthouse.vtp")));
    QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora")
                 .value("lastfilename")
                 .toString(),
             dir.filePath("lighthouse.vtp"));
    // The scene uses an image in a folder named after the project and beside it, not
    // site/pano.png, so the project does not depend on the web tour's folder.
    QCOMPARE(tour.scene(0).imagePath(), dir.filePath("lighthouse-panoramas/01-scene.png"));
    delete window;
}

void ImportMenuTest::badTourIsReported()
{
    QTemporaryDir dir;
    // The brace is closed by a square bracket, so the page is found but its configuration cannot
    // be parsed.
    QVERIFY(writeTour(dir.filePath("site"), "{ title: 'unfinished' ]"));
    // The target folder starts empty and apart from the site, so anything found in it afterwards
    // came from the import.
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    MainWindow *window = showMainWindow();
    ModalWatcher watcher;
    watcher.fileAnswers << dir.filePath("site/index.html") << dir.filePath("out/broken.vtp");
    window->findChild<QAction *>("action_Import_Web_Tour")->trigger();
    QVERIFY(MainWindowTest::waitForWork(*window));
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(
        watcher.messages.first().startsWith("Error Importing Tour|\"index.html\": the configuration cannot be read"),
        qPrintable(watcher.messages.first()));
    // Hidden entries are listed too, so a leftover temporary file with a leading dot also fails
    // the test.
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 0);
    delete window;
}

void ImportMenuTest::existingProjectIsReplacedOnlyWhenConfirmed()
{
    QTemporaryDir dir;
    QVERIFY(writeTour(dir.filePath("site"), R"({ "title": "Lighthouse", "panorama": "pano.png" })"));
    QVERIFY(writeFile(dir.filePath("lighthouse.vtp"), "mine"));
    MainWindow *window = showMainWindow();

    // Declined: nothing is touched and nothing is opened.
    {
        // Each round has its own watcher, so messages and unused answers from one cannot reach the
        // next.
        ModalWatcher watcher;
        watcher.fileAnswers << dir.filePath("site/index.html") << dir.filePath("lighthouse");
        watcher.questionAnswers << QMessageBox::No;
        window->findChild<QAction *>("action_Import_Web_Tour")->trigger();
        QVERIFY(MainWindowTest::waitForWork(*window));
        QCOMPARE(watcher.messages.size(), 1);
        QVERIFY2(watcher.messages.first().startsWith("Import Web Tour|" + dir.filePath("lighthouse.vtp")),
                 qPrintable(watcher.messages.first()));
        QFile kept(dir.filePath("lighthouse.vtp"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("mine"));
        QVERIFY(!QFileInfo::exists(dir.filePath("lighthouse-panoramas")));
        QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 0);
    }
    // Confirmed: replaced and opened.
    {
        ModalWatcher watcher;
        watcher.fileAnswers << dir.filePath("site/index.html") << dir.filePath("lighthouse");
        watcher.questionAnswers << QMessageBox::Yes;
        window->findChild<QAction *>("action_Import_Web_Tour")->trigger();
        QVERIFY(MainWindowTest::waitForWork(*window));
        // The single message is the question about replacing the file; an error during the import
        // would make it two.
        QCOMPARE(watcher.messages.size(), 1);
        QCOMPARE(MainWindowTest::tour(*window).title(), QStringLiteral("Lighthouse"));
        QVERIFY(QFileInfo::exists(dir.filePath("lighthouse-panoramas/01-scene.png")));
    }
    delete window;
}

void ImportMenuTest::projectNameFollowsTheTitle_data()
{
    QTest::addColumn<QByteArray>("title"); // as written in the configuration; empty: none
    QTest::addColumn<QString>("name");
    QTest::newRow("title") << QByteArray("\"Lighthouse\"") << "Lighthouse.vtp";
    // Each run of forbidden characters and spaces ends up as one space, and none is left at the
    // end: ": " and "? <" and "/" each give one space, while the final ">" gives nothing.
    QTest::newRow("characters a file name cannot hold")
        << QByteArray("\"Light: House? <1/2>\"") << "Light House 1 2.vtp";
    QTest::newRow("no title: the folder") << QByteArray() << "site.vtp";
    QTest::newRow("only dots and slashes: the folder") << QByteArray("\"../..\"") << "site.vtp";
}

void ImportMenuTest::projectNameFollowsTheTitle()
{
    QFETCH(QByteArray, title);
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Without a title the key is left out altogether, which is a different case from a title that
    // is present but unusable.
    const QByteArray config = title.isEmpty() ? QByteArray(R"({ "panorama": "pano.png" })")
                                              : R"({ "title": )" + title + R"(, "panorama": "pano.png" })";
    QVERIFY(writeTour(dir.filePath("site"), config));
    // The suggestion lies beside the tour's folder, not inside it: site/index.html titled
    // Lighthouse gives Lighthouse.vtp next to site.
    QCOMPARE(suggestedProjectFile(dir.filePath("site/index.html")), dir.filePath(name));
}

QTEST_MAIN(ImportMenuTest)
#include "tst_importmenu.moc"
