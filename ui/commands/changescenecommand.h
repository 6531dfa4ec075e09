#ifndef CHANGESCENECOMMAND_H
#define CHANGESCENECOMMAND_H

#include "ui/commands/tourcommand.h"

class Scene;

// A scene's own fields edited (its name, its north): the values before and after.
// Its nodes are left alone; they change through their own commands.
class ChangeSceneCommand : public TourCommand
{
public:
    ChangeSceneCommand(TourDocument &document, const Scene &before, const Scene &after, const QString &text);

    void redo() override;
    void undo() override;

private:
    void put(const QString &name, int northOffsetLon);

    QString nameBefore;
    int northBefore;
    QString nameAfter;
    int northAfter;
};

#endif
