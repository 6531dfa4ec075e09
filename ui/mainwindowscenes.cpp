// The scene side of the main window: the scene controller wired to the form.
#include "ui/mainwindow.h"

#include "ui/commandgate.h"
#include "ui/nodes/nodeeditor.h"
#include "ui/scenes/scenelistcontroller.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QLineEdit>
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
