#include "ui/commands/changescenecommand.h"

#include "model/tourdocument.h"

ChangeSceneCommand::ChangeSceneCommand(TourDocument &document, const Scene &before, const Scene &after, const QString &text)
    : TourCommand(document, before.id(), QString(), text)
    , nameBefore(before.sceneName())
    , northBefore(before.northOffsetLon())
    , nameAfter(after.sceneName())
    , northAfter(after.northOffsetLon())
{
}

void ChangeSceneCommand::redo()
{
    put(nameAfter, northAfter);
}

void ChangeSceneCommand::undo()
{
    put(nameBefore, northBefore);
}

void ChangeSceneCommand::put(const QString &name, int northOffsetLon)
{
    document.setSceneName(sceneId(), name);
    document.setSceneNorthOffset(sceneId(), northOffsetLon);
}
