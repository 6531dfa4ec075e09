#include "ui/commands/changenodecommand.h"

#include "model/tour.h"

ChangeNodeCommand::ChangeNodeCommand(Tour &tour, const QString &sceneId, const Node &before, const Node &after,
                                     const QString &text, int mergeId)
    : TourCommand(tour, sceneId, before.id(), text)
    , before(before)
    , after(after)
    , mergeId(mergeId)
{
}

void ChangeNodeCommand::redo()
{
    put(after);
}

void ChangeNodeCommand::undo()
{
    put(before);
}

bool ChangeNodeCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const ChangeNodeCommand *>(other);
    if (!next || next->sceneId() != sceneId() || next->nodeId() != nodeId())
        return false;
    after = next->after;
    return true;
}

void ChangeNodeCommand::put(const Node &value)
{
    Node &node = tour.sceneById(sceneId()).nodeById(nodeId());
    if (node.isValid())
        node = value;
}
