// The node side of the main window: add, delete, move, follow a link, pick from the
// list, edit the fields, and keep the node widgets in step with the current scene.
#include "ui/mainwindow.h"

#include "model/nodetype.h"
#include "ui/commands/changenodecommand.h"
#include "ui/commands/listentrycommand.h"
#include "ui/commands/changetourpropertiescommand.h"
#include "model/tourproperties.h"
#include "ui/scenenames.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include "ui/logging.h"
#include <QGroupBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace {
int refreshNodesDepth = 0;

// Millidegrees shown as degrees: 45500 reads 45.5, 0 reads 0.
QString degreesText(int millidegrees)
{
    return QString::number(float(millidegrees) / 1000.0f, 'g', 6);
}

// Degrees typed by the user as millidegrees, truncated toward zero; text that is not a
// number gives 0. Values beyond what an int holds are pinned to its range rather than
// left to overflow.
int millidegreesFromText(const QString &text)
{
    const double value = std::trunc(text.toDouble() * 1000.0);
    if (!std::isfinite(value))
        return 0;
    const double low = std::numeric_limits<int>::min();
    const double high = std::numeric_limits<int>::max();
    return int(qBound(low, value, high));
}

// Field edits change a node only when the value differs from the node's, so the echo
// a refresh sets off in the widgets ends here. The node as it would become, or
// nothing when the value is the node's already.
template <typename Value, typename Setter>
std::optional<Node> edited(const Node &node, Value (Node::*get)() const, Setter set, const Value &value)
{
    if ((node.*get)() == value)
        return std::nullopt;
    Node after = node;
    (after.*set)(value);
    return after;
}

bool sameFields(const Node &a, const Node &b)
{
    const auto fields = [](const Node &n) {
        return std::make_tuple(n.type(), n.lat(), n.lon(), n.title(), n.description(), n.destId(), n.url(),
                               n.arrivalLat(), n.arrivalLon());
    };
    return fields(a) == fields(b);
}

// Keystrokes in the description fold into one undo step per node.
constexpr int descriptionMergeId = 1;
} // namespace

const Node &MainWindow::currentNode() const
{
    return tour.sceneById(currentSceneId).nodeById(currentNodeId);
}

// Every edit of the current node is one step of the undo history. False when there is
// no current node or nothing would change.
bool MainWindow::changeCurrentNode(const Node &after, const QString &text, int mergeId)
{
    const Node &before = currentNode();
    if (!before.isValid() || sameFields(before, after))
        return false;
    auto *step = new ChangeNodeCommand(document, currentSceneId, before, after, text, mergeId);
    // A Start node says where the tour begins: placing one, moving it or making a
    // node one makes its scene the first scene and its place the first view, in the
    // same step of the history, so Tour Properties and both exports agree with it.
    TourProperties first = TourProperties::of(tour);
    const TourProperties kept = first;
    if (nodeTypeCategory(after.type()) == Start) {
        first.startingScene = currentSceneId;
        first.startingSceneLat = after.lat();
        first.startingSceneLon = after.lon();
    }
    if (first == kept) {
        undoStack.push(step);
        return true;
    }
    undoStack.beginMacro(text);
    undoStack.push(step);
    undoStack.push(new ChangeTourPropertiesCommand(document, kept, first, tr("Set First View")));
    undoStack.endMacro();
    statusBar()->showMessage(tr("The tour now starts in \"%1\", looking at its Start node.")
                                 .arg(tour.sceneById(currentSceneId).sceneName()));
    return true;
}

void MainWindow::refreshNodes(const QString &id)
{
    if (refreshNodesDepth >= 1) {
        qCDebug(lcUi) << "refreshNodes() re-entrant call - exited";
        return;
    }
    ++refreshNodesDepth;
    qCDebug(lcUi) << "refreshNodes(" << id << ") started";

    const Scene &scene = tour.sceneById(currentSceneId);
    QListWidget *list = ui->node_listWidget;

    for (const Node &node : scene.nodes()) {
        const QIcon icon(QString::fromLatin1(nodeTypeMenuIcon(node.type())));
        if (QListWidgetItem *item = findListWidgetById(list, node.id())) {
            item->setText(node.title());
            item->setIcon(icon);
            qCDebug(lcUi) << " --- node update:  " << node.id();
        } else {
            auto *added = new NaturalListItem(node.title());
            added->setData(Qt::UserRole, node.id());
            added->setIcon(icon);
            list->insertItem(list->count(), added);
            qCDebug(lcUi) << " --- node add:     " << node.id();
        }
    }

    const QList<QListWidgetItem *> items = list->findItems(QString(), Qt::MatchContains);
    for (QListWidgetItem *item : items) {
        const QString itemId = item->data(Qt::UserRole).toString();
        if (!scene.nodeById(itemId).isValid()) {
            delete findListWidgetById(list, itemId);
            qCDebug(lcUi) << " --- node remove: " << itemId;
        }
    }

    const Node &node = scene.nodeById(id);
    if (node.isValid()) {
        currentNodeId = id;
        list->clearSelection();
        if (QListWidgetItem *item = findListWidgetById(list, id))
            list->setCurrentItem(item, QItemSelectionModel::Select);
        QComboBox *destinations = ui->nodedestination_comboBox;
        if (destinations->currentData(Qt::UserRole).toString() != node.destId())
            destinations->setCurrentIndex(
                destinations->findData(node.destId(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (ui->nodetype_comboBox->currentIndex() != node.type())
            ui->nodetype_comboBox->setCurrentIndex(node.type());
        ui->node_arrivalLon_lineEdit->setText(degreesText(node.arrivalLon()));
        ui->node_arrivalLat_lineEdit->setText(degreesText(node.arrivalLat()));
        ui->nodetitle_lineEdit->setText(node.title());
        // Setting the same text again would put the cursor back to the start while the
        // user types, so the box is only written when it shows something else.
        QTextDocument *description = ui->nodedescription_plainTextEdit->document();
        if (description->toPlainText() != node.description())
            description->setPlainText(node.description());
        ui->nodeUrl_lineEdit->setText(node.url());
    } else {
        // Cleared first, so the change handlers set off below find no node to change.
        currentNodeId.clear();
        ui->nodetype_comboBox->setCurrentIndex(0);
        ui->node_arrivalLat_lineEdit->setText(QStringLiteral("0"));
        ui->node_arrivalLon_lineEdit->setText(QStringLiteral("0"));
        ui->nodetitle_lineEdit->clear();
        ui->nodedescription_plainTextEdit->document()->clear();
        ui->nodeUrl_lineEdit->clear();
        ui->nodedestination_comboBox->setCurrentIndex(-1);
        list->setCurrentRow(-1);
        list->clearSelection();
    }

    const bool haveScene = !currentSceneId.isEmpty();
    ui->nodelist_groupBox->setEnabled(haveScene);
    // Nothing typed there could be kept without a node to keep it in.
    ui->nodedetails_groupBox->setEnabled(haveScene && !currentNodeId.isEmpty());
    ui->action_Add_Node->setEnabled(haveScene);
    ui->nodeAdd_pushButton->setEnabled(haveScene);

    const bool haveNode = !list->selectedItems().isEmpty();
    ui->action_Delete_Node->setEnabled(haveNode);
    ui->nodeDelete_pushButton->setEnabled(haveNode);

    const bool haveSceneSelected = !ui->scenes_listWidget->selectedItems().isEmpty();
    ui->action_Delete_Scene->setEnabled(haveSceneSelected);
    ui->deletescene_pushButton->setEnabled(haveSceneSelected);

    ui->display->setSelectedNode(currentNodeId);
    ui->display->refresh();

    qCDebug(lcUi) << "refreshNode(" << id << ") complete";
    --refreshNodesDepth;
}

void MainWindow::addNode()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "Node_Add(" << ui->display->currentLon() << ", " << ui->display->currentLat() << ")";
    const Scene &scene = tour.sceneById(currentSceneId);
    if (scene.isValid()) {
        Node node;
        node.setType(1);
        node.setLat(ui->display->currentLat());
        node.setLon(ui->display->currentLon());
        undoStack.push(NodeListCommand::adding(document, currentSceneId, node, tr("Add Node")));
        refreshNodes(node.id());
    }
}

void MainWindow::on_nodeAdd_pushButton_clicked()
{
    addNode();
}

void MainWindow::on_action_Add_Node_triggered()
{
    addNode();
}

void MainWindow::deleteNode()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "Node_Delete(" << currentNodeId << ")";
    if (auto *command = NodeListCommand::deleting(document, currentSceneId, currentNodeId, tr("Delete Node")))
        undoStack.push(command);
    refreshNodes(QString());
    qCDebug(lcUi) << "Node_Delete() complete";
}

void MainWindow::on_nodeDelete_pushButton_clicked()
{
    deleteNode();
}

void MainWindow::on_action_Delete_Node_triggered()
{
    deleteNode();
}

void MainWindow::on_nodeSet_pushButton_clicked()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_nodeSet_pushButton_clicked(" << ui->display->currentLon() << ", " << ui->display->currentLat()
             << ")";
    Node moved = currentNode();
    moved.setLat(ui->display->currentLat());
    moved.setLon(ui->display->currentLon());
    changeCurrentNode(moved, tr("Move Node"));
    refreshNodes(currentNodeId);
    qCDebug(lcUi) << "on_nodeSet_pushButton_clicked complete";
}

void MainWindow::on_nodeGo_pushButton_clicked()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_nodeGo_pushButton_clicked()";
    // A copy: changing the scene refreshes the widgets and may move the tour's lists.
    const Node node = currentNode();
    const QString destId = tour.sceneById(node.destId()).id();
    if (!destId.isEmpty()) {
        changeScene(destId);
        // The exported tours open the destination at the stored arrival view as it
        // is, in the panorama's own angles; the editor shows the same view.
        ui->display->setView(node.arrivalLat(), node.arrivalLon());
    }
    qCDebug(lcUi) << "on_nodeGo_pushButton_clicked complete";
}

void MainWindow::on_node_listWidget_itemClicked(QListWidgetItem *item)
{
    if (workRunning)
        return;
    const QString id = item ? item->data(Qt::UserRole).toString() : QString();
    qCDebug(lcUi) << "node_listWidget_itemClicked(" << id << ")";
    refreshNodes(id);
    const Node &node = currentNode();
    ui->display->setView(node.lat(), node.lon());
    qCDebug(lcUi) << "node_listWidget_currentItemChanged() complete";
}

void MainWindow::on_nodetitle_lineEdit_editingFinished()
{
    qCDebug(lcUi) << "on_nodetitle_lineEdit_editingFinished()";
    const QString text = ui->nodetitle_lineEdit->text();
    if (const std::optional<Node> after = edited(currentNode(), &Node::title, &Node::setTitle, text)) {
        changeCurrentNode(*after, tr("Change Node Title"));
        refreshNodes(currentNodeId);
    }
    qCDebug(lcUi) << "on_nodetitle_lineEdit_editingFinished complete";
}

void MainWindow::on_nodeUrl_lineEdit_editingFinished()
{
    qCDebug(lcUi) << "on_nodeUrl_lineEdit_editingFinished()";
    const QString text = ui->nodeUrl_lineEdit->text();
    if (const std::optional<Node> after = edited(currentNode(), &Node::url, &Node::setUrl, text)) {
        changeCurrentNode(*after, tr("Change Node Address"));
        refreshNodes(currentNodeId);
    }
    qCDebug(lcUi) << "on_nodeUrl_lineEdit_editingFinished complete";
}

void MainWindow::on_nodedescription_plainTextEdit_textChanged()
{
    qCDebug(lcUi) << "on_nodedescription_plainTextEdit_textChanged()";
    const QString text = ui->nodedescription_plainTextEdit->document()->toPlainText();
    if (const std::optional<Node> after = edited(currentNode(), &Node::description, &Node::setDescription, text)) {
        changeCurrentNode(*after, tr("Change Node Description"), descriptionMergeId);
        refreshNodes(currentNodeId);
    }
    qCDebug(lcUi) << "on_nodedescription_plainTextEdit_textChanged complete";
}

void MainWindow::on_node_arrivalLat_lineEdit_editingFinished()
{
    qCDebug(lcUi) << "on_node_arrivalLat_lineEdit_editingFinished()";
    const int value = millidegreesFromText(ui->node_arrivalLat_lineEdit->text());
    if (const std::optional<Node> after = edited(currentNode(), &Node::arrivalLat, &Node::setArrivalLat, value)) {
        changeCurrentNode(*after, tr("Change Arrival View"));
        refreshNodes(currentNodeId);
    }
    qCDebug(lcUi) << "on_node_arrivalLat_lineEdit_editingFinished complete";
}

void MainWindow::on_node_arrivalLon_lineEdit_editingFinished()
{
    qCDebug(lcUi) << "on_node_arrivalLon_lineEdit_editingFinished()";
    const int value = millidegreesFromText(ui->node_arrivalLon_lineEdit->text());
    if (const std::optional<Node> after = edited(currentNode(), &Node::arrivalLon, &Node::setArrivalLon, value)) {
        changeCurrentNode(*after, tr("Change Arrival View"));
        refreshNodes(currentNodeId);
    }
    qCDebug(lcUi) << "on_node_arrivalLon_lineEdit_editingFinished complete";
}

void MainWindow::on_nodetype_comboBox_currentIndexChanged(int index)
{
    qCDebug(lcUi) << "on_nodetype_comboBox_currentIndexChanged( " << index << " )";
    Node node = currentNode();
    if (node.type() != index) {
        node.setType(index);
        // A link with no title of its own is named after the scene it leads to; one
        // step takes back both.
        if (node.title().isEmpty())
            node.setTitle(ui->nodedestination_comboBox->currentText());
        changeCurrentNode(node, tr("Change Node Type"));
        refreshNodes(currentNodeId);
    }
    qCDebug(lcUi) << "on_nodetype_comboBox_currentIndexChanged complete";
}

void MainWindow::on_nodedestination_comboBox_currentIndexChanged(int index)
{
    qCDebug(lcUi) << "on_nodedestination_comboBox_currentIndexChanged( " << index << ")";
    Node node = currentNode();
    const QString destId = tour.scene(index).id();
    if (node.destId() != destId) {
        // An empty id is ignored by the node: clearing the box never drops a destination.
        node.setDestId(destId);
        changeCurrentNode(node, tr("Change Node Destination"));
        refreshNodes(currentNodeId);
    }
    qCDebug(lcUi) << "on_nodedestination_comboBox_currentIndexChanged complete";
}
