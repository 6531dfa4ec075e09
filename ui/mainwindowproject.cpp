// Project commands: new, open (also from the command line and File > Recent Projects),
// save, save as, and the question about unsaved work.
#include "ui/mainwindow.h"

#include "ui/nodes/nodeeditor.h"
#include "ui_mainwindow.h"
#include "ui/recentprojects.h"
#include "ui/settingskeys.h"
#include "viewer/sceneviewwidget.h"

#include "ui/logging.h"
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace {
// "*vtp" without a dot is the filter's historical form, kept on purpose: users and tests know it this way.
const char *const projectFilter = QT_TRANSLATE_NOOP("MainWindow", "Vantora Project Files (*vtp)");
const char *const allFilesFilter = QT_TRANSLATE_NOOP("MainWindow", "All Files (*)");
const QLatin1String projectSuffix("vtp");
} // namespace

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
    return writeProject(fileName);
}

bool MainWindow::writeProject(const QString &fileName)
{
    // The tour writes itself only when it has changes; a copy of an unchanged tour is
    // written all the same.
    const bool unchanged = !tour.isModified();
    if (unchanged)
        document.setModified(true);
    if (!document.save(fileName)) {
        if (unchanged)
            document.setModified(false);
        QMessageBox::critical(this, tr("Error Saving Project"),
                              tr("The project could not be saved to \"%1\". Your changes are not saved yet.")
                                  .arg(QDir::toNativeSeparators(fileName)),
                              QMessageBox::Ok);
        return false;
    }
    // The saved point of the history: undoing back to it leaves nothing to save.
    undoStack.setClean();
    updateWindowTitle();
    recentProjects->add(fileName);
    return true;
}

// Always asks, modified or not: Save As is how a copy of the project is made, and the
// window goes on with the new file.
bool MainWindow::saveProjectAs()
{
    const QString fileName = askProjectSaveName();
    if (fileName.isEmpty())
        return false;
    const QString previousName = settings->value(SettingsKeys::lastFileName, QString()).toString();
    settings->setValue(SettingsKeys::lastDir, QFileInfo(fileName).absoluteFilePath());
    settings->setValue(SettingsKeys::lastFileName, fileName);
    if (writeProject(fileName))
        return true;
    // The project still lives where it lived; a later Save must not aim at the name
    // that just failed.
    settings->setValue(SettingsKeys::lastFileName, previousName);
    return false;
}

// A name typed without a suffix gets ".vtp", before the dialog asks about replacing
// a file, so the question is about the file really written and the Open dialog's
// filter shows it afterwards.
QString MainWindow::askProjectSaveName()
{
    const QFileInfo last(settings->value(SettingsKeys::lastDir, QString()).toString());
    QFileDialog dialog(this, tr("Save Project"), last.isDir() ? last.filePath() : last.path(), tr(projectFilter));
    dialog.setOptions(fileDialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(projectSuffix);
    if (!last.filePath().isEmpty() && !last.isDir())
        dialog.selectFile(last.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString fileName = dialog.selectedFiles().first();
    // Desktop dialogs may leave the suffix to the program.
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QLatin1Char('.') + projectSuffix;
    return fileName;
}

void MainWindow::on_action_New_Project_triggered()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_action_New_Project_triggered()";
    if (settleUnsavedChanges())
        showEmptyTour();
    qCDebug(lcUi) << "on_action_New_Project_triggered complete";
}

void MainWindow::on_action_Open_Project_triggered()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_action_Open_Project_triggered()";
    // The file comes first: a cancelled dialog leaves the tour as it was, and the
    // question about unsaved changes is only asked when something will replace them.
    const QString lastDir = settings->value(SettingsKeys::lastDir, QString()).toString();
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open Project"), lastDir,
                                                          tr(projectFilter) + QStringLiteral(";;") + tr(allFilesFilter),
                                                          nullptr, fileDialogOptions);
    if (!fileName.isEmpty() && settleUnsavedChanges()) {
        settings->setValue(SettingsKeys::lastDir, QFileInfo(fileName).absoluteFilePath());
        loadProject(fileName);
    }
    qCDebug(lcUi) << "on_action_Open_Project_triggered complete";
}

bool MainWindow::openProject(const QString &fileName)
{
    if (workRunning || !settleUnsavedChanges())
        return false;
    return loadProject(fileName);
}

void MainWindow::openRecentProject(const QString &fileName)
{
    if (workRunning)
        return;
    if (!QFileInfo(fileName).isFile()) {
        recentProjects->remove(fileName);
        QMessageBox::warning(this, tr("Recent Projects"),
                             tr("The project \"%1\" no longer exists. It has been taken off the list of recent "
                                "projects.")
                                 .arg(QDir::toNativeSeparators(fileName)),
                             QMessageBox::Ok);
        return;
    }
    openProject(fileName);
}

// The file is read into a tour of its own; the tour on screen is only replaced when
// the whole file could be read, so a failed open loses nothing.
bool MainWindow::loadProject(const QString &fileName)
{
    Tour opened;
    if (!opened.load(fileName)) {
        QMessageBox::critical(this, tr("Error Opening Project"),
                              tr("The project \"%1\" could not be read.").arg(QDir::toNativeSeparators(fileName)),
                              QMessageBox::Ok);
        return false;
    }
    // The viewer reads the displayed scene's nodes from the tour on every repaint.
    ui->display->clearScene();
    document.replace(opened);
    // A new tour starts a new history; nothing of the old tour can be undone into it.
    undoStack.clear();
    settings->setValue(SettingsKeys::lastFileName, fileName);
    recentProjects->add(fileName);
    ui->display->setView(0, 0);
    ui->display->setNorthOffset(0);
    refreshScenes(QString());
    nodeEditor->setScene(currentSceneId);
    updateWindowTitle();
    return true;
}

void MainWindow::on_action_Save_Project_triggered()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_action_Save_Project_triggered()";
    saveProject();
    qCDebug(lcUi) << "on_action_Save_Project_triggered complete";
}

void MainWindow::on_action_Save_Project_As_triggered()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_action_Save_Project_As_triggered()";
    saveProjectAs();
    qCDebug(lcUi) << "on_action_Save_Project_As_triggered complete";
}
