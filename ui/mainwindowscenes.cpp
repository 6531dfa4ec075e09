// The scene side of the main window: the scene controller wired to the form, and the
// one place where a scene's faces are built and shown.
#include "ui/mainwindow.h"

#include "ui/scenes/scenelistcontroller.h"
#include "ui/workscope.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include "ui/logging.h"

void MainWindow::connectScenes()
{
    SceneWidgets widgets;
    widgets.list = ui->scenes_listWidget;
    widgets.title = ui->sceneTitle_lineEdit;
    widgets.details = ui->scenedetails_groupBox;
    widgets.deleteAction = ui->action_Delete_Scene;
    widgets.deleteButton = ui->deletescene_pushButton;
    widgets.destinations = ui->nodedestination_comboBox;
    widgets.display = ui->display;
    widgets.statusBar = statusBar();
    scenes = new SceneListController(document, undoStack, widgets, workRunning, this);
    scenes->setFileDialog(this, settings, &fileDialogOptions);
    scenes->setShowFaces([this](const QString &id) { return showSceneFaces(id); });
    connect(scenes, &SceneListController::currentSceneChanged, this, &MainWindow::followCurrentScene);
    // A scene shown again (Go to a link into the scene on display) starts with no node picked.
    connect(scenes, &SceneListController::sceneShown, this, [this] { refreshNodes(QString()); });

    connect(ui->addscene_pushButton, &QPushButton::clicked, scenes, &SceneListController::addScene);
    connect(ui->action_Add_Scene, &QAction::triggered, scenes, &SceneListController::addScene);
    connect(ui->deletescene_pushButton, &QPushButton::clicked, scenes, &SceneListController::deleteScene);
    connect(ui->action_Delete_Scene, &QAction::triggered, scenes, &SceneListController::deleteScene);
    connect(ui->sceneTitle_lineEdit, &QLineEdit::editingFinished, scenes, &SceneListController::renameFromTitle);
    connect(ui->setNorth_pushButton, &QPushButton::clicked, scenes, &SceneListController::setNorth);
    connect(ui->turnAround_pushButton, &QPushButton::clicked, scenes, &SceneListController::turnAround);
}

// The node editor works in the current scene; until it follows the scene controller
// itself, the window tells it.
void MainWindow::followCurrentScene(const QString &sceneId)
{
    currentSceneId = sceneId;
    refreshNodes(QString());
}

bool MainWindow::changeScene(const QString &id)
{
    return scenes->showScene(id);
}

// Builds the scene's faces under the progress dialog and hands them to the viewer.
// False, after telling the user why, when they could not be built: the viewer then
// keeps what it showed.
bool MainWindow::showSceneFaces(const QString &id)
{
    // The build owns sceneImage and its face folder from start to end; a second
    // change started from the events it pumps would swap both under it.
    if (workRunning)
        return false;
    const WorkScope busy(workRunning);
    qCDebug(lcUi) << "showSceneFaces(" << id << ")";
    const Scene &scene = tour.sceneById(id);
    if (!scene.isValid())
        return false;
    const QString imagePath = scene.imagePath();
    const QString sceneName = scene.sceneName();
    // Full-size faces are shown when they are there; a scene without them (one just
    // imported, say) shows its preview, and the status bar says so.
    const bool hiResAsked = ui->action_Load_Hi_Res_If_Avail->isChecked();
    bool hiRes = hiResAsked && sceneImage.hasFullFaces(imagePath);

    progressDialog.setTitle(tr("Changing Scene"));
    progressDialog.setText1(tr("Loading Scene: ") + sceneName);
    progressDialog.setMaximum(100);
    progressDialog.showDialog();

    connect(&sceneImage, &SceneImage::percentUpdate, this, &MainWindow::handleChangeScenePercentUpdate);
    ResultCode result = DoBuild(imagePath, &sceneImage, 0, !hiRes, true, true, false);
    if (hiRes && result != Success && result != OperationCancelled) {
        // Full-size faces that cannot be read are no reason to show nothing.
        hiRes = false;
        result = DoBuild(imagePath, &sceneImage, 0, true, true, true, false);
    }
    disconnect(&sceneImage, &SceneImage::percentUpdate, this, &MainWindow::handleChangeScenePercentUpdate);

    // The progress dialog pumps events, so the tour may in principle have changed;
    // look the scene up again rather than trusting the reference taken above.
    const Scene &shown = tour.sceneById(id);
    const bool ok = result == Success && shown.isValid();
    if (ok) {
        ui->display->setScene(shown.nodes(), sceneImage.face(0), sceneImage.face(1), sceneImage.face(2),
                              sceneImage.face(3), sceneImage.face(4), sceneImage.face(5));
        if (hiResAsked && !hiRes)
            statusBar()->showMessage(tr("Showing the preview of \"%1\": its full-size faces are not built yet "
                                        "(Scenes > Batch Build Hi-Res Scenes builds them).")
                                         .arg(sceneName));
        else
            statusBar()->clearMessage();
    } else {
        // The error box must not sit on top of a progress dialog that still shows.
        progressDialog.hide();
        QMessageBox::critical(nullptr, tr("Error Changing Scene"), resultMessage(result, sceneImage.failureDetail()),
                              QMessageBox::Ok);
    }
    progressDialog.hide();
    return ok;
}
