#ifndef MAINWINDOWACCESS_H
#define MAINWINDOWACCESS_H

#include "ui/mainwindow.h"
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
    static QString currentNodeId(MainWindow &w) { return w.currentNodeId; }
    static ProgressDialog &progressDialog(MainWindow &w) { return w.progressDialog; }
    static SceneImage &sceneImage(MainWindow &w) { return w.sceneImage; }
    static QFileDialog::Options fileDialogOptions(MainWindow &w) { return w.fileDialogOptions; }
    // Makes the scene current in the lists without building its faces; an unknown id
    // leaves none current.
    static void setCurrentScene(MainWindow &w, const QString &id) { w.scenes->setCurrentScene(id); }
    static void refreshNodes(MainWindow &w, const QString &id) { w.refreshNodes(id); }
    static void changeScene(MainWindow &w, const QString &id) { w.changeScene(id); }
    static ResultCode doBuild(MainWindow &w, const QString &path, SceneImage *image)
    {
        return w.DoBuild(path, image, 0, true, true, true, false);
    }
    static void setBuildProgressOffset(MainWindow &w, int offset) { w.buildProgressOffset = offset; }
    static WebServer &webServer(MainWindow &w) { return w.webServer; }
    static QUndoStack &undoStack(MainWindow &w) { return w.undoStack; }
    static bool workRunning(MainWindow &w) { return w.workRunning; }
    static void setWorkRunning(MainWindow &w, bool running) { w.workRunning = running; }
};

#endif
