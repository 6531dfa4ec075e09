#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "processing/resultcode.h"
#include "model/tourdocument.h"
#include "processing/faces/sceneimage.h"
#include "ui/progressdialog.h"
#include "ui/webserver.h"
#include "ui/work/jobrunner.h"
#include "ui/work/scenebuildcontroller.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <QUndoStack>

class NodeEditor;
class TourCommand;
class QActionGroup;
class QCloseEvent;
class QListWidget;
class QListWidgetItem;
class QSettings;
class RecentProjects;

namespace Ui {
class MainWindow;
}

// The editor's one window. It owns the tour and every long-lived object working on
// it; the scene slots change the model first and then bring the widgets back in step
// with refreshScenes, which compares model and widgets by id. The node side is a
// NodeEditor that follows the tour's document.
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
    void on_addscene_pushButton_clicked();
    void on_setNorth_pushButton_clicked();
    void on_turnAround_pushButton_clicked();
    void on_deletescene_pushButton_clicked();
    void on_scenes_listWidget_itemClicked(QListWidgetItem *item);
    void on_sceneTitle_lineEdit_editingFinished();
    void on_action_Add_Scene_triggered();
    void on_action_Delete_Scene_triggered();

    // Project commands, batch build and the window commands.
    void on_action_New_Project_triggered();
    void on_action_Open_Project_triggered();
    void on_action_Save_Project_triggered();
    void on_action_Save_Project_As_triggered();
    void on_action_Build_Hi_Res_Scenes_triggered();
    void on_action_Web_Server_triggered();
    void on_actionE_xit_triggered();

    // Tour > Properties and Help > About.
    void on_action_Properties_triggered();
    void on_action_About_triggered();

    // The undo history (ui/mainwindowhistory.cpp).
    void on_action_Undo_triggered();
    void on_action_Redo_triggered();

private:
    // The node editor and its buttons, actions and viewer signals.
    void setUpNodeEditor();
    void connectHistory();
    void stepHistory(bool back);
    void showChangedPlace(const TourCommand *command);
    void updateWindowTitle();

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
    QListWidgetItem *findListWidgetById(QListWidget *list, const QString &id);
    void refreshScenes(const QString &id);
    bool changeScene(const QString &id);
    // Long work runs through `jobs`; while it runs the commands that may not run
    // meanwhile are disabled (ui/mainwindowbuild.cpp).
    void setUpJobs();
    void showWorkBusy(bool busy);
    void addScene();
    void deleteScene();
    void followSceneListRow();
    void followListRow(QListWidget *list, QString MainWindow::*shownId, void (MainWindow::*show)(QListWidgetItem *));
    void fillNodeTypeBox();
    void showEmptyTour();
    bool saveProject();
    bool saveProjectAs();
    bool writeProject(const QString &fileName);
    bool settleUnsavedChanges();
    bool loadProject(const QString &fileName);
    void openRecentProject(const QString &fileName);
    QString askProjectSaveName();

    // Shortcuts, Delete in the lists, Recent Projects (ui/mainwindowkeys.cpp).
    void setUpKeysAndRecentProjects();
    // Window geometry and view preferences (ui/mainwindowview.cpp).
    void placeOnScreen();
    void rememberPlace();
    void setUpViewPreferences();

    // Tour export (ui/mainwindowexport.cpp).
    void exportTour(bool marzipano);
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
    // Every change of the tour is a command on this stack; its clean state is the
    // saved state. Declared after the tour, which its commands refer to.
    QUndoStack undoStack;
    QSettings *settings = nullptr;
    // The form (mainwindow.ui): every widget, action and menu, reached by object name.
    Ui::MainWindow *ui = nullptr;
    QString currentSceneId;
    // The node list, the node details and the viewer's markers (ui/nodes/).
    NodeEditor *nodeEditor = nullptr;
    int buildProgressOffset = 0;
    RecentProjects *recentProjects = nullptr;
    // True while `jobs` runs a job (the commands are disabled then); a slot reached
    // other than through its disabled widget or action still returns at once.
    bool workRunning = false;
    QActionGroup *jobBlockedActions = nullptr;

    friend class MainWindowTest;
};

#endif
