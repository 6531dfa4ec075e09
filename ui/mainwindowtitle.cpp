// The window title says which project is open and whether it has unsaved changes:
// "name.vtp — Vantora", with Qt's modified marker in place of "[*]".
#include "ui/mainwindow.h"

#include "ui/settingskeys.h"

#include <QFileInfo>
#include <QSettings>

void MainWindow::updateWindowTitle()
{
    const bool modified = tour.isModified();
    const QString fileName = settings ? settings->value(SettingsKeys::lastFileName, QString()).toString() : QString();
    QString title;
    if (!fileName.isEmpty())
        title = tr("%1[*] \u2014 Vantora").arg(QFileInfo(fileName).fileName());
    else
        // A tour never saved has no name to show; the marker still tells of changes.
        title = modified ? tr("Vantora[*]") : tr("Vantora");
    setWindowTitle(title);
    setWindowModified(modified);
}
