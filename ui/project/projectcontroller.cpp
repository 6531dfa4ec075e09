#include "ui/project/projectcontroller.h"

#include "model/tourdocument.h"
#include "ui/commandgate.h"
#include "ui/logging.h"
#include "ui/recentprojects.h"
#include "ui/settingskeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QUndoStack>

namespace {
// "*vtp" without a dot is the filter's historical form, kept on purpose: users and tests know it this way.
const char *const projectFilter = QT_TRANSLATE_NOOP("MainWindow", "Vantora Project Files (*vtp)");
const char *const allFilesFilter = QT_TRANSLATE_NOOP("MainWindow", "All Files (*)");
const QLatin1String projectSuffix("vtp");

QString trWindow(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}
} // namespace

ProjectController::ProjectController(TourDocument &document, QUndoStack &history, QSettings *settings,
                                     QMainWindow *window, const QFileDialog::Options &dialogOptions)
    : QObject(window)
    , document(document)
    , history(history)
    , settings(settings)
    , window(window)
    , dialogOptions(dialogOptions)
{
    connect(&document, &TourDocument::modifiedChanged, this, &ProjectController::updateWindowTitle);
}

void ProjectController::addRecentProjectsMenu(QMenu *fileMenu, QAction *openEntry)
{
    auto *recentMenu = new QMenu(trWindow("Recent &Projects"), window);
    recentMenu->setObjectName(QStringLiteral("menu_Recent_Projects"));
    // Right below Open Project, wherever the other File entries sit.
    const QList<QAction *> fileEntries = fileMenu->actions();
    const int open = fileEntries.indexOf(openEntry);
    QAction *below = open + 1 < fileEntries.count() ? fileEntries.at(open + 1) : nullptr;
    fileMenu->insertMenu(below, recentMenu);
    recentProjects = new RecentProjects(settings, recentMenu, this);
    // Its entries come and go; the submenu as a whole is the command, held off with it.
    connect(recentProjects, &RecentProjects::chosen, this, [this, recentMenu](const QString &fileName) {
        CommandGate::run(recentMenu->menuAction(), [this, &fileName] { openRecentProject(fileName); });
    });
}

QString ProjectController::fileName() const
{
    return settings ? settings->value(SettingsKeys::lastFileName, QString()).toString() : QString();
}

void ProjectController::updateWindowTitle()
{
    const bool modified = document.isModified();
    const QString name = fileName();
    QString title;
    if (!name.isEmpty())
        title = trWindow("%1[*] \u2014 Vantora").arg(QFileInfo(name).fileName());
    else
        // A tour never saved has no name to show; the marker still tells of changes.
        title = modified ? trWindow("Vantora[*]") : trWindow("Vantora");
    window->setWindowTitle(title);
    window->setWindowModified(modified);
}

void ProjectController::startEmpty()
{
    document.reset();
    // A new tour starts a new history; nothing of the old tour can be undone into it.
    history.clear();
    settings->setValue(SettingsKeys::lastFileName, QString());
    updateWindowTitle();
    emit tourReplaced();
}

bool ProjectController::settleUnsavedChanges()
{
    if (!document.isModified())
        return true;
    const QMessageBox::StandardButton answer =
        QMessageBox::question(window, trWindow("Vantora"), trWindow("Save changes to the tour?"),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save)
        return saveProject();
    return false;
}

// True when nothing is left unsaved afterwards.
bool ProjectController::saveProject()
{
    if (!document.isModified())
        return true;
    const QString name = fileName();
    if (name.isEmpty())
        return saveProjectAs();
    return writeProject(name);
}

bool ProjectController::writeProject(const QString &fileName)
{
    // The tour writes itself only when it has changes; a copy of an unchanged tour is
    // written all the same.
    const bool unchanged = !document.isModified();
    if (unchanged)
        document.setModified(true);
    if (!document.save(fileName)) {
        if (unchanged)
            document.setModified(false);
        QMessageBox::critical(window, trWindow("Error Saving Project"),
                              trWindow("The project could not be saved to \"%1\". Your changes are not saved yet.")
                                  .arg(QDir::toNativeSeparators(fileName)),
                              QMessageBox::Ok);
        return false;
    }
    // The saved point of the history: undoing back to it leaves nothing to save.
    history.setClean();
    updateWindowTitle();
    if (recentProjects)
        recentProjects->add(fileName);
    return true;
}

// Always asks, modified or not: Save As is how a copy of the project is made, and the
// window goes on with the new file.
bool ProjectController::saveProjectAs()
{
    const QString name = askProjectSaveName();
    if (name.isEmpty())
        return false;
    const QString previousName = fileName();
    settings->setValue(SettingsKeys::lastDir, QFileInfo(name).absoluteFilePath());
    settings->setValue(SettingsKeys::lastFileName, name);
    if (writeProject(name))
        return true;
    // The project still lives where it lived; a later Save must not aim at the name
    // that just failed.
    settings->setValue(SettingsKeys::lastFileName, previousName);
    return false;
}

// A name typed without a suffix gets ".vtp", before the dialog asks about replacing
// a file, so the question is about the file really written and the Open dialog's
// filter shows it afterwards.
QString ProjectController::askProjectSaveName()
{
    const QFileInfo last(settings->value(SettingsKeys::lastDir, QString()).toString());
    QFileDialog dialog(window, trWindow("Save Project"), last.isDir() ? last.filePath() : last.path(),
                       trWindow(projectFilter));
    dialog.setOptions(dialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(projectSuffix);
    if (!last.filePath().isEmpty() && !last.isDir())
        dialog.selectFile(last.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString name = dialog.selectedFiles().first();
    // Desktop dialogs may leave the suffix to the program.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + projectSuffix;
    return name;
}

void ProjectController::newProject()
{
    qCDebug(lcUi) << "newProject()";
    if (settleUnsavedChanges())
        startEmpty();
}

void ProjectController::open()
{
    qCDebug(lcUi) << "open()";
    // The file comes first: a cancelled dialog leaves the tour as it was, and the
    // question about unsaved changes is only asked when something will replace them.
    const QString lastDir = settings->value(SettingsKeys::lastDir, QString()).toString();
    const QString name = QFileDialog::getOpenFileName(
        window, trWindow("Open Project"), lastDir,
        trWindow(projectFilter) + QStringLiteral(";;") + trWindow(allFilesFilter), nullptr, dialogOptions);
    if (!name.isEmpty() && settleUnsavedChanges()) {
        settings->setValue(SettingsKeys::lastDir, QFileInfo(name).absoluteFilePath());
        loadProject(name);
    }
}

void ProjectController::save()
{
    saveProject();
}

void ProjectController::saveAs()
{
    saveProjectAs();
}

bool ProjectController::openProject(const QString &fileName)
{
    if (!settleUnsavedChanges())
        return false;
    return loadProject(fileName);
}

void ProjectController::openRecentProject(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        if (recentProjects)
            recentProjects->remove(fileName);
        QMessageBox::warning(window, trWindow("Recent Projects"),
                             trWindow("The project \"%1\" no longer exists. It has been taken off the list of "
                                      "recent projects.")
                                 .arg(QDir::toNativeSeparators(fileName)),
                             QMessageBox::Ok);
        return;
    }
    openProject(fileName);
}

// The file is read into a tour of its own; the tour on screen is only replaced when
// the whole file could be read, so a failed open loses nothing.
bool ProjectController::loadProject(const QString &fileName)
{
    if (!document.load(fileName)) {
        QMessageBox::critical(window, trWindow("Error Opening Project"),
                              trWindow("The project \"%1\" could not be read.").arg(QDir::toNativeSeparators(fileName)),
                              QMessageBox::Ok);
        return false;
    }
    // A new tour starts a new history; nothing of the old tour can be undone into it.
    history.clear();
    settings->setValue(SettingsKeys::lastFileName, fileName);
    if (recentProjects)
        recentProjects->add(fileName);
    updateWindowTitle();
    emit tourReplaced();
    return true;
}
