#ifndef LISTENTRYCOMMAND_H
#define LISTENTRYCOMMAND_H

#include "model/tour.h"
#include "ui/commands/tourcommand.h"

#include <QList>
#include <QtGlobal>

// Adds a scene to the tour or a node to a scene, or deletes one. While it is out of
// the tour the whole item is kept (a scene with its nodes), so it comes back at its
// old place with its ids, and links into it work again. The face files of a scene
// are never touched.
template <typename Item> class ListEntryCommand : public TourCommand
{
public:
    // Appends item to the list; for a node, the list of the scene sceneId.
    static ListEntryCommand *adding(Tour &tour, const QString &sceneId, const Item &item, const QString &text)
    {
        QList<Item> *items = listIn(tour, sceneId);
        return new ListEntryCommand(tour, sceneId, item, items ? items->count() : 0, true, text);
    }

    // Null when the list holds no item with that id.
    static ListEntryCommand *deleting(Tour &tour, const QString &sceneId, const QString &id, const QString &text)
    {
        QList<Item> *items = listIn(tour, sceneId);
        const int index = items ? indexOf(*items, id) : -1;
        if (index < 0)
            return nullptr;
        return new ListEntryCommand(tour, sceneId, items->at(index), index, false, text);
    }

    void redo() override { place(adds); }
    void undo() override { place(!adds); }

private:
    ListEntryCommand(Tour &tour, const QString &sceneId, const Item &item, int index, bool adds, const QString &text)
        : TourCommand(tour, sceneId, placeOf(item), text)
        , item(item)
        , index(index)
        , adds(adds)
    {
    }

    void place(bool present)
    {
        QList<Item> *items = listIn(tour, sceneId());
        if (!items)
            return;
        if (present) {
            items->insert(qBound(0, index, items->count()), item);
            return;
        }
        const int at = indexOf(*items, item.id());
        if (at < 0)
            return;
        // Kept as it is now, so a later undo brings back exactly what was taken out.
        item = items->at(at);
        index = at;
        items->removeAt(at);
    }

    static int indexOf(const QList<Item> &items, const QString &id)
    {
        for (int i = 0; i < items.count(); ++i) {
            if (items.at(i).id() == id)
                return i;
        }
        return -1;
    }

    static QList<Item> *listIn(Tour &tour, const QString &sceneId);
    static QString placeOf(const Item &item);

    Item item;
    int index;
    const bool adds;
};

template <> inline QList<Scene> *ListEntryCommand<Scene>::listIn(Tour &tour, const QString &)
{
    return &tour.scenes();
}

template <> inline QList<Node> *ListEntryCommand<Node>::listIn(Tour &tour, const QString &sceneId)
{
    Scene &scene = tour.sceneById(sceneId);
    return scene.isValid() ? &scene.nodes() : nullptr;
}

// A scene command happened in no node; a node command in its node.
template <> inline QString ListEntryCommand<Scene>::placeOf(const Scene &)
{
    return QString();
}

template <> inline QString ListEntryCommand<Node>::placeOf(const Node &node)
{
    return node.id();
}

using SceneListCommand = ListEntryCommand<Scene>;
using NodeListCommand = ListEntryCommand<Node>;

#endif
