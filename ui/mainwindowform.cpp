/*
 * Builds a main window's actions, widgets, layouts, menus and bars in code, then gives them their
 * texts. Actions come first, since the menus pick them up near the end; in between, a column of
 * four group boxes and the scene viewer are laid side by side in the central widget. Small helpers
 * create named buttons, spacers and layouts with common sizes and margins. Qt's parent chain owns
 * what is made here, and the member pointers merely refer to it. Texts and connections by name
 * come last, because both need the finished objects.
 */
#include "ui/mainwindowform.h"

#include "ui/formparts.h"
#include "ui/nodetypebox.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

using FormParts::horizontalSpacer;
using FormParts::named;

namespace {

// The one stretch value counts for both directions. It merely weighs a widget against its
// neighbours in a layout and cannot push it past its size limits.
QSizePolicy policy(QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical, int stretch = 0)
{
    QSizePolicy p(horizontal, vertical);
    p.setHorizontalStretch(stretch);
    p.setVerticalStretch(stretch);
    return p;
}

// Equal minimum and maximum sizes pin the button to 32 by 32, which leaves (32 - 24) / 2 = 4
// pixels around the icon on each side. A caller may loosen this afterwards, as the node delete
// button does. A path that names no resource gives a button without a picture, not an error.
QPushButton *iconButton(QWidget *parent, const char *name, const char *icon)
{
    auto *button = named(new QPushButton(parent), name);
    button->setMinimumSize(32, 32);
    button->setMaximumSize(32, 32);
    button->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(24, 24));
    return button;
}

// The caller picks how the gap behaves: Preferred starts from a height of 40 and may shrink to
// nothing, Expanding claims the free height as well. The layout it is added to owns it.
QSpacerItem *verticalSpacer(QSizePolicy::Policy vertical)
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, vertical);
}

// Layouts placed inside other layouts carry no margins of their own.
template <typename L>
L *innerLayout(const char *name)
{
    // Created without a parent, so the caller has to hand it to another layout with addLayout(),
    // which takes ownership. The spacing is set explicitly because a nested layout would otherwise
    // take its parent's.
    auto *layout = named(new L(), name);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Passing the widget to the constructor installs the layout on it. A widget holds a single layout,
// so this is called once for a given widget; further rows and columns inside it come from
// innerLayout().
template <typename L>
L *widgetLayout(QWidget *widget, const char *name)
{
    auto *layout = named(new L(widget), name);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    return layout;
}

// The window as parent both owns the action and lets connectSlotsByName() find it under its name.
QAction *action(QMainWindow *window, const char *name)
{
    return named(new QAction(window), name);
}

} // namespace

// Expects a window not yet filled: a second call would create a second set of objects and point
// the members at it. The object names matter as much as the members, since slots are matched by
// them at run time and the compiler does not notice a name that no longer fits.
void MainWindowForm::setupUi(QMainWindow *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(1151, 786);
    window->setWindowIcon(QIcon(QStringLiteral(":/appicons/VantoraIcon128.png")));

    // Each action's object name repeats its member, so action_About can be matched with a slot
    // called on_action_About_triggered. Labels are left to retranslateUi().
    action_New_Project = action(window, "action_New_Project");
    action_Open_Project = action(window, "action_Open_Project");
    action_Import_Web_Tour = action(window, "action_Import_Web_Tour");
    action_Save_Project = action(window, "action_Save_Project");
    action_Save_Project_As = action(window, "action_Save_Project_As");
    action_Web_Server = action(window, "action_Web_Server");
    // The slot on_actionE_xit_triggered carries the same odd spelling; renaming one without the
    // other breaks the connection.
    actionE_xit = action(window, "actionE_xit");
    action_Add_Scene = action(window, "action_Add_Scene");
    action_Delete_Scene = action(window, "action_Delete_Scene");
    action_Build_Hi_Res_Scenes = action(window, "action_Build_Hi_Res_Scenes");
    action_Load_Hi_Res_If_Avail = action(window, "action_Load_Hi_Res_If_Avail");
    action_Load_Hi_Res_If_Avail->setCheckable(true);
    action_Add_Node = action(window, "action_Add_Node");
    action_Delete_Node = action(window, "action_Delete_Node");
    action_Properties = action(window, "action_Properties");
    action_ExportMarzipano = action(window, "action_ExportMarzipano");
    action_ExportPanellum = action(window, "action_ExportPanellum");
    action_About = action(window, "action_About");
    action_Undo = action(window, "action_Undo");
    // Starting values: HistoryController::setActions() replaces the keys and the enabled state of
    // the actions it is given. Until then there is nothing to undo, hence disabled.
    action_Undo->setShortcuts(QKeySequence::Undo);
    action_Undo->setEnabled(false);
    action_Redo = action(window, "action_Redo");
    action_Redo->setShortcuts(QKeySequence::Redo);
    action_Redo->setEnabled(false);

    centralWidget = named(new QWidget(window), "centralWidget");
    horizontalLayout = widgetLayout<QHBoxLayout>(centralWidget, "horizontalLayout");

    detailsVerticalLayout = innerLayout<QVBoxLayout>("detailsVerticalLayout");
    // Overrides the 6 from innerLayout(). The boxes' height limits add up to 140 + 110 + 140 + 240
    // = 630, so with three gaps of 1 the column needs at most 633 pixels.
    detailsVerticalLayout->setSpacing(1);

    // Scenes
    scenes_groupBox = named(new QGroupBox(centralWidget), "scenes_groupBox");
    scenes_groupBox->setSizePolicy(policy(QSizePolicy::Minimum, QSizePolicy::Minimum));
    scenes_groupBox->setMaximumSize(300, 140);
    auto *verticalLayout_9 = widgetLayout<QVBoxLayout>(scenes_groupBox, "verticalLayout_9");
    auto *horizontalLayout_9 = innerLayout<QHBoxLayout>("horizontalLayout_9");
    scenes_listWidget = named(new QListWidget(scenes_groupBox), "scenes_listWidget");
    scenes_listWidget->setSizePolicy(policy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    scenes_listWidget->setMinimumHeight(80);
    scenes_listWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    scenes_listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are kept in order of their text, so a row number does not tell when a scene was added
    // and may change when another arrives.
    scenes_listWidget->setSortingEnabled(true);
    horizontalLayout_9->addWidget(scenes_listWidget);
    // Two buttons and one gap take 32 + 6 + 32 = 70 pixels, which fits beside the list's minimum
    // height of 80.
    auto *verticalLayout_3 = innerLayout<QVBoxLayout>("verticalLayout_3");
    addscene_pushButton = iconButton(scenes_groupBox, "addscene_pushButton", ":/texture/icon-add.png");
    addscene_pushButton->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed, 32));
    verticalLayout_3->addWidget(addscene_pushButton);
    deletescene_pushButton = iconButton(scenes_groupBox, "deletescene_pushButton", ":/texture/icon-delete.png");
    verticalLayout_3->addWidget(deletescene_pushButton);
    // Gathers the spare height below the buttons, so they stay at the top.
    verticalLayout_3->addItem(verticalSpacer(QSizePolicy::Preferred));
    horizontalLayout_9->addLayout(verticalLayout_3);
    verticalLayout_9->addLayout(horizontalLayout_9);
    detailsVerticalLayout->addWidget(scenes_groupBox);

    // Scene details
    scenedetails_groupBox = named(new QGroupBox(centralWidget), "scenedetails_groupBox");
    scenedetails_groupBox->setMaximumSize(300, 110);
    auto *verticalLayout_6 = widgetLayout<QVBoxLayout>(scenedetails_groupBox, "verticalLayout_6");
    auto *horizontalLayout_12 = innerLayout<QHBoxLayout>("horizontalLayout_12");
    auto *verticalLayout_11 = innerLayout<QVBoxLayout>("verticalLayout_11");
    auto *horizontalLayout_13 = innerLayout<QHBoxLayout>("horizontalLayout_13");
    label_9 = named(new QLabel(scenedetails_groupBox), "label_9");
    horizontalLayout_13->addWidget(label_9);
    sceneTitle_lineEdit = named(new QLineEdit(scenedetails_groupBox), "sceneTitle_lineEdit");
    horizontalLayout_13->addWidget(sceneTitle_lineEdit);
    verticalLayout_11->addLayout(horizontalLayout_13);
    auto *horizontalLayout_10 = innerLayout<QHBoxLayout>("horizontalLayout_10");
    // Indents the view's figures by 20 under the title; the other margins stay at zero.
    horizontalLayout_10->setContentsMargins(20, 0, 0, 0);
    label_3 = named(new QLabel(scenedetails_groupBox), "label_3");
    horizontalLayout_10->addWidget(label_3);
    currentLat_label = named(new QLabel(scenedetails_groupBox), "currentLat_label");
    horizontalLayout_10->addWidget(currentLat_label);
    label_6 = named(new QLabel(scenedetails_groupBox), "label_6");
    label_6->setMaximumWidth(10);
    horizontalLayout_10->addWidget(label_6);
    label_10 = named(new QLabel(scenedetails_groupBox), "label_10");
    horizontalLayout_10->addWidget(label_10);
    currentLon_label = named(new QLabel(scenedetails_groupBox), "currentLon_label");
    horizontalLayout_10->addWidget(currentLon_label);
    label_5 = named(new QLabel(scenedetails_groupBox), "label_5");
    label_5->setMaximumWidth(10);
    horizontalLayout_10->addWidget(label_5);
    // Takes the free width, which keeps the labels packed to the left instead of spread over the
    // row.
    horizontalLayout_10->addItem(horizontalSpacer());
    verticalLayout_11->addLayout(horizontalLayout_10);
    horizontalLayout_12->addLayout(verticalLayout_11);
    auto *verticalLayout_12 = innerLayout<QVBoxLayout>("verticalLayout_12");
    auto *horizontalLayout_14 = innerLayout<QHBoxLayout>("horizontalLayout_14");
    setNorth_pushButton = iconButton(scenedetails_groupBox, "setNorth_pushButton", ":/texture/icon-north.png");
    horizontalLayout_14->addWidget(setNorth_pushButton);
    turnAround_pushButton = iconButton(scenedetails_groupBox, "turnAround_pushButton", ":/texture/icon-turn.png");
    horizontalLayout_14->addWidget(turnAround_pushButton);
    verticalLayout_12->addLayout(horizontalLayout_14);
    verticalLayout_12->addItem(verticalSpacer(QSizePolicy::Expanding));
    horizontalLayout_12->addLayout(verticalLayout_12);
    verticalLayout_6->addLayout(horizontalLayout_12);
    detailsVerticalLayout->addWidget(scenedetails_groupBox);

    // Node list
    nodelist_groupBox = named(new QGroupBox(centralWidget), "nodelist_groupBox");
    nodelist_groupBox->setSizePolicy(policy(QSizePolicy::Minimum, QSizePolicy::Preferred));
    nodelist_groupBox->setMaximumSize(300, 140);
    auto *verticalLayout_2 = widgetLayout<QVBoxLayout>(nodelist_groupBox, "verticalLayout_2");
    auto *horizontalLayout_2 = innerLayout<QHBoxLayout>("horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(0, 10, 0, 0);
    node_listWidget = named(new QListWidget(nodelist_groupBox), "node_listWidget");
    node_listWidget->setSizePolicy(policy(QSizePolicy::Minimum, QSizePolicy::Minimum));
    node_listWidget->setMinimumHeight(64);
    // A click makes a row current without selecting it, so code has to ask for the current item;
    // the selection does not tell which node is meant.
    node_listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    node_listWidget->setSortingEnabled(true);
    horizontalLayout_2->addWidget(node_listWidget);
    auto *verticalLayout_4 = innerLayout<QVBoxLayout>("verticalLayout_4");
    nodeAdd_pushButton = iconButton(nodelist_groupBox, "nodeAdd_pushButton", ":/texture/icon-add.png");
    verticalLayout_4->addWidget(nodeAdd_pushButton);
    nodeDelete_pushButton = iconButton(nodelist_groupBox, "nodeDelete_pushButton", ":/texture/icon-delete.png");
    // Lifts the upper limit iconButton() set. From here the fixed policy holds the button at its
    // size hint, though never below the 32 by 32 minimum.
    nodeDelete_pushButton->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    nodeDelete_pushButton->setSizePolicy(policy(QSizePolicy::Fixed, QSizePolicy::Fixed, 32));
    verticalLayout_4->addWidget(nodeDelete_pushButton);
    verticalLayout_4->addItem(verticalSpacer(QSizePolicy::Preferred));
    horizontalLayout_2->addLayout(verticalLayout_4);
    verticalLayout_2->addLayout(horizontalLayout_2);
    detailsVerticalLayout->addWidget(nodelist_groupBox);

    // Node details
    nodedetails_groupBox = named(new QGroupBox(centralWidget), "nodedetails_groupBox");
    nodedetails_groupBox->setSizePolicy(policy(QSizePolicy::Minimum, QSizePolicy::Maximum));
    // Equal minimum and maximum make this box exactly 240 high, whatever its contents ask for.
    nodedetails_groupBox->setMinimumHeight(240);
    nodedetails_groupBox->setMaximumSize(300, 240);
    auto *verticalLayout = widgetLayout<QVBoxLayout>(nodedetails_groupBox, "verticalLayout");

    auto *horizontalLayout_4 = innerLayout<QHBoxLayout>("horizontalLayout_4");
    auto *verticalLayout_10 = innerLayout<QVBoxLayout>("verticalLayout_10");
    auto *horizontalLayout_3 = innerLayout<QHBoxLayout>("horizontalLayout_3");
    label_11 = named(new QLabel(nodedetails_groupBox), "label_11");
    horizontalLayout_3->addWidget(label_11);
    nodetitle_lineEdit = named(new QLineEdit(nodedetails_groupBox), "nodetitle_lineEdit");
    horizontalLayout_3->addWidget(nodetitle_lineEdit);
    verticalLayout_10->addLayout(horizontalLayout_3);
    auto *horizontalLayout_6 = innerLayout<QHBoxLayout>("horizontalLayout_6");
    label_7 = named(new QLabel(nodedetails_groupBox), "label_7");
    label_7->setSizePolicy(policy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    label_7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalLayout_6->addWidget(label_7);
    node_arrivalLat_lineEdit = named(new QLineEdit(nodedetails_groupBox), "node_arrivalLat_lineEdit");
    node_arrivalLat_lineEdit->setMinimumWidth(30);
    // A line edit would otherwise widen with the row; the limits keep it between 30 and 40 pixels
    // and leave the slack to the spacer at the end.
    node_arrivalLat_lineEdit->setMaximumWidth(40);
    horizontalLayout_6->addWidget(node_arrivalLat_lineEdit);
    label_4 = named(new QLabel(nodedetails_groupBox), "label_4");
    label_4->setMaximumWidth(10);
    horizontalLayout_6->addWidget(label_4);
    label = named(new QLabel(nodedetails_groupBox), "label");
    horizontalLayout_6->addWidget(label);
    node_arrivalLon_lineEdit = named(new QLineEdit(nodedetails_groupBox), "node_arrivalLon_lineEdit");
    node_arrivalLon_lineEdit->setMinimumWidth(30);
    node_arrivalLon_lineEdit->setMaximumWidth(40);
    horizontalLayout_6->addWidget(node_arrivalLon_lineEdit);
    label_2 = named(new QLabel(nodedetails_groupBox), "label_2");
    horizontalLayout_6->addWidget(label_2);
    horizontalLayout_6->addItem(horizontalSpacer());
    verticalLayout_10->addLayout(horizontalLayout_6);
    horizontalLayout_4->addLayout(verticalLayout_10);
    auto *verticalLayout_5 = innerLayout<QVBoxLayout>("verticalLayout_5");
    auto *horizontalLayout_7 = innerLayout<QHBoxLayout>("horizontalLayout_7");
    // Despite its name this button moves the node: MainWindow connects it to
    // NodeEditor::moveNodeToView().
    nodeSet_pushButton = iconButton(nodedetails_groupBox, "nodeSet_pushButton", ":/texture/icon-move.png");
    horizontalLayout_7->addWidget(nodeSet_pushButton);
    nodeGo_pushButton = iconButton(nodedetails_groupBox, "nodeGo_pushButton", ":/texture/icon-go.png");
    horizontalLayout_7->addWidget(nodeGo_pushButton);
    verticalLayout_5->addLayout(horizontalLayout_7);
    verticalLayout_5->addItem(verticalSpacer(QSizePolicy::Expanding));
    horizontalLayout_4->addLayout(verticalLayout_5);
    verticalLayout->addLayout(horizontalLayout_4);

    auto *horizontalLayout_5 = innerLayout<QHBoxLayout>("horizontalLayout_5");
    label_8 = named(new QLabel(nodedetails_groupBox), "label_8");
    label_8->setMaximumWidth(50);
    label_8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalLayout_5->addWidget(label_8);
    nodedestination_comboBox = named(new QComboBox(nodedetails_groupBox), "nodedestination_comboBox");
    nodedestination_comboBox->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    // Concerns text typed into an editable box. Items appended by code stay in the order they were
    // added, so whoever fills the box decides the order.
    nodedestination_comboBox->setInsertPolicy(QComboBox::InsertAlphabetically);
    horizontalLayout_5->addWidget(nodedestination_comboBox);
    verticalLayout->addLayout(horizontalLayout_5);

    auto *horizontalLayout_8 = innerLayout<QHBoxLayout>("horizontalLayout_8");
    auto *verticalLayout_7 = innerLayout<QVBoxLayout>("verticalLayout_7");
    nodedescription_plainTextEdit = named(new QPlainTextEdit(nodedetails_groupBox), "nodedescription_plainTextEdit");
    // In a row as high as the 96 pixel type box beside it, 64 here and a gap of 6 leave 26 pixels
    // for the URL field below.
    nodedescription_plainTextEdit->setMaximumHeight(64);
    verticalLayout_7->addWidget(nodedescription_plainTextEdit);
    nodeUrl_lineEdit = named(new QLineEdit(nodedetails_groupBox), "nodeUrl_lineEdit");
    verticalLayout_7->addWidget(nodeUrl_lineEdit);
    horizontalLayout_8->addLayout(verticalLayout_7);
    auto *verticalLayout_8 = innerLayout<QVBoxLayout>("verticalLayout_8");
    nodetype_comboBox = named(new NodeTypeBox(nodedetails_groupBox), "nodetype_comboBox");
    nodetype_comboBox->setMinimumSize(96, 96);
    nodetype_comboBox->setMaximumSize(96, 96);
    nodetype_comboBox->setIconSize(QSize(64, 64));
    verticalLayout_8->addWidget(nodetype_comboBox);
    horizontalLayout_8->addLayout(verticalLayout_8);
    verticalLayout->addLayout(horizontalLayout_8);
    detailsVerticalLayout->addWidget(nodedetails_groupBox);

    horizontalLayout->addLayout(detailsVerticalLayout);

    // Viewer
    displayVerticalLayout = innerLayout<QVBoxLayout>("displayVerticalLayout");
    displayVerticalLayout->setSpacing(1);
    displayVerticalLayout->setSizeConstraint(QLayout::SetNoConstraint);
    // A child of the central widget, so disabling that widget disables the viewer along with the
    // lists.
    display = named(new SceneViewWidget(centralWidget), "display");
    // Receives the width the column cannot use. At 1151 pixels, less margins of 22, a gap of 6 and
    // a column of 300, that is 823.
    display->setSizePolicy(policy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    display->setMinimumSize(500, 500);
    displayVerticalLayout->addWidget(display);
    horizontalLayout->addLayout(displayVerticalLayout);

    window->setCentralWidget(centralWidget);

    menuBar = named(new QMenuBar(window), "menuBar");
    menu_File = named(new QMenu(menuBar), "menu_File");
    // Names and titles differ here: this menu appears as Edit, while menu_Edit below appears as
    // Scenes.
    menu_EditHistory = named(new QMenu(menuBar), "menu_EditHistory");
    menu_Tour = named(new QMenu(menuBar), "menu_Tour");
    menu_Edit = named(new QMenu(menuBar), "menu_Edit");
    menu_Nodes = named(new QMenu(menuBar), "menu_Nodes");
    menu_Help = named(new QMenu(menuBar), "menu_Help");
    window->setMenuBar(menuBar);
    mainToolBar = named(new QToolBar(window), "mainToolBar");
    window->addToolBar(Qt::TopToolBarArea, mainToolBar);
    statusBar = named(new QStatusBar(window), "statusBar");
    // Set before anyone asks the window for statusBar(), which would create a bar of its own if
    // none were there.
    window->setStatusBar(statusBar);

    menuBar->addAction(menu_File->menuAction());
    menuBar->addAction(menu_EditHistory->menuAction());
    menuBar->addAction(menu_Tour->menuAction());
    menuBar->addAction(menu_Edit->menuAction());
    menuBar->addAction(menu_Nodes->menuAction());
    menuBar->addAction(menu_Help->menuAction());
    // MainWindow::setUpJobs() goes through its menu bar to find what to disable during a job, so
    // an action put in a menu is held off too unless listed there as harmless.
    menu_File->addAction(action_New_Project);
    menu_File->addAction(action_Open_Project);
    menu_File->addAction(action_Import_Web_Tour);
    menu_File->addSeparator();
    menu_File->addAction(action_Save_Project);
    menu_File->addAction(action_Save_Project_As);
    menu_File->addSeparator();
    menu_File->addAction(action_Web_Server);
    menu_File->addSeparator();
    menu_File->addAction(actionE_xit);
    menu_EditHistory->addAction(action_Undo);
    menu_EditHistory->addAction(action_Redo);
    menu_Tour->addAction(action_Properties);
    menu_Tour->addSeparator();
    menu_Tour->addAction(action_ExportMarzipano);
    menu_Tour->addAction(action_ExportPanellum);
    menu_Edit->addAction(action_Add_Scene);
    menu_Edit->addAction(action_Delete_Scene);
    menu_Edit->addSeparator();
    menu_Edit->addAction(action_Build_Hi_Res_Scenes);
    menu_Edit->addSeparator();
    menu_Edit->addAction(action_Load_Hi_Res_If_Avail);
    menu_Nodes->addAction(action_Add_Node);
    menu_Nodes->addAction(action_Delete_Node);
    menu_Help->addAction(action_About);

    // Writes through the pointers set above, so it cannot run before the objects exist.
    retranslateUi(window);
    // Looks among the children present now for slots named on_, object name, underscore, signal.
    // Objects created after this call have to be connected by hand.
    QMetaObject::connectSlotsByName(window);
}

// Can run again after a change of language, but it writes starting values as well as labels: the
// view figures and the arrival latitude return to 0, and Undo and Redo lose the name of their
// step.
void MainWindowForm::retranslateUi(QMainWindow *window)
{
    // The fixed context has to match the one in the translation files. A text without a
    // translation comes back as written here.
    auto tr = [](const char *text) { return QCoreApplication::translate("MainWindow", text); };
    window->setWindowTitle(tr("Vantora"));
    window->setAccessibleName(tr("Vantora"));
    action_New_Project->setText(tr("&New Project"));
    action_Open_Project->setText(tr("&Open Project"));
    action_Import_Web_Tour->setText(tr("&Import Web Tour\u2026"));
    action_Save_Project->setText(tr("&Save Project"));
    action_Save_Project_As->setText(tr("Save Project &As"));
    action_Save_Project_As->setToolTip(tr("Save Project As"));
    action_Web_Server->setText(tr("&Web Server"));
    actionE_xit->setText(tr("E&xit"));
    action_Add_Scene->setText(tr("&Add"));
    action_Delete_Scene->setText(tr("&Delete"));
    action_Build_Hi_Res_Scenes->setText(tr("Batch &Build Hi-Res Scenes"));
    action_Load_Hi_Res_If_Avail->setText(tr("Load &Hi-Res Images"));
    action_Add_Node->setText(tr("&Add"));
    action_Delete_Node->setText(tr("&Delete"));
    action_Properties->setText(tr("P&roperties"));
    action_ExportMarzipano->setText(tr("Export &Marzipano"));
    action_ExportPanellum->setText(tr("Export &Panellum"));
    action_About->setText(tr("&About"));
    // The window names the step to be undone or redone once there is one.
    action_Undo->setText(tr("&Undo"));
    action_Redo->setText(tr("&Redo"));

    centralWidget->setAccessibleName(tr("Vantora"));
    scenes_groupBox->setTitle(tr("Scenes"));
    addscene_pushButton->setText(QString());
    deletescene_pushButton->setText(QString());
    scenedetails_groupBox->setTitle(tr("Scene Details"));
    label_9->setText(tr("Title:"));
    label_3->setText(tr("Lat:"));
    currentLat_label->setText(tr("0"));
    // The degree sign as its two UTF-8 bytes in octal: 302 is C2 and 260 is B0, together U+00B0.
    // translate() reads its source text as UTF-8.
    label_6->setText(tr("\302\260"));
    label_10->setText(tr(", Lon:"));
    currentLon_label->setText(tr("0"));
    label_5->setText(tr("\302\260"));
    nodelist_groupBox->setTitle(tr("Nodes"));
    nodedetails_groupBox->setTitle(tr("Node Details"));
    label_11->setText(tr("Title:"));
    nodetitle_lineEdit->setPlaceholderText(tr("Title"));
    label_7->setText(tr("Arr. Lat"));
    node_arrivalLat_lineEdit->setText(tr("0"));
    node_arrivalLat_lineEdit->setPlaceholderText(tr("0"));
    label_4->setText(tr("\302\260"));
    label->setText(tr("Lon"));
    // A placeholder is drawn only while the field is empty, and text() then returns an empty
    // string, not 0.
    node_arrivalLon_lineEdit->setPlaceholderText(tr("0"));
    label_2->setText(tr("\302\260"));
    nodeSet_pushButton->setToolTip(tr("Move Node"));
    nodeGo_pushButton->setToolTip(tr("Go to Destination"));
    label_8->setText(tr("Dest"));
    nodedescription_plainTextEdit->setPlaceholderText(tr("Description"));
    nodeUrl_lineEdit->setPlaceholderText(tr("Media / Link URL"));
    // Gives screen readers a name for the box, which has no label of its own beside it.
    nodetype_comboBox->setAccessibleName(tr("Node Type"));

    menu_File->setTitle(tr("&File"));
    menu_EditHistory->setTitle(tr("&Edit"));
    menu_Tour->setTitle(tr("&Tour"));
    menu_Edit->setTitle(tr("&Scenes"));
    menu_Nodes->setTitle(tr("&Nodes"));
    menu_Help->setTitle(tr("&Help"));
}
