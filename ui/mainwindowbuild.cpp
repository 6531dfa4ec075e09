// Long work of the window: the runner's busy state, and the progress forwarding slots.
#include "ui/mainwindow.h"

#include "ui/work/batchbuildcontroller.h"
#include "ui/work/tourexportcontroller.h"
#include "ui/work/webtourimportcontroller.h"
#include "ui_mainwindow.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

// While a job runs, nothing may change the tour or start other work: the central
// widgets and every action but the harmless ones are disabled, as a group, so that
// each keeps the state it had of its own and gets it back afterwards. Every command
// goes through CommandGate, so this disabled state is all that holds them off, also
// against QAction::trigger() from code.
void MainWindow::setUpJobs()
{
    jobBlockedActions = new QActionGroup(this);
    jobBlockedActions->setExclusive(false);
    const QList<QAction *> harmless{ui->action_About, ui->action_Web_Server, ui->action_Load_Hi_Res_If_Avail};
    for (QAction *menu : ui->menuBar->actions()) {
        if (!menu->menu())
            continue;
        // A submenu (Recent Projects) goes as a whole, with what is added to it later.
        for (QAction *action : menu->menu()->actions()) {
            if (!harmless.contains(action) && !action->isSeparator() && !action->actionGroup())
                jobBlockedActions->addAction(action);
        }
    }
    connect(&jobs, &JobRunner::busyChanged, this, &MainWindow::showWorkBusy);
}

void MainWindow::setUpWork()
{
    tourExport = new TourExportController(tour, jobs, settings, &fileDialogOptions, this);
    connect(tourExport, &TourExportController::exported, this, &MainWindow::offerExportedTour);
    batchBuild = new BatchBuildController(tour, jobs, statusBar(), this);
    webTourImport = new WebTourImportController(*project, jobs, settings, &fileDialogOptions, this);
}

void MainWindow::showWorkBusy(bool busy)
{
    jobBlockedActions->setEnabled(!busy);
    // The viewer goes with the lists: a dragged hotspot is a node edit. It keeps painting.
    ui->centralWidget->setEnabled(!busy);
}

void MainWindow::handleProgressUpdate(QString message)
{
    progressDialog.setText2(message);
}

void MainWindow::handleChangeScenePercentUpdate(int percent)
{
    progressDialog.setProgressBase(percent);
}

void MainWindow::handleBuildHiresPercentUpdate(int percent)
{
    progressDialog.setProgressBase(buildProgressOffset + percent);
}
