#ifndef MAINWINDOWACCESS_H
#define MAINWINDOWACCESS_H

#include "ui/mainwindow.h"
#include "ui/nodes/nodeeditor.h"
#include "ui/work/scenebuildjob.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>
#include "ui/scenes/scenelistcontroller.h"

// Reaches the window's private state for checks that widgets cannot show.
class MainWindowTest
{
public:
    static const Tour &tour(MainWindow &w) { return w.tour; }
    static TourDocument &document(MainWindow &w) { return w.document; }
    // Changes the tour behind the window's back, as a test's setup does: a copy is
    // edited and handed over whole.
    template <typename Edit> static void editTour(MainWindow &w, Edit edit)
    {
        Tour edited = w.tour;
        edit(edited);
        w.document.replace(edited);
    }
    static QString currentSceneId(MainWindow &w) { return w.scenes->currentSceneId(); }
    static SceneListController &scenes(MainWindow &w) { return *w.scenes; }
    static QString currentNodeId(MainWindow &w) { return w.nodeEditor->currentNodeId(); }
    static NodeEditor &nodeEditor(MainWindow &w) { return *w.nodeEditor; }
    static ProgressDialog &progressDialog(MainWindow &w) { return w.progressDialog; }
    static QFileDialog::Options fileDialogOptions(MainWindow &w) { return w.fileDialogOptions; }
    // Makes the scene current in the lists without building its faces; an unknown id
    // leaves none current.
    static void setCurrentScene(MainWindow &w, const QString &id) { w.scenes->setCurrentScene(id); }
    // Lists the nodes of the scene the window shows and makes the node `id` current, as
    // picking it does.
    static void showNode(MainWindow &w, const QString &id)
    {
        w.nodeEditor->setScene(w.scenes->currentSceneId());
        w.nodeEditor->setCurrentNode(id);
    }
    // Shows the scene as the node editor's Go does, and waits until it is shown.
    static void changeScene(MainWindow &w, const QString &id)
    {
        w.changeScene(id);
        waitForWork(w);
    }
    static ResultCode doBuild(MainWindow &, const QString &path, SceneImage *image)
    {
        JobProgress silent;
        return runSceneBuild(image, path, {true, true, true, false}, silent, nullptr);
    }
    static void setBuildProgressOffset(MainWindow &w, int offset) { w.buildProgressOffset = offset; }
    static WebServer &webServer(MainWindow &w) { return w.webServer; }
    static QUndoStack &undoStack(MainWindow &w) { return w.undoStack; }
    static JobRunner &jobs(MainWindow &w) { return w.jobs; }
    static SceneBuildController &sceneBuilds(MainWindow &w) { return w.sceneBuilds; }
    static bool workRunning(MainWindow &w) { return w.jobs.isBusy(); }
    // Keeps a job of no work running until called with false, so that checks can be
    // made while the window is busy.
    static void setWorkRunning(MainWindow &w, bool running)
    {
        static std::atomic<bool> release{false};
        if (running) {
            release = false;
            w.jobs.start(QStringLiteral("Test"), 0,
                         [](DialogJobProgress &progress) {
                             while (!release.load() && !progress.cancelRequested())
                                 QThread::msleep(2);
                         },
                         nullptr);
            return;
        }
        release = true;
        waitForWork(w);
    }
    // Waits, serving events, until the job started last has ended and its result was
    // shown; false when it still runs after `timeout` milliseconds.
    static bool waitForWork(MainWindow &w, int timeout = 120000)
    {
        QElapsedTimer clock;
        clock.start();
        while (w.jobs.isBusy() && clock.elapsed() < timeout)
            QTest::qWait(5);
        // The result is shown once the runner is free; give its boxes their turn.
        QCoreApplication::processEvents();
        return !w.jobs.isBusy();
    }
};

#endif
