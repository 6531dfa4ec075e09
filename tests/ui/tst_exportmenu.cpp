// Tour > Export Marzipano / Export Panellum through the real window: the folder
// dialog, validation boxes, the progress dialog, Cancel and the final error box.
#include "exportfixture.h"
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "processing/files/wholefile.h"
#include "shownwindow.h"

#include "ui/settingskeys.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

// Stands in for the system browser: records the pages it is asked to open.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by name, so it has to stay a slot taking one QUrl, and its name
    // must match the string given to setUrlHandler in openInBrowser.
    void openUrl(const QUrl &url) { opened << url; }
};

class ExportMenuTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exports_data();
    void exports();
    void validationBoxNamesTheScene();
    void cancelledFolderDialog();
    void openProjectIsNeverWrittenOver();
    void failureHidesProgressFirst();
    void linkToMissingSceneWarnsAfterExport();
    void cancelDuringTiles();
    void busyWindowIgnoresTheCommand();
    void sceneTilesThroughTheWindow();
    void openInBrowser_data();
    void openInBrowser();

private:
    // An export runs as a job: the command returns at once, the result comes later.
    void trigger(const char *action)
    {
        // Whatever dialogs the command will raise must have their answers queued in the watcher
        // before this call, since the call returns only once the work is over. A failed wait
        // leaves just this helper: the failure is recorded, but the calling test runs on.
        window->findChild<QAction *>(action)->trigger();
        QVERIFY(MainWindowTest::waitForWork(*window));
    }
    ProgressDialog &progress() { return MainWindowTest::progressDialog(*window); }
    const Tour &tour() { return MainWindowTest::tour(*window); }
    void addScenes(int faceSize);
    // Reads the setting back through its own QSettings object. Scope, organisation and application
    // must equal those used in init(), or the tests would look at a different store from the one
    // seeded there.
    QString lastOutputFolder() const
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
        return settings.value(SettingsKeys::lastOutputFolder).toString();
    }

    QTemporaryDir *dir = nullptr;
    MainWindow *window = nullptr;
    ModalWatcher *watcher = nullptr;
};

void ExportMenuTest::initTestCase()
{
    // Comes before any window is made, so that standard locations looked up from then on are the
    // test ones and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void ExportMenuTest::init()
{
    dir = new QTemporaryDir;
    window = showMainWindow();
    watcher = new ModalWatcher;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
    // A marker that no export could have chosen. Tests that expect a refused or cancelled export
    // to leave the setting alone compare with it, and it also wipes what the previous test stored.
    settings.setValue(SettingsKeys::lastOutputFolder, "/nowhere/before");
}

void ExportMenuTest::cleanup()
{
    // Runs after a failed test too. The window goes before the temporary folder, because deleting
    // the QTemporaryDir removes the files the window's tour refers to.
    delete watcher;
    watcher = nullptr;
    delete window;
    window = nullptr;
    delete dir;
    dir = nullptr;
}

// Gives the tour two scenes in a fixed order: scene 0 is "Living Room", scene 1 is "Hall". Other
// tests rely on this when they edit scene(1) or look for one folder but not the other.
void ExportMenuTest::addScenes(int faceSize)
{
    const QString first = dir->filePath("images/living.jpg");
    const QString second = dir->filePath("images/hall.jpg");
    QVERIFY(ExportFixture::writeFaces(first, faceSize, 0));
    QVERIFY(ExportFixture::writeFaces(second, faceSize, 1));
    MainWindowTest::editTour(*window, [&](Tour &t) { t.scenes().append(ExportFixture::scene("Living Room", first)); });
    MainWindowTest::editTour(*window, [&](Tour &t) { t.scenes().append(ExportFixture::scene("Hall", second)); });
    MainWindowTest::editTour(*window, [&](Tour &t) { t.setTitle("Tour"); });
    // Has to follow the appends, because it reads the id of scene 0.
    MainWindowTest::editTour(*window, [&](Tour &t) { t.setStartingScene(t.scene(0).id(), 0, 0); });
}

void ExportMenuTest::exports_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("progressTitle");
    QTest::addColumn<QStringList>("files");
    // Scene folders are named without the space, so "Living Room" is expected under LivingRoom.
    // The row lists a sample of files from each kind of output, not the full set.
    QTest::newRow("marzipano")
        << "action_ExportMarzipano"
        << "Select Marzipano Output Folder"
        << "Exporing Marzioano"
        << QStringList{"mtour.html",      "mtour.js", "marzipano.js", "vticons/wlink000.png", "LivingRoom/1/f/0/0.jpg",
                       "Hall/preview.jpg"};
    QTest::newRow("pannellum") << "action_ExportPanellum"
                               << "Select Panellum Output Folder"
                               << "Exporing Panellum"
                               << QStringList{"ptour.html", "ptour.js", "pannellum.js", "LivingRoom/1/b/0/0.jpg"};
}

void ExportMenuTest::exports()
{
    QFETCH(QString, action);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, progressTitle);
    QFETCH(QStringList, files);
    addScenes(256);
    const QString output = dir->filePath("site");
    QVERIFY(QDir().mkpath(output));
    watcher->fileAnswers << output;

    trigger(qPrintable(action));
    // Each box is recorded as "title|text". Comparing the whole list also proves that no other
    // box, such as a warning, came up on the way.
    QCOMPARE(watcher->messages, QStringList{"Tour Exported|Tour exported to " + output});
    QCOMPARE(watcher->fileDialogTitles, QStringList{dialogTitle});
    for (const QString &file : files)
        QVERIFY2(QFile::exists(output + "/" + file), qPrintable(file));
    QCOMPARE(progress().windowTitle(), progressTitle);
    // The dialog is only hidden after a run, not destroyed, so its title and range can still be
    // read here.
    QCOMPARE(progress().findChild<QProgressBar *>("progressBar")->maximum(), 400);
    QVERIFY(!progress().isVisible());
    QCOMPARE(lastOutputFolder(), output);
    QVERIFY(!MainWindowTest::workRunning(*window));
}

void ExportMenuTest::validationBoxNamesTheScene()
{
    addScenes(256);
    // As typed, "Living/Room" and "Living Room" differ, yet they must count as duplicates, and the
    // box is expected to show the name with a space.
    MainWindowTest::editTour(*window, [&](Tour &t) { t.scene(1).setSceneName("Living/Room"); });
    watcher->fileAnswers << dir->path();
    trigger("action_ExportMarzipano");
    QCOMPARE(watcher->messages, QStringList{"Error|The follwing scene name exists multiple times: Living Room"});
    QVERIFY(!QFile::exists(dir->filePath("LivingRoom")));
    QCOMPARE(lastOutputFolder(), QString("/nowhere/before"));

    // The watcher keeps adding to its list, so the first box is dropped before the second half
    // compares again.
    watcher->messages.clear();
    // As a folder name, ".." would lead out of the chosen output folder into its parent.
    MainWindowTest::editTour(*window, [&](Tour &t) { t.scene(1).setSceneName(".."); });
    watcher->fileAnswers << dir->path();
    trigger("action_ExportPanellum");
    QCOMPARE(watcher->messages,
             QStringList{"Error|The following scene name does not give a folder name of its own: .."});
    QVERIFY(!QFile::exists(dir->filePath("ptour.js")));
    // Tiles go to scene/level/face, as in LivingRoom/1/b/0/0.jpg. If the scene's part came out
    // empty, the level folder "1" would land directly in the output folder.
    QVERIFY(!QFile::exists(dir->filePath("1")));
}

void ExportMenuTest::cancelledFolderDialog()
{
    addScenes(256);
    // A null string is what QFileDialog gives back when the user cancels.
    watcher->fileAnswers << QString();
    trigger("action_ExportPanellum");
    // Changing one's mind is no error: nothing is said and nothing is written.
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    // Shows that the command got as far as asking; without this, a command that did nothing would
    // pass too.
    QVERIFY(watcher->fileDialogTitles.contains("Select Panellum Output Folder"));
    QVERIFY(!progress().isVisible());
    QCOMPARE(lastOutputFolder(), QString("/nowhere/before"));
}

// The project the window has open, saved where the export would write its
// configuration: the export is refused before it writes anything.
void ExportMenuTest::openProjectIsNeverWrittenOver()
{
    addScenes(256);
    const QString site = dir->filePath("site");
    QVERIFY(QDir().mkpath(site));
    // The same name the Marzipano export gives its configuration, so project and export meet in
    // one file.
    const QString project = site + "/mtour.js";
    watcher->fileAnswers << project;
    trigger("action_Save_Project_As");
    QTRY_VERIFY(QFile::exists(project));
    const QByteArray saved = ExportFixture::readFile(project);

    watcher->fileAnswers << site;
    trigger("action_ExportMarzipano");
    // The box is expected to show the resolved path, which differs from the one typed if the
    // temporary folder is reached through a symbolic link.
    QCOMPARE(watcher->messages,
             QStringList{"Error|The export would write " + QFileInfo(site).canonicalFilePath()
                         + "/mtour.js, which is the project file"});
    QCOMPARE(ExportFixture::readFile(project), saved);
    QVERIFY(!QFile::exists(site + "/LivingRoom"));
}

void ExportMenuTest::failureHidesProgressFirst()
{
    addScenes(256);
    // A folder takes the place of the configuration file, so that file cannot be written. The
    // child folder keeps it from being empty, so a plain rmdir could not clear it away either.
    QDir().mkpath(dir->filePath("site/mtour.js/blocked"));
    watcher->fileAnswers << dir->filePath("site");
    bool progressShownWithBox = false;
    // Both windows are gone by the time trigger() returns, so the overlap has to be looked for
    // while the box is up. The flag is only ever set, so a single sighting is enough to fail the
    // test.
    watcher->onTick = [&]() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(w) && w->isVisible() && progress().isVisible())
                progressShownWithBox = true;
    };
    trigger("action_ExportMarzipano");
    QCOMPARE(watcher->messages, QStringList{"Error Exporting Tour: |Unable to Write to Output File"});
    QVERIFY(!progressShownWithBox);
    // Validation had passed: the folder is remembered even though the run failed.
    QCOMPARE(lastOutputFolder(), dir->filePath("site"));
}

void ExportMenuTest::linkToMissingSceneWarnsAfterExport()
{
    addScenes(256);
    Node door = ExportFixture::node(ExportFixture::nodeTypeNamed("wlink000"), 0, 0, "Door");
    // An id that belongs to neither scene, which makes the link dangle. The link sits in scene 1,
    // hence "Hall" in the expected warning.
    door.setDestId("0123456789abcdef0123456789abcdef");
    MainWindowTest::editTour(*window, [&](Tour &t) { t.scene(1).nodes().append(door); });
    QVERIFY(QDir().mkpath(dir->filePath("site")));
    watcher->fileAnswers << dir->filePath("site");
    trigger("action_ExportPanellum");
    // The tour is exported all the same; the box comes after it.
    QCOMPARE(watcher->messages,
             (QStringList{"Export Warnings|The link \"Door\" in scene Hall leads to a scene that no longer exists",
                          "Tour Exported|Tour exported to " + dir->filePath("site")}));
    QVERIFY(QFile::exists(dir->filePath("site/ptour.html")));
}

void ExportMenuTest::cancelDuringTiles()
{
    // Large enough faces that the cutting is seen under way.
    addScenes(2048);
    watcher->fileAnswers << dir->path();
    auto *bar = progress().findChild<QProgressBar *>("progressBar");
    auto *cancel = progress().findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel);
    // Cancel is pressed from inside the progress update, so it falls in the middle of the run
    // whatever the machine's speed. Only values 51 to 99 count, early enough that the second
    // scene's folder must not exist afterwards. If no such value came, the export would finish and
    // the message check would fail.
    QMetaObject::Connection pressCancel = connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value > 50 && value < 100 && progress().isVisible())
            cancel->click();
    });
    trigger("action_ExportPanellum");
    // The lambda refers to locals of this test, while the bar lives on until the window is
    // deleted.
    disconnect(pressCancel);
    QCOMPARE(watcher->messages, QStringList{"Error Exporting Tour: |Operation Cancelled"});
    QVERIFY(!QFile::exists(dir->filePath("Hall")));
    QVERIFY(!QFile::exists(dir->filePath("ptour.js")));
    QVERIFY(!progress().isVisible());
    // What the run finished is whole: no temporary file is left, and every picture reads.
    QDirIterator it(dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int pictures = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY2(!it.fileName().startsWith(WholeFile::temporaryPrefix()), qPrintable(path));
        if (path.endsWith(".jpg") || path.endsWith(".png")) {
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            ++pictures;
        }
    }
    QVERIFY(pictures > 0);
}

void ExportMenuTest::busyWindowIgnoresTheCommand()
{
    addScenes(256);
    // Queued although no dialog should open: if one did, it would be answered and the export would
    // leave traces for the checks below.
    watcher->fileAnswers << dir->path();
    MainWindowTest::setWorkRunning(*window, true);
    // Disabled while other work runs: neither the action nor the slot starts anything.
    QVERIFY(!window->findChild<QAction *>("action_ExportMarzipano")->isEnabled());
    QVERIFY(!window->findChild<QAction *>("action_ExportPanellum")->isEnabled());
    window->findChild<QAction *>("action_ExportMarzipano")->trigger();
    // QAction::trigger() does nothing on a disabled action, so the slot is also called directly to
    // test its own guard.
    QMetaObject::invokeMethod(window, "on_action_ExportPanellum_triggered");
    MainWindowTest::setWorkRunning(*window, false);
    QCOMPARE(watcher->fileDialogTitles, QStringList());
    QCOMPARE(watcher->messages, QStringList());
    QVERIFY(!QFile::exists(dir->filePath("LivingRoom")));
}

void ExportMenuTest::sceneTilesThroughTheWindow()
{
    addScenes(1024);
    const QString output = dir->filePath("out");
    QVERIFY(QDir().mkpath(output));
    watcher->fileAnswers << output;
    trigger("action_ExportMarzipano");
    QCOMPARE(watcher->messages, QStringList{"Tour Exported|Tour exported to " + output});

    // The tile step's level count and face size, as the configuration carries them.
    const QByteArray prefix("var APP_DATA = ");
    const QByteArray text = ExportFixture::readFile(output + "/mtour.js");
    QVERIFY(text.startsWith(prefix));
    // Everything after the prefix must be one JSON document. With anything else behind it, such as
    // a semicolon, parsing would fail, the object would be empty and levels would come out as 0 -
    // 1 = -1.
    const QJsonObject config = QJsonDocument::fromJson(text.mid(prefix.size())).object();
    const QJsonObject scene = config["scenes"].toArray()[0].toObject();
    const int levels = scene["levels"].toArray().size() - 1; // level 1 is listed twice
    const int faceSize = scene["faceSize"].toInt();
    QCOMPARE(levels, 3);
    QCOMPARE(faceSize, 1024);
    // Row and tile count from 0, so this is the fourth tile of the fourth row on the deepest
    // level.
    QVERIFY(QFile::exists(output + "/LivingRoom/3/u/3/3.jpg"));
    QCOMPARE(progress().findChild<QProgressBar *>("progressBar")->value() % 100, 0);
}

void ExportMenuTest::openInBrowser_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("page"); // "" when no browser is opened
    QTest::newRow("marzipano, open") << "action_ExportMarzipano" << int(QMessageBox::Open)
                                     << "http://localhost:8765/mtour.html";
    QTest::newRow("pannellum, open") << "action_ExportPanellum" << int(QMessageBox::Open)
                                     << "http://localhost:8765/ptour.html";
    QTest::newRow("close") << "action_ExportMarzipano" << int(QMessageBox::Close) << "";
}

void ExportMenuTest::openInBrowser()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(QString, page);
    // A stand-in server: it only has to keep running where it was started.
    const QString server = dir->filePath("server.sh");
    {
        // The inner block closes the file before it is run, so that its buffered text is on disk
        // and it is no longer open for writing.
        QFile script(server);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writes its working folder to the file named by the first argument. With exec, sleep
        // takes over the shell's process, so stopping the started process leaves no child behind.
        script.write("#!/bin/sh\npwd > \"$1\"\nexec sleep 30\n");
    }
    QVERIFY(QFile::setPermissions(server, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    WebServer &runner = MainWindowTest::webServer(*window);
    const QString ranIn = dir->filePath("ran-in.txt");
    runner.setCommand(server + " " + ranIn + " localhost:8765");
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler("http", &browser, "openUrl");

    addScenes(256);
    const QString output = dir->filePath("site");
    QVERIFY(QDir().mkpath(output));
    watcher->fileAnswers << output;
    watcher->questionAnswers << QMessageBox::StandardButton(answer);
    trigger(qPrintable(action));
    // The handler points at a local object, so it is removed before the checks below, which can
    // return early.
    QDesktopServices::unsetUrlHandler("http");

    QCOMPARE(watcher->messages, QStringList{"Tour Exported|Tour exported to " + output});
    if (page.isEmpty()) {
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(!runner.isRunning());
        QVERIFY(!runner.isVisible());
        return;
    }
    QCOMPARE(browser.opened, QList<QUrl>{QUrl(page)});
    QCOMPARE(runner.folder(), output);
    QVERIFY(runner.isRunning());
    QVERIFY(runner.isVisible());
    // The script runs in a process of its own. The shell creates the file empty before pwd fills
    // it, so waiting for it merely to exist would be too early.
    QTRY_VERIFY(QFileInfo(ranIn).size() > 0);
    QFile where(ranIn);
    QVERIFY(where.open(QIODevice::ReadOnly));
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(where.readAll().trimmed())).canonicalFilePath(),
             QFileInfo(output).canonicalFilePath());
    // Clearing the folder is expected to stop the server, which would otherwise sleep on in a
    // folder about to be removed.
    runner.setFolder(QString());
    QVERIFY(!runner.isRunning());
}

QTEST_MAIN(ExportMenuTest)
#include "tst_exportmenu.moc"
