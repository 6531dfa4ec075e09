// The scene side of the main window: the scene controller wired to the form.
#include "ui/mainwindow.h"

#include "processing/faces/facelogo.h"
#include "ui/commandgate.h"
#include "ui/nodes/nodeeditor.h"
#include "ui/scenes/scenelistcontroller.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QLineEdit>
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
    widgets.fullSizeFaces = ui->action_Load_Hi_Res_If_Avail;
    scenes = new SceneListController(document, undoStack, widgets, this);
    scenes->setFileDialog(this, settings, &fileDialogOptions);
    scenes->setSceneBuilds(&sceneBuilds);
    connect(scenes, &SceneListController::currentSceneChanged, this, &MainWindow::followCurrentScene);
    // A scene shown again (Go to a link into the scene on display) starts with no node picked.
    connect(scenes, &SceneListController::sceneShown, this, [this] { nodeEditor->setCurrentNode(QString()); });

    using CommandGate::connect;
    connect(ui->addscene_pushButton, &QPushButton::clicked, scenes, &SceneListController::addScene);
    connect(ui->action_Add_Scene, &QAction::triggered, scenes, &SceneListController::addScene);
    connect(ui->deletescene_pushButton, &QPushButton::clicked, scenes, &SceneListController::deleteScene);
    connect(ui->action_Delete_Scene, &QAction::triggered, scenes, &SceneListController::deleteScene);
    // The field loses the focus when long work disables it, and finishes its editing
    // then: that is no rename asked for.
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
        if (sceneId == scenes->currentSceneId())
            QTimer::singleShot(0, this, &MainWindow::followLogo);
    });
}

void MainWindow::followLogo()
{
    const QString sceneId = scenes->currentSceneId();
    const Scene &scene = tour.sceneById(sceneId);
    if (!scene.isValid() || jobs.isBusy())
        return;
    const QByteArray logo = FaceLogo::fromFile(tour.logoPath(), tour.logoSize(), scene.northOffsetLon()).stamp();
    if (logo == scenes->shownLogo())
        return;
    const int lat = ui->display->currentLat();
    const int lon = ui->display->currentLon();
    scenes->showScene(sceneId, [this, lat, lon](bool shown) {
        if (shown)
            ui->display->setView(lat, lon);
    });
}

// The node editor works in the current scene, which the scene controller owns.
void MainWindow::followCurrentScene(const QString &sceneId)
{
    nodeEditor->setScene(sceneId);
}

void MainWindow::changeScene(const QString &id, int lat, int lon)
{
    scenes->showScene(id, [this, lat, lon](bool) { ui->display->setView(lat, lon); });
}
