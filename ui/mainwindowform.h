/*
 * Holds the pointers through which MainWindow reaches its actions, fields and lists. A field edit
 * runs through a slot onto the undo stack, then refreshNodes writes the node's values back into
 * the same widgets. Forward declarations are enough because the members are pointers.
 */
#ifndef MAINWINDOWFORM_H
#define MAINWINDOWFORM_H

class QAction;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class QWidget;
class SceneViewWidget;

// The widget tree, actions and menus of the main window, built in code the way a
// Designer form would build them. Every object carries a fixed object name because
// the window's slots are attached by name.
class MainWindowForm
{
public:
    // The pointers below have no initial value, so this must run before any of them is used.
    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    QAction *action_New_Project;
    QAction *action_Open_Project;
    QAction *action_Import_Web_Tour;
    QAction *action_Save_Project;
    QAction *action_Save_Project_As;
    QAction *action_Web_Server;
    QAction *actionE_xit;
    QAction *action_Add_Scene;
    QAction *action_Delete_Scene;
    QAction *action_Build_Hi_Res_Scenes;
    QAction *action_Load_Hi_Res_If_Avail;
    QAction *action_Add_Node;
    // Its Delete shortcut works only while node_listWidget has the focus, which keeps it apart
    // from action_Delete_Scene.
    QAction *action_Delete_Node;
    QAction *action_Properties;
    QAction *action_ExportMarzipano;
    QAction *action_ExportPanellum;
    QAction *action_About;
    QAction *action_Undo;
    QAction *action_Redo;

    QWidget *centralWidget;
    QHBoxLayout *horizontalLayout;
    QVBoxLayout *detailsVerticalLayout;

    QGroupBox *scenes_groupBox;
    QListWidget *scenes_listWidget;
    QPushButton *addscene_pushButton;
    QPushButton *deletescene_pushButton;

    QGroupBox *scenedetails_groupBox;
    QLabel *label_9;
    QLineEdit *sceneTitle_lineEdit;
    QLabel *label_3;
    QLabel *currentLat_label;
    QLabel *label_6;
    QLabel *label_10;
    QLabel *currentLon_label;
    QLabel *label_5;
    QPushButton *setNorth_pushButton;
    QPushButton *turnAround_pushButton;

    QGroupBox *nodelist_groupBox;
    QListWidget *node_listWidget;
    QPushButton *nodeAdd_pushButton;
    QPushButton *nodeDelete_pushButton;

    QGroupBox *nodedetails_groupBox;
    QLabel *label_11;
    QLineEdit *nodetitle_lineEdit;
    QLabel *label_7;
    // Degrees here, whole millidegrees in the node: 12.3456 is stored as 12345 and shown again as
    // 12.345.
    QLineEdit *node_arrivalLat_lineEdit;
    QLabel *label_4;
    QLabel *label;
    QLineEdit *node_arrivalLon_lineEdit;
    QLabel *label_2;
    QPushButton *nodeSet_pushButton;
    QPushButton *nodeGo_pushButton;
    QLabel *label_8;
    // Rows must follow the tour's scene order: the chosen row is used as the scene index, while
    // refreshNodes finds the row by the scene id in Qt::UserRole.
    QComboBox *nodedestination_comboBox;
    QPlainTextEdit *nodedescription_plainTextEdit;
    QLineEdit *nodeUrl_lineEdit;
    // The row number is stored as the node's type, so reordering rows changes what a choice means.
    QComboBox *nodetype_comboBox;

    QVBoxLayout *displayVerticalLayout;
    // Its current view supplies the position of an added or moved node.
    SceneViewWidget *display;

    QMenuBar *menuBar;
    QMenu *menu_File;
    // Undo and Redo; the name menu_Edit has long belonged to the Scenes menu.
    QMenu *menu_EditHistory;
    QMenu *menu_Tour;
    QMenu *menu_Edit;
    QMenu *menu_Nodes;
    QMenu *menu_Help;
    QToolBar *mainToolBar;
    QStatusBar *statusBar;
};

#endif
