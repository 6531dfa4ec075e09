/*
 * Sets a scene's name and north in the document, from the later pair on redo and the earlier pair
 * on undo. Just these two values are copied from the scenes given, so undo cannot overwrite the
 * scene's nodes.
 */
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

// Only what the step changes is set, so views hear of one change per step.
void ChangeSceneCommand::put(const QString &name, int northOffsetLon)
{
    // Compared with the document's current values, so a step that changes nothing calls no setter.
    const Scene &scene = document.scene(sceneId());
    if (scene.sceneName() != name)
        document.setSceneName(sceneId(), name);
    if (scene.northOffsetLon() != northOffsetLon)
        document.setSceneNorthOffset(sceneId(), northOffsetLon);
}
