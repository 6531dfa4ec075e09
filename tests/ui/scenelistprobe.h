#ifndef SCENELISTPROBE_H
#define SCENELISTPROBE_H

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QString>
#include <QWidget>

// Reads the window's scene list as a user sees it: its rows in their shown order,
// each with the scene's name and id, and the current row.
class SceneListProbe
{
public:
    explicit SceneListProbe(QWidget &window)
        : view(window.findChild<QListView *>(QStringLiteral("scenes_listWidget")))
    {
    }

    QListView *list() const { return view; }
    int count() const { return view->model()->rowCount(); }
    QModelIndex row(int row) const { return view->model()->index(row, 0); }
    QString text(int at) const { return row(at).data(Qt::DisplayRole).toString(); }
    QString id(int at) const { return row(at).data(Qt::UserRole).toString(); }
    QModelIndex current() const { return view->currentIndex(); }
    QString currentId() const { return current().data(Qt::UserRole).toString(); }
    bool hasSelection() const { return view->selectionModel()->hasSelection(); }
    QStringList texts() const
    {
        QStringList names;
        for (int at = 0; at < count(); ++at)
            names << text(at);
        return names;
    }
    // The row of the scene with that id, or an invalid index.
    QModelIndex rowOf(const QString &id) const
    {
        for (int at = 0; at < count(); ++at) {
            if (this->id(at) == id)
                return row(at);
        }
        return QModelIndex();
    }
    QModelIndex rowNamed(const QString &name) const
    {
        for (int at = 0; at < count(); ++at) {
            if (text(at) == name)
                return row(at);
        }
        return QModelIndex();
    }

private:
    QListView *view;
};

#endif
