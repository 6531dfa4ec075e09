/*
 * Presents one scene's nodes as a flat list and keeps a sorted view of it. The model stores no
 * nodes, just the scene id: rowCount() and data() read the document on each call. The document's
 * paired signals before and after a change are therefore turned into the matching begin and end
 * calls, so that views learn of a change around the moment it happens. The sort model reorders
 * rows by title without touching the order in the document.
 */
#include "ui/nodes/nodelistmodel.h"

#include "model/nodetype.h"
#include "model/tourdocument.h"
#include "ui/nodetypetitle.h"
#include "ui/scenenames.h"

#include <QIcon>

NodeListModel::NodeListModel(const TourDocument &document, QObject *parent)
    : QAbstractListModel(parent)
    , m_document(document)
{
    connect(&document, &TourDocument::tourReset, this, [this] {
        beginResetModel();
        // The scene shown goes on showing when the new tour has it (a project read
        // again); otherwise there is nothing to show.
        if (!m_document.scene(m_sceneId).isValid())
            m_sceneId.clear();
        endResetModel();
    });
    connect(&document, &TourDocument::sceneAboutToBeRemoved, this, [this](int, const QString &sceneId) {
        if (shows(sceneId)) {
            // Remembers that a reset was begun, so that sceneRemoved ends exactly that one and
            // ignores the removal of other scenes.
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(&document, &TourDocument::sceneRemoved, this, [this](int, const QString &) {
        if (m_resetting) {
            // The id is cleared before endResetModel(), because views ask for the rows again at
            // that point and must find none.
            m_sceneId.clear();
            m_resetting = false;
            endResetModel();
        }
    });
    connect(&document, &TourDocument::nodeAboutToBeInserted, this, [this](const QString &sceneId, int index) {
        // Rows are in the scene's order, so the document's node index is the row number as it
        // stands.
        if (shows(sceneId))
            beginInsertRows(QModelIndex(), index, index);
    });
    connect(&document, &TourDocument::nodeInserted, this, [this](const QString &sceneId) {
        if (shows(sceneId))
            endInsertRows();
    });
    connect(&document, &TourDocument::nodeAboutToBeRemoved, this, [this](const QString &sceneId, int index) {
        if (shows(sceneId))
            beginRemoveRows(QModelIndex(), index, index);
    });
    connect(&document, &TourDocument::nodeRemoved, this, [this](const QString &sceneId) {
        if (shows(sceneId))
            endRemoveRows();
    });
    connect(&document, &TourDocument::nodeChanged, this, [this](const QString &sceneId, const QString &nodeId) {
        if (!shows(sceneId))
            return;
        const QModelIndex changed = indexOf(nodeId);
        // No roles are named, which means all of them may have changed: title, icon and tool tip.
        // This signal also makes the sort model put a renamed node in its new place.
        if (changed.isValid())
            emit dataChanged(changed, changed);
    });
}

void NodeListModel::setScene(const QString &sceneId)
{
    // An unknown id becomes the empty one, so going from one unknown scene to another causes no
    // reset.
    const QString shown = m_document.scene(sceneId).isValid() ? sceneId : QString();
    if (shown == m_sceneId)
        return;
    beginResetModel();
    m_sceneId = shown;
    endResetModel();
}

int NodeListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows.
    if (parent.isValid() || m_sceneId.isEmpty())
        return 0;
    return m_document.scene(m_sceneId).nodes().count();
}

QVariant NodeListModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid indexes and rows past the end, which keeps the at() below within range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Node &node = m_document.scene(m_sceneId).nodes().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return node.title();
    case Qt::DecorationRole:
        return QIcon(QString::fromLatin1(nodeTypeMenuIcon(node.type())));
    case Qt::ToolTipRole:
        return nodeTypeTitle(node.type());
    case NodeIdRole:
        return node.id();
    default:
        return QVariant();
    }
}

QModelIndex NodeListModel::indexOf(const QString &nodeId) const
{
    const int row = m_document.nodeIndex(m_sceneId, nodeId);
    return row < 0 ? QModelIndex() : index(row);
}

NodeListSortModel::NodeListSortModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    // Dynamic sorting takes effect once a sort column is set; without this call the rows would
    // stay in source order.
    sort(0);
}

bool NodeListSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QString a = left.data(Qt::DisplayRole).toString();
    const QString b = right.data(Qt::DisplayRole).toString();
    if (a != b)
        return naturalLess(a, b);
    // Equal titles keep the scene's own order.
    return left.row() < right.row();
}
