/*
 * Edits a node by writing a whole copy of it into the document, the later one on redo and the
 * earlier one on undo.
 */
#include "ui/commands/changenodecommand.h"

#include "model/tourdocument.h"

ChangeNodeCommand::ChangeNodeCommand(TourDocument &document, const QString &sceneId, const Node &before, const Node &after,
                                     const QString &text, int mergeId)
    : TourCommand(document, sceneId, before.id(), text)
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
    // Only the end state moves on: A to B merged with B to C becomes A to C, and one undo returns
    // to A.
    after = next->after;
    return true;
}

void ChangeNodeCommand::put(const Node &value)
{
    document.updateNode(sceneId(), value);
}
