// Window commands: the web server runner, Exit, and closing through the frame.
#include "ui/mainwindow.h"

#include "ui/commandgate.h"
#include "ui/project/projectcontroller.h"
#include "ui/settingskeys.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include "ui/logging.h"
#include <QSettings>

void MainWindow::on_action_Web_Server_triggered()
{
    qCDebug(lcUi) << "on_action_Web_Server_triggered()";
    webServer.show();
    qCDebug(lcUi) << "on_action_Web_Server_triggered complete";
}

void MainWindow::on_actionE_xit_triggered()
{
    CommandGate::run(ui->actionE_xit, [this] {
        qCDebug(lcUi) << "on_actionE_xit_triggered()";
        settings->setValue(SettingsKeys::webServerCommand, webServer.command());
        settings->setValue(SettingsKeys::webServerFolder, webServer.folder());
        close();
    });
}

// Exit and the window frame both end here. Work in progress is never cut off, and
// unsaved changes are asked about first.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (jobs.isBusy()) {
        // Work in progress is asked to stop; the window closes when asked again.
        jobs.cancel();
        event->ignore();
        return;
    }
    if (!project->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    // The runner is a window of its own; left on screen it would keep the program
    // running after its main window has gone.
    webServer.hide();
    rememberPlace();
    event->accept();
}
