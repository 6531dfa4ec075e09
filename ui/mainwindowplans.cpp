// The Floor Plan panel of the main window: docked on the right of the viewer, it
// follows the current scene and, like the central widgets, is closed to input while
// long work runs.
#include "ui/mainwindow.h"

#include "ui/floorplans/floorplanpanel.h"
#include "ui/scenes/scenelistcontroller.h"

void MainWindow::setUpFloorPlans()
{
    floorPlans = new FloorPlanPanel(document, undoStack, this);
    floorPlans->setFileDialog(settings, &fileDialogOptions);
    // The window keeps the size its form gives it; the dock takes its room from the viewer.
    const QSize formSize = size();
    addDockWidget(Qt::RightDockWidgetArea, floorPlans);
    resize(formSize);
    // Closed, it comes back from the window's own context menu (on the tool bar).
    connect(scenes, &SceneListController::currentSceneChanged, floorPlans, &FloorPlanPanel::setCurrentScene);
    connect(floorPlans, &FloorPlanPanel::sceneWanted, this, [this](const QString &sceneId) { changeScene(sceneId); });
    connect(&jobs, &JobRunner::busyChanged, floorPlans, [this](bool busy) { floorPlans->widget()->setEnabled(!busy); });
}
