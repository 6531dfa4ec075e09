#ifndef CHANGENODECOMMAND_H
#define CHANGENODECOMMAND_H

#include "model/node.h"
#include "ui/commands/tourcommand.h"

// Any edit of one node (move, type, destination, title, description, address,
// arrival view): the node as it was and as it becomes, so undo restores every field
// exactly. Commands given the same merge id fold into one step while they edit the
// same node one after the other, as the keystrokes of a description do.
class ChangeNodeCommand : public TourCommand
{
public:
    ChangeNodeCommand(TourDocument &document, const QString &sceneId, const Node &before, const Node &after, const QString &text,
                      int mergeId = -1);

    void redo() override;
    void undo() override;
    int id() const override { return mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    void put(const Node &value);

    Node before;
    Node after;
    const int mergeId;
};

#endif
