// Project commands: new, open, save, save as, and the question about unsaved work.
#include "ui/mainwindow.h"

#include "ui/mainwindowform.h"
#include "ui/settingskeys.h"
#include "viewer/sceneviewwidget.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace {
const char *const projectFilter = QT_TRANSLATE_NOOP("MainWindow", "Vantora Project Files (*vtp)");
}

// Asked before the tour is replaced or the window closes. True when the command may
// go on: nothing was unsaved, the user saved it, or the user chose to discard it.
bool MainWindow::settleUnsavedChanges()
{
    if (!tour.isModified())
        return true;
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Vantora"), tr("Save changes to the tour?"),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save)
        return saveProject();
    return false;
}

// True when nothing is left unsaved afterwards.
bool MainWindow::saveProject()
{
    if (!tour.isModified())
        return true;
    const QString fileName = settings->value(SettingsKeys::lastFileName, QString()).toString();
    if (fileName.isEmpty())
        return saveProjectAs();
    if (!tour.save(fileName)) {
        QMessageBox::critical(this, tr("Error Saving Project"),
                              tr("The project could not be saved to \"%1\". Your changes are not saved yet.")
                                  .arg(QDir::toNativeSeparators(fileName)),
                              QMessageBox::Ok);
        return false;
    }
    // The saved point of the history: undoing back to it leaves nothing to save.
    undoStack.setClean();
    updateWindowTitle();
    return true;
}

bool MainWindow::saveProjectAs()
{
    if (!tour.isModified())
        return true;
    const QString lastDir = settings->value(SettingsKeys::lastDir, QString()).toString();
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save Project"), lastDir, tr(projectFilter),
                                                          nullptr, fileDialogOptions);
    if (fileName.isEmpty())
        return false;
    const QString previousName = settings->value(SettingsKeys::lastFileName, QString()).toString();
    settings->setValue(SettingsKeys::lastDir, QFileInfo(fileName).absoluteFilePath());
    settings->setValue(SettingsKeys::lastFileName, fileName);
    if (saveProject())
        return true;
    // The project still lives where it lived; a later Save must not aim at the name
    // that just failed.
    settings->setValue(SettingsKeys::lastFileName, previousName);
    return false;
}

void MainWindow::on_action_New_Project_triggered()
{
    if (workRunning)
        return;
    qDebug() << "on_action_New_Project_triggered()";
    if (settleUnsavedChanges())
        showEmptyTour();
    qDebug() << "on_action_New_Project_triggered complete";
}

void MainWindow::on_action_Open_Project_triggered()
{
    if (workRunning)
        return;
    qDebug() << "on_action_Open_Project_triggered()";
    if (!settleUnsavedChanges()) {
        qDebug() << "on_action_Open_Project_triggered complete";
        return;
    }
    showEmptyTour();

    const QString lastDir = settings->value(SettingsKeys::lastDir, QString()).toString();
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open Project"), lastDir, tr(projectFilter),
                                                          nullptr, fileDialogOptions);
    if (fileName.isEmpty()) {
        qDebug() << "on_action_Open_Project_triggered complete";
        return;
    }

    openProjectFile(fileName);
    qDebug() << "on_action_Open_Project_triggered complete";
}

// Replaces the tour by the project in fileName and shows it from its start.
void MainWindow::openProjectFile(const QString &fileName)
{
    tour.reset();
    // Steps recorded on the tour that was open would act on this one.
    undoStack.clear();
    ui->display->clearScene();
    settings->setValue(SettingsKeys::lastDir, QFileInfo(fileName).absoluteFilePath());
    settings->setValue(SettingsKeys::lastFileName, fileName);
    if (!tour.load(fileName)) {
        // Whatever was half read goes, and so does the name: a later Save must ask
        // for a new one instead of writing an empty tour over the unreadable file.
        tour.reset();
        settings->setValue(SettingsKeys::lastFileName, QString());
        QMessageBox::critical(this, tr("Error Opening Project"),
                              tr("The project \"%1\" could not be read.").arg(QDir::toNativeSeparators(fileName)),
                              QMessageBox::Ok);
    }

    ui->display->setView(0, 0);
    ui->display->setNorthOffset(0);
    refreshScenes(QString());
    refreshNodes(QString());
    updateWindowTitle();
}

void MainWindow::on_action_Save_Project_triggered()
{
    if (workRunning)
        return;
    qDebug() << "on_action_Save_Project_triggered()";
    saveProject();
    qDebug() << "on_action_Save_Project_triggered complete";
}

void MainWindow::on_action_Save_Project_As_triggered()
{
    if (workRunning)
        return;
    qDebug() << "on_action_Save_Project_As_triggered()";
    saveProjectAs();
    qDebug() << "on_action_Save_Project_As_triggered complete";
}
