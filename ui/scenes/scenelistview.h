#ifndef SCENELISTVIEW_H
#define SCENELISTVIEW_H

#include <QListView>
#include <QItemSelectionModel>
#include <QModelIndexList>

// The scene list of the window. A plain list view whose scenes can be dragged out
// onto a floor plan; selectedItems() answers the one question the node editor still
// asks of the list (is a scene selected?) in the words it asked it before the list
// became a view.
class SceneListView : public QListView
{
    Q_OBJECT
public:
    explicit SceneListView(QWidget *parent = nullptr)
        : QListView(parent)
    {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
        setDefaultDropAction(Qt::CopyAction);
    }

    QModelIndexList selectedItems() const
    {
        return selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    }
};

#endif
