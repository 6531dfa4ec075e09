#include "ui/scenes/scenelistmodel.h"

#include "model/tourdocument.h"

#include <QMimeData>

SceneListModel::SceneListModel(TourDocument &document, QObject *parent)
    : QAbstractListModel(parent)
    , document(document)
{
    // The document has already changed when the "about to" signals of a reset arrive
    // nowhere: a reset is announced once, after the fact, so the rows are dropped and
    // read anew in one go.
    connect(&document, &TourDocument::tourReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&document, &TourDocument::sceneAboutToBeInserted, this,
            [this](int index) { beginInsertRows(QModelIndex(), index, index); });
    connect(&document, &TourDocument::sceneInserted, this, [this] { endInsertRows(); });
    connect(&document, &TourDocument::sceneAboutToBeRemoved, this,
            [this](int index) { beginRemoveRows(QModelIndex(), index, index); });
    connect(&document, &TourDocument::sceneRemoved, this, [this] { endRemoveRows(); });
    connect(&document, &TourDocument::sceneAboutToBeMoved, this, [this](int from, int to) {
        // Qt names the row the moved one goes before; moving down, that is one further.
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    });
    connect(&document, &TourDocument::sceneMoved, this, [this] { endMoveRows(); });
    connect(&document, &TourDocument::sceneChanged, this, [this](const QString &sceneId) {
        const QModelIndex changed = indexOf(sceneId);
        if (changed.isValid())
            emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole});
    });
}

int SceneListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : document.tour().sceneCount();
}

QVariant SceneListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Scene &scene = document.tour().scene(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return scene.sceneName();
    case SceneIdRole:
        return scene.id();
    default:
        return QVariant();
    }
}

QModelIndex SceneListModel::indexOf(const QString &sceneId) const
{
    const int row = document.sceneIndex(sceneId);
    return row < 0 ? QModelIndex() : index(row);
}

Qt::ItemFlags SceneListModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractListModel::flags(index);
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList SceneListModel::mimeTypes() const
{
    return {QLatin1String(SceneIdMimeType)};
}

QMimeData *SceneListModel::mimeData(const QModelIndexList &indexes) const
{
    // The list selects one scene at a time: the first one dragged is the one carried.
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && index.model() == this) {
            auto *data = new QMimeData;
            data->setData(QLatin1String(SceneIdMimeType), index.data(SceneIdRole).toString().toUtf8());
            data->setText(index.data(Qt::DisplayRole).toString());
            return data;
        }
    }
    return nullptr;
}
