#ifndef PROJECTCONTROLLER_H
#define PROJECTCONTROLLER_H

#include <QFileDialog>
#include <QObject>
#include <QString>

class QMainWindow;
class QMenu;
class QAction;
class QSettings;
class QUndoStack;
class RecentProjects;
class TourDocument;

// The project file behind the tour: new, open (also from the command line and File >
// Recent Projects), save, save as, the question about unsaved changes, and the window
// title naming the file with its modified marker. Opening and starting anew replace
// the document's tour whole; every view follows its tourReset.
class ProjectController : public QObject
{
    Q_OBJECT
public:
    ProjectController(TourDocument &document, QUndoStack &history, QSettings *settings, QMainWindow *window,
                      const QFileDialog::Options &dialogOptions);

    // Puts File > Recent Projects right below the given Open entry of the menu.
    void addRecentProjectsMenu(QMenu *fileMenu, QAction *openEntry);

    // The user's commands. The window connects them through CommandGate, which holds
    // them off while their actions are disabled.
    void newProject();
    void open();
    void save();
    void saveAs();
    // After the question about unsaved changes. False when nothing was opened; a file
    // that cannot be read leaves the tour on screen as it was.
    bool openProject(const QString &fileName);
    void openRecentProject(const QString &fileName);

    // Asked before the tour is replaced or the window closes. True when the command
    // may go on: nothing was unsaved, the user saved it, or chose to discard it.
    bool settleUnsavedChanges();
    // Opens without asking; false, with the tour left as it was, when the file cannot be read.
    bool loadProject(const QString &fileName);
    // The window's empty, unnamed tour.
    void startEmpty();
    void updateWindowTitle();

signals:
    // The tour was replaced by another (new or opened): the viewer looks ahead again.
    void tourReplaced();

private:
    bool saveProject();
    bool saveProjectAs();
    bool writeProject(const QString &fileName);
    QString askProjectSaveName();
    QString fileName() const;

    TourDocument &document;
    QUndoStack &history;
    QSettings *settings;
    QMainWindow *window;
    const QFileDialog::Options &dialogOptions;
    RecentProjects *recentProjects = nullptr;
};

#endif
