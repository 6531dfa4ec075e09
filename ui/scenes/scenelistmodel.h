#ifndef SCENELISTMODEL_H
#define SCENELISTMODEL_H

#include <QAbstractListModel>

class TourDocument;

// The tour's scenes, one row each in the tour's own order, as the document announces
// them: rows come and go and move with the document's scene signals, and a row's data
// changes with sceneChanged. Nothing is ever compared or rebuilt, except on tourReset.
class SceneListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // Qt::DisplayRole is the scene's name; this role its id.
    static constexpr int SceneIdRole = Qt::UserRole;
    // What a scene dragged out of the list carries: its id, in UTF-8.
    static constexpr const char *SceneIdMimeType = "application/x-vantora-scene-id";

    explicit SceneListModel(TourDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A scene can be dragged out (onto a floor plan), never dropped into the list.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

    QModelIndex indexOf(const QString &sceneId) const;

private:
    TourDocument &document;
};

#endif
