// The scene side of the main window: the scene controller wired to the form, and the
// one place where a scene's faces are built and shown.
#include "ui/mainwindow.h"

#include "processing/faces/facelogo.h"
#include "ui/nodes/nodeeditor.h"
#include "ui/scenes/scenelistcontroller.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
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
    connect(scenes, &SceneListController::sceneShown, this, [this] { nodeEditor->setCurrentNode(QString()); });

    connect(ui->addscene_pushButton, &QPushButton::clicked, scenes, &SceneListController::addScene);
    connect(ui->action_Add_Scene, &QAction::triggered, scenes, &SceneListController::addScene);
    connect(ui->deletescene_pushButton, &QPushButton::clicked, scenes, &SceneListController::deleteScene);
    connect(ui->action_Delete_Scene, &QAction::triggered, scenes, &SceneListController::deleteScene);
    connect(ui->sceneTitle_lineEdit, &QLineEdit::editingFinished, scenes, &SceneListController::renameFromTitle);
    connect(ui->setNorth_pushButton, &QPushButton::clicked, scenes, &SceneListController::setNorth);
    connect(ui->turnAround_pushButton, &QPushButton::clicked, scenes, &SceneListController::turnAround);
    connectLogo();
}

// Changes reach here in the middle of an edit or an undo; the faces are shown again
// once it is over.
void MainWindow::connectLogo()
{
    connect(&document, &TourDocument::propertiesChanged, this,
            [this] { QTimer::singleShot(0, this, &MainWindow::followLogo); });
    connect(&document, &TourDocument::sceneChanged, this, [this](const QString &sceneId) {
        if (sceneId == currentSceneId)
            QTimer::singleShot(0, this, &MainWindow::followLogo);
    });
}

void MainWindow::followLogo()
{
    const Scene &scene = tour.sceneById(currentSceneId);
    if (!scene.isValid() || jobs.isBusy())
        return;
    const QByteArray logo = FaceLogo::fromFile(tour.logoPath(), tour.logoSize(), scene.northOffsetLon()).stamp();
    if (logo == shownLogo)
        return;
    const int lat = ui->display->currentLat();
    const int lon = ui->display->currentLon();
    if (!showSceneFaces(currentSceneId))
        return;
    const Scene &shown = tour.sceneById(currentSceneId);
    ui->display->setNorthOffset(shown.northOffsetLon());
    ui->display->setView(lat, lon);
}

// The node editor works in the current scene; until it follows the scene controller
// itself, the window tells it.
void MainWindow::followCurrentScene(const QString &sceneId)
{
    currentSceneId = sceneId;
    nodeEditor->setScene(sceneId);
}

bool MainWindow::changeScene(const QString &id)
{
    return scenes->showScene(id);
}

// Builds the scene's faces on a worker thread under the progress dialog and hands
// them to the viewer. False, after telling the user why, when they could not be
// built: the viewer then keeps what it showed.
bool MainWindow::showSceneFaces(const QString &id)
{
    // One job at a time: the commands that could start another are disabled while
    // one runs, but this is also reached from code.
    if (jobs.isBusy())
        return false;
    qCDebug(lcUi) << "showSceneFaces(" << id << ")";
    const Scene &scene = tour.sceneById(id);
    if (!scene.isValid())
        return false;
    const QString imagePath = scene.imagePath();
    const QString sceneName = scene.sceneName();
    // Full-size faces are shown when they are there; a scene without them (one just
    // imported, say) shows its preview, and the status bar says so.
    const bool hiResAsked = ui->action_Load_Hi_Res_If_Avail->isChecked();

    // The faces are built on a worker thread; the window waits for them with its
    // commands disabled, and shows them here.
    SceneBuildResult built;
    built.result = OperationCancelled;
    const QMetaObject::Connection taken =
        connect(&sceneBuilds, &SceneBuildController::finished, this, [&built](const SceneBuildResult &r) { built = r; });
    const FaceLogo logo = FaceLogo::fromFile(tour.logoPath(), tour.logoSize(), scene.northOffsetLon());
    if (sceneBuilds.start(id, imagePath,
                          hiResAsked ? SceneBuildController::ShowFullSizeIfBuilt : SceneBuildController::ShowPreview,
                          sceneName, logo))
        jobs.waitUntilIdle();
    disconnect(taken);
    const ResultCode result = built.result;
    const bool hiRes = built.fullSize;
    Face faces[6];
    for (int i = 0; i < built.faces.size() && i < 6; ++i)
        static_cast<QImage &>(faces[i]) = built.faces.at(i);

    // The tour is looked up again rather than trusting the reference taken above.
    const Scene &shown = tour.sceneById(id);
    const bool ok = result == Success && shown.isValid();
    if (ok) {
        shownLogo = logo.stamp();
        ui->display->setCompassShown(!logo.isSet());
        ui->display->setScene(shown.nodes(), faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
        if (hiResAsked && !hiRes)
            statusBar()->showMessage(tr("Showing the preview of \"%1\": its full-size faces are not built yet "
                                        "(Scenes > Batch Build Hi-Res Scenes builds them).")
                                         .arg(sceneName));
        else
            statusBar()->clearMessage();
    } else {
        QMessageBox::critical(nullptr, tr("Error Changing Scene"), resultMessage(result, built.failureDetail),
                              QMessageBox::Ok);
    }
    return ok;
}
