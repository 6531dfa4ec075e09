// Long work runs on a worker thread: the window stays served while it runs, its
// commands are disabled by state and come back afterwards, and a cancelled import
// leaves neither a scene nor face files behind.

#include "reportwatch.h"
#include "windowundertest.h"

#include "processing/faces/facefolder.h"
#include "ui/work/jobrunner.h"
#include "ui/work/scenebuildcontroller.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace {

void pressCancel(ProgressDialog &progress)
{
    progress.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
}

// Every file in the image's face folders, wherever they are.
QStringList faceFiles(const QString &imagePath)
{
    QStringList files;
    for (const QString &folder : FaceFolder::places(imagePath)) {
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            files << folder + "/" + name;
    }
    return files;
}

} // namespace

class JobWorkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void workRunsOffTheGuiThread();
    void commandsDisabledWhileBusy_data();
    void commandsDisabledWhileBusy();
    void cancelledImportLeavesNothing_data();
    void cancelledImportLeavesNothing();
    void sceneBuildHandsOverFaces();

private:
    QScopedPointer<WindowUnderTest> w;
};

void JobWorkTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
}

void JobWorkTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
}

void JobWorkTest::cleanup()
{
    w.reset();
}

// The job runs on a thread of its own while the GUI thread keeps serving its timers;
// its end is told on the GUI thread.
void JobWorkTest::workRunsOffTheGuiThread()
{
    JobRunner &jobs = MainWindowTest::jobs(w->main());
    QThread *gui = QThread::currentThread();
    std::atomic<QThread *> workThread{nullptr};
    std::atomic<bool> release{false};
    QThread *doneThread = nullptr;
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        // The worker waits for the GUI thread to have served some timer ticks.
        if (++ticks == 5)
            release = true;
    });
    timer.start(1);
    QSignalSpy busy(&jobs, &JobRunner::busyChanged);
    QVERIFY(jobs.start("Work", 100,
                       [&](DialogJobProgress &progress) {
                           workThread = QThread::currentThread();
                           progress.setText1("Half way");
                           progress.setProgress(50);
                           while (!release.load())
                               QThread::msleep(1);
                       },
                       [&] { doneThread = QThread::currentThread(); }));
    QVERIFY(jobs.isBusy());
    // A second job waits for the first: none is started.
    QVERIFY(!jobs.start("Other", 0, [](DialogJobProgress &) {}, nullptr));
    QVERIFY(MainWindowTest::waitForWork(w->main()));
    QVERIFY(ticks >= 5);
    QVERIFY(workThread.load() != nullptr);
    QVERIFY(workThread.load() != gui);
    QCOMPARE(doneThread, gui);
    QCOMPARE(busy.count(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    // The reports reached the dialog, in the order made.
    QCOMPARE(w->progress().findChild<QLabel *>("text1")->text(), QString("Half way"));
    QCOMPARE(w->progress().findChild<QProgressBar *>("progressBar")->value(), 50);
    QVERIFY(!w->progress().isVisible());
}

void JobWorkTest::commandsDisabledWhileBusy_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"action_New_Project", "action_Open_Project", "action_Import_Web_Tour",
                             "action_Save_Project", "action_Save_Project_As", "actionE_xit", "action_Properties",
                             "action_ExportMarzipano", "action_ExportPanellum", "action_Add_Scene",
                             "action_Build_Hi_Res_Scenes", "action_Add_Node"})
        QTest::newRow(name) << QString(name);
}

// What may not run during a job is disabled while one runs and enabled again after;
// what was disabled before stays so.
void JobWorkTest::commandsDisabledWhileBusy()
{
    QFETCH(QString, name);
    MainWindow &main = w->main();
    auto *action = main.findChild<QAction *>(name);
    QVERIFY(action);
    const bool before = action->isEnabled();
    auto *deleteScene = main.findChild<QAction *>("action_Delete_Scene");
    QVERIFY(!deleteScene->isEnabled());
    auto *central = main.findChild<QWidget *>("centralWidget");
    auto *addButton = main.findChild<QPushButton *>("addscene_pushButton");
    QVERIFY(addButton->isEnabled());

    MainWindowTest::setWorkRunning(main, true);
    QVERIFY(MainWindowTest::workRunning(main));
    QVERIFY(!action->isEnabled());
    QVERIFY(!central->isEnabled());
    QVERIFY(!addButton->isEnabled());
    // Harmless commands stay.
    QVERIFY(main.findChild<QAction *>("action_About")->isEnabled());
    QVERIFY(main.findChild<QAction *>("action_Web_Server")->isEnabled());
    MainWindowTest::setWorkRunning(main, false);

    QVERIFY(!MainWindowTest::workRunning(main));
    QCOMPARE(action->isEnabled(), before);
    QVERIFY(central->isEnabled());
    QVERIFY(addButton->isEnabled());
    QVERIFY(!deleteScene->isEnabled());
}

void JobWorkTest::cancelledImportLeavesNothing_data()
{
    QTest::addColumn<QString>("when");
    // While the faces are cut, and as soon as the dialog shows (while the image decodes).
    QTest::newRow("building faces") << "Building Face";
    QTest::newRow("at once") << "";
}

// The import is the scene's first build; cancelled, it adds no scene and leaves no
// face file of the image anywhere, while the scene shown before stays shown.
void JobWorkTest::cancelledImportLeavesNothing()
{
    QFETCH(QString, when);
    const QString shownId = w->importScene("shown.jpg");
    QVERIFY(!shownId.isEmpty());
    // Large enough that the build, on a thread of its own, is still cutting faces
    // when the poll below looks: a small one can finish between two looks.
    const QString big = makePanorama(w->folderPath(), "big.png", 4096, 2048);
    QVERIFY(faceFiles(big).isEmpty());

    ProgressDialog &progress = w->progress();
    bool pressed = false;
    // Looked at as each report reaches the dialog, not on a timer: the build, on a
    // thread of its own, can cut all six faces between two polls.
    ReportWatch watch(progress, [&] {
        auto *text2 = progress.findChild<QLabel *>("text2");
        if (!pressed && progress.isVisible() && text2->text().startsWith(when)) {
            pressed = true;
            pressCancel(progress);
        }
    });
    w->importImage(big);
    QVERIFY(MainWindowTest::waitForWork(w->main()));
    QVERIFY(pressed);
    QCOMPARE(w->dialogs().messages, QStringList{"Error Changing Scene|Operation Cancelled"});
    QCOMPARE(w->tour().sceneCount(), 1);
    QCOMPARE(w->currentSceneId(), shownId);
    QVERIFY2(faceFiles(big).isEmpty(), qPrintable(faceFiles(big).join('\n')));
    QVERIFY(!QFileInfo::exists(w->folderPath() + "/big"));
    // The undo history holds no step of the cancelled add.
    QVERIFY(!MainWindowTest::undoStack(w->main()).canRedo());
    QCOMPARE(MainWindowTest::undoStack(w->main()).count(), 1);
}

// The asynchronous API others call: the faces come with the finished signal, on the
// GUI thread, and a second start while one runs is refused.
void JobWorkTest::sceneBuildHandsOverFaces()
{
    const QString path = makePanorama(w->folderPath(), "hall.png", 64, 32);
    SceneBuildController &builds = MainWindowTest::sceneBuilds(w->main());
    QSignalSpy finished(&builds, &SceneBuildController::finished);
    SceneBuildResult result;
    connect(&builds, &SceneBuildController::finished, this, [&](const SceneBuildResult &r) { result = r; });
    QVERIFY(builds.start("scene-1", path, SceneBuildController::ShowPreview, "hall"));
    QVERIFY(!builds.start("scene-2", path, SceneBuildController::ShowPreview, "hall"));
    QVERIFY(finished.wait(60000) || finished.count() == 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(result.sceneId, QString("scene-1"));
    QCOMPARE(result.result, Success);
    QCOMPARE(result.faces.size(), 6);
    for (const QImage &face : result.faces) {
        QVERIFY(!face.isNull());
        QCOMPARE(face.size(), result.faces.first().size());
        QCOMPARE(face.width(), face.height());
    }
    QVERIFY(!result.fullSize);
    // Nothing changed in the window: the caller decides what to show.
    QCOMPARE(w->tour().sceneCount(), 0);
}

QTEST_MAIN(JobWorkTest)
#include "tst_jobwork.moc"
