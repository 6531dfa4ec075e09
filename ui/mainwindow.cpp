/*
 * Builds the editor window and takes it down again. The constructor fills the form, reads the
 * settings, then wires up history, editors, project and jobs, in an order that later steps depend
 * on. User input reaches the node editor through gated connections; the editor's requests to show
 * a scene or a message come back over plain ones. The editors share one document and undo stack,
 * which the destructor silences before it deletes what listens to them.
 */
#include "ui/mainwindow.h"

#include "model/nodetype.h"
#include "model/settingsstore.h"
#include "ui/commandgate.h"
#include "ui_mainwindow.h"
#include "ui/floorplans/floorplanpanel.h"
#include "ui/nodes/nodeeditor.h"
#include "ui/nodes/nodeiconeditor.h"
#include "ui/nodetypetitle.h"
#include "ui/project/projectcontroller.h"
#include "ui/scenes/scenelistcontroller.h"
#include "ui/settingskeys.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include "ui/logging.h"
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>

namespace {
const char *const nodeTypeStyleSheet = "QComboBox, QComboBox QAbstractItemView { background-color: #8888AA; } "
                                       "QComboBox[enabled=false] { background-color: #EEEEEE; }";
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , fileDialogOptions(QFileDialog::DontUseNativeDialog)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    // Made before the web server's values are read and before setUpWork() hands the pointer to the
    // export and import controllers.
    settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsStore::organisation,
                             SettingsStore::application);

    fillNodeTypeBox();
    // The panels' column keeps the width of its panels and scrolls on a short screen,
    // with room kept for the scroll bar so that nothing moves when it comes.
    ui->details_scrollArea->setFixedWidth(ui->details_widget->sizeHint().width()
                                          + ui->details_scrollArea->verticalScrollBar()->sizeHint().width());
    ui->nodetype_comboBox->setStyleSheet(QString::fromLatin1(nodeTypeStyleSheet));

    webServer.setCommand(
        settings->value(SettingsKeys::webServerCommand, QStringLiteral("php -S localhost:8000")).toString());
    webServer.setFolder(settings->value(SettingsKeys::webServerFolder, QString()).toString());

    history.setActions(ui->action_Undo, ui->action_Redo);
    connect(&history, &HistoryController::stepped, this, &MainWindow::showChangedPlace);
    setUpNodeEditor();
    connectScenes();
    connectProject();
    // Dereferences project for the import controller, so the project controller has to exist by
    // now.
    setUpWork();
    setUpFloorPlans();
    showEmptyTour();

    // Connected by hand: the slot's name does not join an object name and a signal, so connecting
    // by name cannot match it.
    connect(ui->display, &SceneViewWidget::realBearingChanged, this, &MainWindow::on_realBearingChanged);
    setUpKeys();
    // Collects the actions found in the menus at this moment; one put straight into a menu later
    // would stay enabled while a job runs.
    setUpJobs();
    setUpViewPreferences();
    placeOnScreen();
}

MainWindow::~MainWindow()
{
    // The history empties itself when it goes and would then update the form's
    // actions, which are gone by then.
    undoStack.disconnect();
    // The document is a member and outlives this body, so its signals must not reach the editors
    // deleted below.
    document.disconnect();
    ui->display->clearScene();
    // They work the form's widgets: gone before they are.
    delete nodeEditor;
    nodeEditor = nullptr;
    delete floorPlans;
    floorPlans = nullptr;
    delete scenes;
    scenes = nullptr;
    delete project;
    project = nullptr;
    // Frees the holder of the pointers; the widgets are the window's children and go later, in the
    // base class destructor.
    delete ui;
    ui = nullptr;
    delete settings;
    settings = nullptr;
}

void MainWindow::setOption(bool native)
{
    qCDebug(lcUi) << "setOption(" << native << ")";
    // Native dialogs mean no flags at all. The icon editor and the export and import controllers
    // were given this member's address, not its value.
    fileDialogOptions = native ? QFileDialog::Options() : QFileDialog::DontUseNativeDialog;
    qCDebug(lcUi) << "setOption complete";
}

// Index of an item equals the node type it stands for; the node editor relies on it.
void MainWindow::fillNodeTypeBox()
{
    // Appending to an empty box makes index and type agree: type 0 lands at index 0, type 1 at
    // index 1. The title goes to the tool tip and the accessible text, since the item itself shows
    // only an icon.
    for (int type = 0; type < NodeTypeOfferedCount; ++type) {
        const QImage image(QString::fromLatin1(nodeTypeTexture(type)));
        ui->nodetype_comboBox->addItem(QIcon(QPixmap::fromImage(image)), QString(), QVariant(type));
        const QString title = nodeTypeTitle(type);
        ui->nodetype_comboBox->setItemData(type, title, Qt::ToolTipRole);
        ui->nodetype_comboBox->setItemData(type, title, Qt::AccessibleTextRole);
    }
    ui->nodetype_comboBox->setToolTip(nodeTypeTitle(ui->nodetype_comboBox->currentIndex()));
}

// The window opens on an empty, unnamed tour.
void MainWindow::showEmptyTour()
{
    project->startEmpty();
    ui->addscene_pushButton->setFocus();
}

void MainWindow::setUpNodeEditor()
{
    nodeEditor = new NodeEditor(document, undoStack, *ui, this);
    nodeEditor->iconEditor()->setDialogOptions(&fileDialogOptions);
    CommandGate::connect(ui->nodeAdd_pushButton, &QPushButton::clicked, nodeEditor, &NodeEditor::addNode);
    CommandGate::connect(ui->action_Add_Node, &QAction::triggered, nodeEditor, &NodeEditor::addNode);
    CommandGate::connect(ui->nodeDelete_pushButton, &QPushButton::clicked, nodeEditor, &NodeEditor::deleteNode);
    CommandGate::connect(ui->action_Delete_Node, &QAction::triggered, nodeEditor, &NodeEditor::deleteNode);
    CommandGate::connect(ui->nodeSet_pushButton, &QPushButton::clicked, nodeEditor, &NodeEditor::moveNodeToView);
    CommandGate::connect(ui->nodeGo_pushButton, &QPushButton::clicked, nodeEditor, &NodeEditor::goToDestination);
    // The viewer is disabled with the lists while long work runs: a dragged hotspot is a node edit.
    CommandGate::connect(ui->display, &SceneViewWidget::nodePicked, nodeEditor, &NodeEditor::pickNode);
    CommandGate::connect(ui->display, &SceneViewWidget::nodeDragged, nodeEditor, &NodeEditor::dragNode);
    connect(nodeEditor, &NodeEditor::goToScene, this,
            [this](const QString &sceneId, int lat, int lon) { changeScene(sceneId, lat, lon); });
    connect(nodeEditor, &NodeEditor::message, this, [this](const QString &text) { statusBar()->showMessage(text); });
}

// Both angles come in thousandths of a degree. The division drops the fraction towards zero, so
// 45999 shows 45 and -500 shows 0.
void MainWindow::on_realBearingChanged(int lat, int lon)
{
    qCDebug(lcUi) << "on_realBearingChanged( " << lat << lon;
    ui->currentLon_label->setText(QString::number(lon / 1000));
    ui->currentLat_label->setText(QString::number(lat / 1000));
    qCDebug(lcUi) << "on_realBearingChanged complete";
}
