#ifndef NODELISTMODEL_H
#define NODELISTMODEL_H

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QString>

class TourDocument;

// The nodes of one scene of the document, one row each in the scene's own order:
// the title as text, the category's menu icon, the type's name as tool tip and the
// node id under NodeIdRole. Rows follow the document's announcements as they come;
// showing another scene resets the model.
class NodeListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { NodeIdRole = Qt::UserRole };

    explicit NodeListModel(const TourDocument &document, QObject *parent = nullptr);

    // An id the document does not have shows no rows.
    void setScene(const QString &sceneId);
    QString sceneId() const { return m_sceneId; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Row of the node, or an invalid index.
    QModelIndex indexOf(const QString &nodeId) const;

private:
    bool shows(const QString &sceneId) const { return !m_sceneId.isEmpty() && sceneId == m_sceneId; }

    const TourDocument &m_document;
    QString m_sceneId;
    // Set between a scene's removal being announced and done.
    bool m_resetting = false;
};

// The node list as people read it: sorted by title the way names are read, "Room 2"
// before "Room 10", and kept sorted as titles change.
class NodeListSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit NodeListSortModel(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

#endif
