#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "processing/resultcode.h"
#include "model/tourdocument.h"
#include "ui/history/historycontroller.h"
#include "ui/tourpropertieseditor.h"
#include "processing/faces/sceneimage.h"
#include "ui/progressdialog.h"
#include "ui/webserver.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QString>
#include <QUndoStack>

class QCloseEvent;
class QListWidget;
class QListWidgetItem;
class QSettings;
class ProjectController;
class SceneListController;

namespace Ui {
class MainWindow;
}

// The editor's one window. It owns the tour document and every long-lived object
// working on it, and wires the menus and widgets to the controllers that do the work:
// the scene side (SceneListController), the project file (ProjectController) and
// the undo history (HistoryController). Scene views follow the document's signals;
// the node widgets are still brought in step by refreshNodes.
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

    // Node editing, Tour > Properties and Help > About.
    void on_nodeAdd_pushButton_clicked();
    void on_action_Add_Node_triggered();
    void on_nodeDelete_pushButton_clicked();
    void on_action_Delete_Node_triggered();
    void on_nodeSet_pushButton_clicked();
    void on_nodeGo_pushButton_clicked();
    void on_node_listWidget_itemClicked(QListWidgetItem *item);
    void on_nodetitle_lineEdit_editingFinished();
    void on_nodetype_comboBox_currentIndexChanged(int index);
    void on_nodedestination_comboBox_currentIndexChanged(int index);
    void on_node_arrivalLat_lineEdit_editingFinished();
    void on_node_arrivalLon_lineEdit_editingFinished();
    void on_nodedescription_plainTextEdit_textChanged();
    void on_nodeUrl_lineEdit_editingFinished();
    void on_action_Properties_triggered();
    void on_action_About_triggered();

    // The hotspots picked and dragged in the viewer.
    void pickNodeInView(const QString &id);
    void moveNodeInView(const QString &id, int lat, int lon);

private:
    const Node &currentNode() const;
    bool changeCurrentNode(const Node &after, const QString &text, int mergeId = -1);
    void connectScenes();
    void connectProject();
    void showChangedPlace(const QString &sceneId, const QString &nodeId);
    void followCurrentScene(const QString &sceneId);
    void addNode();
    void deleteNode();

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
    void refreshNodes(const QString &id);
    // Shows the scene through the scene controller (the node editor's Go uses it).
    bool changeScene(const QString &id);
    // The one place that builds and shows a scene's faces.
    bool showSceneFaces(const QString &id);
    ResultCode DoBuild(const QString &imagePath, SceneImage *image, int index, bool loadPreviews, bool buildPreviews,
                       bool shrinkFullFaces, bool buildOnly);
    void followNodeListRow();
    void followListRow(QListWidget *list, QString MainWindow::*shownId, void (MainWindow::*show)(QListWidgetItem *));
    void fillNodeTypeBox();
    void showEmptyTour();
    // For File > Import Web Tour: the project controller's question and open.
    bool settleUnsavedChanges();
    bool loadProject(const QString &fileName);

    // Shortcuts and Delete in the lists (ui/mainwindowkeys.cpp).
    void setUpKeys();
    // Window geometry and view preferences (ui/mainwindowview.cpp).
    void placeOnScreen();
    void rememberPlace();
    void setUpViewPreferences();

    // Tour export (ui/mainwindowexport.cpp).
    bool validateExport(const QString &outputFolder);
    void exportTour(bool marzipano);
    void offerExportedTour(const QString &folder, const QString &page);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QFileDialog::Options fileDialogOptions;
    ProgressDialog progressDialog;
    WebServer webServer;
    SceneImage sceneImage;
    // The tour as everything edits it; `tour` is its read-only face.
    TourDocument document;
    const Tour &tour = document.tour();
    // Set by WorkScope while long work runs; commands that start work or change the
    // tour return at once while it is set.
    bool workRunning = false;
    // Every change of the tour is a command on its stack; its clean state is the
    // saved state. Declared after the tour, which its commands refer to.
    HistoryController history{document, workRunning};
    QUndoStack &undoStack = history.stack();
    TourPropertiesEditor propertiesEditor{document, undoStack};
    QSettings *settings = nullptr;
    // The form (mainwindow.ui): every widget, action and menu, reached by object name.
    Ui::MainWindow *ui = nullptr;
    SceneListController *scenes = nullptr;
    ProjectController *project = nullptr;
    // The scene controller's current scene, mirrored for the node editor.
    QString currentSceneId;
    QString currentNodeId;
    int buildProgressOffset = 0;

    friend class MainWindowTest;
};

#endif
