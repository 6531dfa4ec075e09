#include "ui/nodes/nodeeditor.h"

#include "model/nodetype.h"
#include "model/tourdocument.h"
#include "model/tourproperties.h"
#include "ui/commands/changenodecommand.h"
#include "ui/commands/changetourpropertiescommand.h"
#include "ui/commands/listentrycommand.h"
#include "ui/logging.h"
#include "ui/nodes/nodeiconeditor.h"
#include "ui/nodes/nodelistmodel.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QUndoStack>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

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

bool sameFields(const Node &a, const Node &b)
{
    const auto fields = [](const Node &n) {
        return std::make_tuple(n.type(), n.lat(), n.lon(), n.title(), n.description(), n.destId(), n.url(),
                               n.arrivalLat(), n.arrivalLon(), n.iconPath(), n.iconSize());
    };
    return fields(a) == fields(b);
}

// Keystrokes in the description fold into one undo step per node.
constexpr int descriptionMergeId = 1;

} // namespace

NodeEditor::NodeEditor(TourDocument &document, QUndoStack &history, Ui::MainWindow &form, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_history(history)
    , m_form(form)
    , m_model(new NodeListModel(document, this))
    , m_sorted(new NodeListSortModel(this))
{
    m_sorted->setSourceModel(m_model);
    m_form.node_listWidget->setModel(m_sorted);
    m_form.display->followNodes(&m_document, QString());
    followDocument();
    followList();
    followFields();
    m_icons = new NodeIconEditor(document, history, form, *this);
    connect(m_icons, &NodeIconEditor::message, this, &NodeEditor::message);
    showFields();
}

const Node &NodeEditor::currentNode() const
{
    return m_document.node(m_sceneId, m_nodeId);
}

QString NodeEditor::nodeIdAt(const QModelIndex &viewIndex) const
{
    return viewIndex.data(NodeListModel::NodeIdRole).toString();
}

void NodeEditor::followDocument()
{
    // An undo or redo shows in the fields and the viewer's selection at once.
    connect(&m_document, &TourDocument::nodeChanged, this, [this](const QString &sceneId, const QString &nodeId) {
        if (sceneId == m_sceneId && nodeId == m_nodeId && !m_nodeId.isEmpty())
            showFields();
    });
    // A node taken away (deleted, or its adding undone) is no longer edited. Looked
    // at once the list has let go of its row.
    connect(&m_document, &TourDocument::nodeRemoved, this, [this](const QString &sceneId, int, const QString &nodeId) {
        if (sceneId == m_sceneId && nodeId == m_nodeId && !m_nodeId.isEmpty())
            setCurrentNode(QString());
    });
    const auto sceneGone = [this] {
        if (!m_sceneId.isEmpty() && !m_document.scene(m_sceneId).isValid())
            setScene(QString());
    };
    connect(&m_document, &TourDocument::sceneRemoved, this, sceneGone);
    connect(&m_document, &TourDocument::tourReset, this, [this, sceneGone] {
        sceneGone();
        if (!currentNode().isValid())
            setCurrentNode(QString());
        else
            showFields();
    });
}

void NodeEditor::followList()
{
    QListView *list = m_form.node_listWidget;
    connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { showNode(nodeIdAt(index)); });
    // A row reached with the keyboard is shown as a click shows it. Looked at once the
    // event that moved the row is over: by then a click has shown its node, and a row
    // moved by the editor itself (or by the list letting go of a removed row) agrees
    // with the current node or has been cleared.
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, list] {
        QMetaObject::invokeMethod(
            this,
            [this, list] {
                const QString id = nodeIdAt(list->currentIndex());
                if (!id.isEmpty() && id != m_nodeId)
                    showNode(id);
            },
            Qt::QueuedConnection);
    });
}

void NodeEditor::followFields()
{
    connect(m_form.nodetitle_lineEdit, &QLineEdit::editingFinished, this, &NodeEditor::editTitle);
    connect(m_form.nodeUrl_lineEdit, &QLineEdit::editingFinished, this, &NodeEditor::editUrl);
    connect(m_form.nodedescription_plainTextEdit, &QPlainTextEdit::textChanged, this, &NodeEditor::editDescription);
    connect(m_form.node_arrivalLat_lineEdit, &QLineEdit::editingFinished, this, &NodeEditor::editArrivalLat);
    connect(m_form.node_arrivalLon_lineEdit, &QLineEdit::editingFinished, this, &NodeEditor::editArrivalLon);
    connect(m_form.nodetype_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NodeEditor::chooseType);
    connect(m_form.nodedestination_comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NodeEditor::chooseDestination);
}

void NodeEditor::setScene(const QString &sceneId)
{
    qCDebug(lcUi) << "NodeEditor::setScene(" << sceneId << ")";
    m_sceneId = m_document.scene(sceneId).isValid() ? sceneId : QString();
    m_nodeId.clear();
    m_model->setScene(m_sceneId);
    m_form.display->followNodes(&m_document, m_sceneId);
    showFields();
}

void NodeEditor::setCurrentNode(const QString &nodeId)
{
    m_nodeId = m_document.node(m_sceneId, nodeId).isValid() ? nodeId : QString();
    showFields();
}

// Shows the current node (or none) in the list, the fields, the buttons and the viewer.
// The widgets' own change signals set off here reach the edit handlers, which find
// every value equal to the node's and change nothing.
void NodeEditor::showFields()
{
    const Node &node = currentNode();
    QListView *list = m_form.node_listWidget;
    QItemSelectionModel *selection = list->selectionModel();
    const QModelIndex row = m_sorted->mapFromSource(m_model->indexOf(m_nodeId));
    if (row.isValid()) {
        if (selection->currentIndex() != row || !selection->isSelected(row))
            selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(row);
    } else {
        selection->clear();
    }

    if (node.isValid()) {
        QComboBox *destinations = m_form.nodedestination_comboBox;
        if (destinations->currentData(Qt::UserRole).toString() != node.destId())
            destinations->setCurrentIndex(
                destinations->findData(node.destId(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (m_form.nodetype_comboBox->currentIndex() != node.type())
            m_form.nodetype_comboBox->setCurrentIndex(node.type());
        m_form.node_arrivalLon_lineEdit->setText(degreesText(node.arrivalLon()));
        m_form.node_arrivalLat_lineEdit->setText(degreesText(node.arrivalLat()));
        if (m_form.nodetitle_lineEdit->text() != node.title())
            m_form.nodetitle_lineEdit->setText(node.title());
        // Setting the same text again would put the cursor back to the start while the
        // user types, so the box is only written when it shows something else.
        QTextDocument *description = m_form.nodedescription_plainTextEdit->document();
        if (description->toPlainText() != node.description())
            description->setPlainText(node.description());
        if (m_form.nodeUrl_lineEdit->text() != node.url())
            m_form.nodeUrl_lineEdit->setText(node.url());
    } else {
        m_form.nodetype_comboBox->setCurrentIndex(0);
        m_form.node_arrivalLat_lineEdit->setText(QStringLiteral("0"));
        m_form.node_arrivalLon_lineEdit->setText(QStringLiteral("0"));
        m_form.nodetitle_lineEdit->clear();
        m_form.nodedescription_plainTextEdit->document()->clear();
        m_form.nodeUrl_lineEdit->clear();
        m_form.nodedestination_comboBox->setCurrentIndex(-1);
    }
    showEnabled();
    m_form.display->setSelectedNode(m_nodeId);
    m_form.display->refresh();
    emit currentNodeShown();
}

void NodeEditor::showEnabled()
{
    const bool haveScene = !m_sceneId.isEmpty();
    const bool haveNode = !m_nodeId.isEmpty();
    m_form.nodelist_groupBox->setEnabled(haveScene);
    // Nothing typed there could be kept without a node to keep it in.
    m_form.nodedetails_groupBox->setEnabled(haveNode);
    m_form.nodeicon_groupBox->setEnabled(haveNode);
    m_form.action_Add_Node->setEnabled(haveScene);
    m_form.nodeAdd_pushButton->setEnabled(haveScene);
    m_form.action_Delete_Node->setEnabled(haveNode);
    m_form.nodeDelete_pushButton->setEnabled(haveNode);
}

// Every edit of the current node is one step of the undo history. False when there is
// no current node or nothing would change.
bool NodeEditor::changeCurrentNode(const Node &after, const QString &text, int mergeId)
{
    const Node &before = currentNode();
    if (!before.isValid() || sameFields(before, after))
        return false;
    auto *step = new ChangeNodeCommand(m_document, m_sceneId, before, after, text, mergeId);
    // A Start node says where the tour begins: placing one, moving it or making a
    // node one makes its scene the first scene and its place the first view, in the
    // same step of the history, so Tour Properties and both exports agree with it.
    const Tour &tour = m_document.tour();
    TourProperties first = TourProperties::of(tour);
    const TourProperties kept = first;
    if (nodeTypeCategory(after.type()) == Start) {
        first.startingScene = m_sceneId;
        first.startingSceneLat = after.lat();
        first.startingSceneLon = after.lon();
    }
    if (first == kept) {
        m_history.push(step);
        return true;
    }
    m_history.beginMacro(text);
    m_history.push(step);
    m_history.push(new ChangeTourPropertiesCommand(m_document, kept, first, tr("Set First View")));
    m_history.endMacro();
    emit message(
        tr("The tour now starts in \"%1\", looking at its Start node.").arg(m_document.scene(m_sceneId).sceneName()));
    return true;
}

void NodeEditor::addNode()
{
    SceneViewWidget *view = m_form.display;
    qCDebug(lcUi) << "Node_Add(" << view->currentLon() << ", " << view->currentLat() << ")";
    if (m_document.scene(m_sceneId).isValid()) {
        Node node;
        node.setType(1);
        node.setLat(view->currentLat());
        node.setLon(view->currentLon());
        m_history.push(NodeListCommand::adding(m_document, m_sceneId, node, tr("Add Node")));
        setCurrentNode(node.id());
    }
}

void NodeEditor::deleteNode()
{
    qCDebug(lcUi) << "Node_Delete(" << m_nodeId << ")";
    if (auto *command = NodeListCommand::deleting(m_document, m_sceneId, m_nodeId, tr("Delete Node")))
        m_history.push(command);
    setCurrentNode(QString());
    qCDebug(lcUi) << "Node_Delete() complete";
}

void NodeEditor::moveNodeToView()
{
    SceneViewWidget *view = m_form.display;
    qCDebug(lcUi) << "on_nodeSet_pushButton_clicked(" << view->currentLon() << ", " << view->currentLat() << ")";
    Node moved = currentNode();
    moved.setLat(view->currentLat());
    moved.setLon(view->currentLon());
    changeCurrentNode(moved, tr("Move Node"));
    qCDebug(lcUi) << "on_nodeSet_pushButton_clicked complete";
}

void NodeEditor::goToDestination()
{
    qCDebug(lcUi) << "on_nodeGo_pushButton_clicked()";
    // A copy: showing another scene lets go of this one's nodes.
    const Node node = currentNode();
    const QString destId = m_document.scene(node.destId()).id();
    // The exported tours open the destination at the stored arrival view as it is, in
    // the panorama's own angles; the editor shows the same view.
    if (!destId.isEmpty())
        emit goToScene(destId, node.arrivalLat(), node.arrivalLon());
    qCDebug(lcUi) << "on_nodeGo_pushButton_clicked complete";
}

void NodeEditor::showNode(const QString &nodeId)
{
    qCDebug(lcUi) << "node_listWidget_itemClicked(" << nodeId << ")";
    setCurrentNode(nodeId);
    const Node &node = currentNode();
    m_form.display->setView(node.lat(), node.lon());
    qCDebug(lcUi) << "node_listWidget_currentItemChanged() complete";
}

void NodeEditor::pickNode(const QString &nodeId)
{
    qCDebug(lcUi) << "pickNodeInView(" << nodeId << ")";
    setCurrentNode(nodeId);
}

void NodeEditor::dragNode(const QString &nodeId, int lat, int lon)
{
    qCDebug(lcUi) << "moveNodeInView(" << nodeId << "," << lat << "," << lon << ")";
    setCurrentNode(nodeId);
    Node moved = currentNode();
    moved.setLat(lat);
    moved.setLon(lon);
    changeCurrentNode(moved, tr("Move Node"));
}

void NodeEditor::editTitle()
{
    Node node = currentNode();
    node.setTitle(m_form.nodetitle_lineEdit->text());
    changeCurrentNode(node, tr("Change Node Title"));
}

void NodeEditor::editUrl()
{
    Node node = currentNode();
    node.setUrl(m_form.nodeUrl_lineEdit->text());
    changeCurrentNode(node, tr("Change Node Address"));
}

void NodeEditor::editDescription()
{
    Node node = currentNode();
    node.setDescription(m_form.nodedescription_plainTextEdit->document()->toPlainText());
    changeCurrentNode(node, tr("Change Node Description"), descriptionMergeId);
}

void NodeEditor::editArrivalLat()
{
    Node node = currentNode();
    node.setArrivalLat(millidegreesFromText(m_form.node_arrivalLat_lineEdit->text()));
    // Shown again as stored, "45.50" as 45.5, even when the value did not change.
    if (!changeCurrentNode(node, tr("Change Arrival View")) && node.isValid())
        m_form.node_arrivalLat_lineEdit->setText(degreesText(node.arrivalLat()));
}

void NodeEditor::editArrivalLon()
{
    Node node = currentNode();
    node.setArrivalLon(millidegreesFromText(m_form.node_arrivalLon_lineEdit->text()));
    if (!changeCurrentNode(node, tr("Change Arrival View")) && node.isValid())
        m_form.node_arrivalLon_lineEdit->setText(degreesText(node.arrivalLon()));
}

void NodeEditor::chooseType(int index)
{
    qCDebug(lcUi) << "on_nodetype_comboBox_currentIndexChanged( " << index << " )";
    Node node = currentNode();
    if (node.isValid() && node.type() != index) {
        node.setType(index);
        // A link with no title of its own is named after the scene it leads to; one
        // step takes back both.
        if (node.title().isEmpty())
            node.setTitle(m_form.nodedestination_comboBox->currentText());
        changeCurrentNode(node, tr("Change Node Type"));
    }
}

void NodeEditor::chooseDestination(int index)
{
    qCDebug(lcUi) << "on_nodedestination_comboBox_currentIndexChanged( " << index << ")";
    Node node = currentNode();
    // An empty id is ignored by the node: clearing the box never drops a destination,
    // and the box shows it again.
    node.setDestId(m_document.tour().scene(index).id());
    if (!changeCurrentNode(node, tr("Change Node Destination")) && node.isValid()
        && m_form.nodedestination_comboBox->currentData(Qt::UserRole).toString() != node.destId())
        showFields();
}
