// The project commands of the File menu, wired to the project controller.
#include "ui/mainwindow.h"

#include "ui/commandgate.h"
#include "ui/project/projectcontroller.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>

void MainWindow::connectProject()
{
    project = new ProjectController(document, undoStack, settings, this, fileDialogOptions);
    project->addRecentProjectsMenu(ui->menu_File, ui->action_Open_Project);
    // Another tour opens looking ahead, with north where its scenes say.
    connect(project, &ProjectController::tourReplaced, this, [this] {
        ui->display->setView(0, 0);
        ui->display->setNorthOffset(0);
    });
    CommandGate::connect(ui->action_New_Project, &QAction::triggered, project, &ProjectController::newProject);
    CommandGate::connect(ui->action_Open_Project, &QAction::triggered, project, &ProjectController::open);
    CommandGate::connect(ui->action_Save_Project, &QAction::triggered, project, &ProjectController::save);
    CommandGate::connect(ui->action_Save_Project_As, &QAction::triggered, project, &ProjectController::saveAs);
}

bool MainWindow::openProject(const QString &fileName)
{
    return project->openProject(fileName);
}
