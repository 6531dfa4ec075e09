#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "processing/resultcode.h"
#include "model/tourdocument.h"
#include "ui/history/historycontroller.h"
#include "ui/tourpropertieseditor.h"
#include "ui/progressdialog.h"
#include "ui/webserver.h"
#include "ui/work/jobrunner.h"
#include "ui/work/scenebuildcontroller.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <QUndoStack>

class BatchBuildController;
class FloorPlanPanel;
class NodeEditor;
class QActionGroup;
class QCloseEvent;
class QListWidget;
class QListWidgetItem;
class QSettings;
class ProjectController;
class SceneListController;
class TourExportController;
class WebTourImportController;

namespace Ui {
class MainWindow;
}

// The editor's one window. It owns the tour document and every long-lived object
// working on it, and wires the menus and widgets to the classes that do the work:
// the scene side (SceneListController), the node side (NodeEditor), the project file
// (ProjectController), the undo history (HistoryController), long work (JobRunner)
// and the jobs it runs: exports (TourExportController), the batch build
// (BatchBuildController) and web-tour imports (WebTourImportController). Every view
// follows the document's signals.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    void setOption(bool native);

    // Opens a project file, as File > Open Project does once a file is chosen (after
    // the question about unsaved changes). False when nothing was opened; a file that
    // cannot be read leaves the tour on screen as it was.
    bool openProject(const QString &fileName);

public slots:
    void on_realBearingChanged(int lat, int lon);

private slots:
    // Batch build and the window commands.
    void on_action_Build_Hi_Res_Scenes_triggered();
    void on_action_Web_Server_triggered();
    void on_actionE_xit_triggered();

    // Tour > Properties and Help > About.
    void on_action_Properties_triggered();
    void on_action_About_triggered();

private:
    // The node editor and its buttons, actions and viewer signals.
    void setUpNodeEditor();
    void connectScenes();
    void connectProject();
    // The Floor Plan panel, docked beside the viewer (ui/mainwindowplans.cpp).
    void setUpFloorPlans();
    void showChangedPlace(const QString &sceneId, const QString &nodeId);
    void followCurrentScene(const QString &sceneId);

private slots:
    // Tour export.
    void on_action_ExportMarzipano_triggered();
    void on_action_ExportPanellum_triggered();
    // File > Import Web Tour (ui/mainwindowimport.cpp).
    void on_action_Import_Web_Tour_triggered();

public slots:
    void handleProgressUpdate(QString message);
    void handleChangeScenePercentUpdate(int percent);
    void handleBuildHiresPercentUpdate(int percent);

private:
    // Shows the scene through the scene controller, then the view at (lat, lon) (the
    // node editor's Go uses it). The faces are built while the window goes on.
    void changeScene(const QString &id, int lat = 0, int lon = 0);
    // Shows the current scene's faces again when the logo painted on them, its size
    // or the scene's north (which turns it) changed, keeping the view.
    void followLogo();
    void connectLogo();
    // Long work runs through `jobs`; while it runs the commands that may not run
    // meanwhile are disabled (ui/mainwindowbuild.cpp).
    void setUpJobs();
    // The export, batch build and web-import controllers (ui/mainwindowbuild.cpp).
    void setUpWork();
    void showWorkBusy(bool busy);
    void fillNodeTypeBox();
    void showEmptyTour();

    // Shortcuts and Delete in the lists (ui/mainwindowkeys.cpp).
    void setUpKeys();
    // Window geometry and view preferences (ui/mainwindowview.cpp).
    void placeOnScreen();
    void rememberPlace();
    void setUpViewPreferences();

    // After an export: the folder named, and the tour offered in the browser.
    void offerExportedTour(const QString &folder, const QString &page);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QFileDialog::Options fileDialogOptions;
    ProgressDialog progressDialog;
    // Declared after the dialog they report to, so they go (and wait for their job) first.
    JobRunner jobs{progressDialog, this};
    SceneBuildController sceneBuilds{jobs};
    WebServer webServer;
    // The tour as everything edits it; `tour` is its read-only face.
    TourDocument document;
    const Tour &tour = document.tour();
    // The actions disabled while `jobs` runs a job; with the central widgets they are
    // every command that may not run meanwhile (ui/commandgate.h holds them off).
    QActionGroup *jobBlockedActions = nullptr;
    // Every change of the tour is a command on its stack; its clean state is the
    // saved state. Declared after the tour, which its commands refer to.
    HistoryController history{document};
    QUndoStack &undoStack = history.stack();
    TourPropertiesEditor propertiesEditor{document, undoStack};
    QSettings *settings = nullptr;
    // The form (mainwindow.ui): every widget, action and menu, reached by object name.
    Ui::MainWindow *ui = nullptr;
    SceneListController *scenes = nullptr;
    ProjectController *project = nullptr;
    // The node list, the node details and the viewer's markers (ui/nodes/).
    NodeEditor *nodeEditor = nullptr;
    FloorPlanPanel *floorPlans = nullptr;
    TourExportController *tourExport = nullptr;
    BatchBuildController *batchBuild = nullptr;
    WebTourImportController *webTourImport = nullptr;
    int buildProgressOffset = 0;

    friend class MainWindowTest;
};

#endif
