#ifndef MAINWINDOWACCESS_H
#define MAINWINDOWACCESS_H

#include "ui/mainwindow.h"
#include "ui/nodes/nodeeditor.h"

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
    static QString currentSceneId(MainWindow &w) { return w.currentSceneId; }
    static QString currentNodeId(MainWindow &w) { return w.nodeEditor->currentNodeId(); }
    static NodeEditor &nodeEditor(MainWindow &w) { return *w.nodeEditor; }
    static ProgressDialog &progressDialog(MainWindow &w) { return w.progressDialog; }
    static SceneImage &sceneImage(MainWindow &w) { return w.sceneImage; }
    static QFileDialog::Options fileDialogOptions(MainWindow &w) { return w.fileDialogOptions; }
    static void refreshScenes(MainWindow &w, const QString &id) { w.refreshScenes(id); }
    // Lists the nodes of the scene the window shows and makes the node `id` current, as
    // picking it does.
    static void showNode(MainWindow &w, const QString &id)
    {
        w.nodeEditor->setScene(w.currentSceneId);
        w.nodeEditor->setCurrentNode(id);
    }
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
