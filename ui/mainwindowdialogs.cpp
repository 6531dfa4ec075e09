// The main window's commands that run a dialog of their own: Tour > Properties and
// Help > About.
#include "ui/mainwindow.h"

#include "app/version.h"
#include "ui/commandgate.h"
#include "ui/scenes/scenelistcontroller.h"
#include "ui/aboutdialog.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QDate>
#include "ui/logging.h"

void MainWindow::on_action_Properties_triggered()
{
    CommandGate::run(ui->action_Properties, [this] {
        // The editor gets the scene and view on screen at the moment of the call.
        propertiesEditor.edit(scenes->currentSceneId(), ui->display->currentLat(), ui->display->currentLon());
    });
}

// Runs without CommandGate: setUpJobs() counts About as harmless and leaves it enabled during a
// job.
void MainWindow::on_action_About_triggered()
{
    qCDebug(lcUi) << "on_action_About_triggered()";
    AboutDialog dialog;
    // The date is read as ISO and shown day first: 2021-03-09 becomes 09/03/2021. An unreadable
    // one shows as empty text.
    const QDate released = QDate::fromString(QStringLiteral(VANTORA_RELEASE_DATE), Qt::ISODate);
    dialog.setVersion(QStringLiteral("v" VANTORA_VERSION), released.toString(QStringLiteral("dd/MM/yyyy")));
    dialog.exec();
    dialog.hide();
    qCDebug(lcUi) << "on_action_About_triggered complete";
}
