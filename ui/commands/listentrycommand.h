#ifndef LISTENTRYCOMMAND_H
#define LISTENTRYCOMMAND_H

#include "model/tourdocument.h"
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
    static ListEntryCommand *adding(TourDocument &document, const QString &sceneId, const Item &item,
                                    const QString &text)
    {
        return new ListEntryCommand(document, sceneId, item, count(document, sceneId), true, text);
    }

    // Null when the list holds no item with that id.
    static ListEntryCommand *deleting(TourDocument &document, const QString &sceneId, const QString &id,
                                      const QString &text)
    {
        const int index = indexOf(document, sceneId, id);
        if (index < 0)
            return nullptr;
        return new ListEntryCommand(document, sceneId, itemAt(document, sceneId, id), index, false, text);
    }

    void redo() override { place(adds); }
    void undo() override { place(!adds); }

private:
    ListEntryCommand(TourDocument &document, const QString &sceneId, const Item &item, int index, bool adds,
                     const QString &text)
        : TourCommand(document, sceneId, placeOf(item), text)
        , item(item)
        , index(index)
        , adds(adds)
    {
    }

    void place(bool present)
    {
        if (present) {
            insert(document, sceneId(), item, qBound(0, index, count(document, sceneId())));
            // A scene comes back onto its floor plan (node ids never name a pin).
            if (pin.isPlaced())
                document.setPin(item.id(), pin);
            return;
        }
        const int at = indexOf(document, sceneId(), item.id());
        if (at < 0)
            return;
        // Kept as it is now, so a later undo brings back exactly what was taken out.
        item = itemAt(document, sceneId(), item.id());
        pin = document.pinOf(item.id());
        index = at;
        remove(document, sceneId(), item.id());
    }

    static int count(const TourDocument &document, const QString &sceneId);
    static int indexOf(const TourDocument &document, const QString &sceneId, const QString &id);
    static Item itemAt(const TourDocument &document, const QString &sceneId, const QString &id);
    static void insert(TourDocument &document, const QString &sceneId, const Item &item, int index);
    static void remove(TourDocument &document, const QString &sceneId, const QString &id);
    static QString placeOf(const Item &item);

    Item item;
    ScenePin pin;
    int index;
    const bool adds;
};

template <> inline int ListEntryCommand<Scene>::count(const TourDocument &document, const QString &)
{
    return document.tour().sceneCount();
}

template <> inline int ListEntryCommand<Node>::count(const TourDocument &document, const QString &sceneId)
{
    return document.scene(sceneId).nodeCount();
}

template <>
inline int ListEntryCommand<Scene>::indexOf(const TourDocument &document, const QString &, const QString &id)
{
    return document.sceneIndex(id);
}

template <>
inline int ListEntryCommand<Node>::indexOf(const TourDocument &document, const QString &sceneId, const QString &id)
{
    return document.nodeIndex(sceneId, id);
}

template <>
inline Scene ListEntryCommand<Scene>::itemAt(const TourDocument &document, const QString &, const QString &id)
{
    return document.scene(id);
}

template <>
inline Node ListEntryCommand<Node>::itemAt(const TourDocument &document, const QString &sceneId, const QString &id)
{
    return document.node(sceneId, id);
}

template <>
inline void ListEntryCommand<Scene>::insert(TourDocument &document, const QString &, const Scene &scene, int index)
{
    document.insertScene(scene, index);
}

template <>
inline void ListEntryCommand<Node>::insert(TourDocument &document, const QString &sceneId, const Node &node, int index)
{
    document.insertNode(sceneId, node, index);
}

template <> inline void ListEntryCommand<Scene>::remove(TourDocument &document, const QString &, const QString &id)
{
    document.removeScene(id);
}

template <>
inline void ListEntryCommand<Node>::remove(TourDocument &document, const QString &sceneId, const QString &id)
{
    document.removeNode(sceneId, id);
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
