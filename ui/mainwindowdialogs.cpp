// The main window's commands that run a dialog of their own: Tour > Properties and
// Help > About.
#include "ui/mainwindow.h"

#include "app/version.h"
#include "ui/aboutdialog.h"
#include "ui/commands/changetourpropertiescommand.h"
#include "ui/tourpropertiesdialog.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QDate>
#include "ui/logging.h"

void MainWindow::on_action_Properties_triggered()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_action_Properties_triggered()";
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);
    if (tour.sceneById(currentSceneId).isValid())
        dialog.setCurrentView(currentSceneId, ui->display->currentLat(), ui->display->currentLon());
    dialog.show();
    dialog.exec();
    dialog.hide();
    // There is no way to discard edits: OK, Escape and the window frame all keep them.
    // What they changed becomes one step of the history: the tour goes back to how it
    // was and the step puts the new values in.
    Tour edited = tour;
    dialog.saveToTour(&edited);
    // The export preference is never saved, so it is no step of the history.
    document.setOverwriteLibraryFiles(edited.overwriteLibraryFiles());
    const TourProperties before = TourProperties::of(tour);
    const TourProperties after = TourProperties::of(edited);
    if (after != before) {
        undoStack.push(new ChangeTourPropertiesCommand(document, before, after, tr("Change Tour Properties")));
    }
    qCDebug(lcUi) << "on_action_Properties_triggered complete";
}

void MainWindow::on_action_About_triggered()
{
    qCDebug(lcUi) << "on_action_About_triggered()";
    AboutDialog dialog;
    const QDate released = QDate::fromString(QStringLiteral(VANTORA_RELEASE_DATE), Qt::ISODate);
    dialog.setVersion(QStringLiteral("v" VANTORA_VERSION), released.toString(QStringLiteral("dd/MM/yyyy")));
    dialog.exec();
    dialog.hide();
    qCDebug(lcUi) << "on_action_About_triggered complete";
}
