#include "ui/commands/changescenecommand.h"

#include "model/tour.h"

ChangeSceneCommand::ChangeSceneCommand(Tour &tour, const Scene &before, const Scene &after, const QString &text)
    : TourCommand(tour, before.id(), QString(), text)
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
    Scene &scene = tour.sceneById(sceneId());
    scene.setSceneName(name);
    scene.setNorthOffsetLon(northOffsetLon);
}
