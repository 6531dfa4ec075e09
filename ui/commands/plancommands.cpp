/*
 * Carries out the undoable edits of floor plans and of the pins on them. Adding and deleting a
 * plan share one routine that either inserts the kept plan or takes it out, and a flag decides
 * which of the two redo does. Renaming, turning and pinning instead write stored values, the later
 * ones on redo and the earlier ones on undo.
 */
#include "ui/commands/plancommands.h"

#include "model/tourdocument.h"

PlanListCommand *PlanListCommand::adding(TourDocument &document, const FloorPlan &plan, const QString &text)
{
    // The current count as index means the new plan goes at the end.
    return new PlanListCommand(document, plan, document.tour().plans().count(), true, text);
}

PlanListCommand *PlanListCommand::deleting(TourDocument &document, const QString &planId, const QString &text)
{
    const int index = document.planIndex(planId);
    if (index < 0)
        return nullptr;
    return new PlanListCommand(document, document.plan(planId), index, false, text);
}

PlanListCommand::PlanListCommand(TourDocument &document, const FloorPlan &plan, int index, bool adds,
                                 const QString &text)
    : TourCommand(document, QString(), QString(), text)
    , plan(plan)
    , index(index)
    , adds(adds)
{
}

void PlanListCommand::redo()
{
    place(adds);
}

void PlanListCommand::undo()
{
    place(!adds);
}

void PlanListCommand::place(bool present)
{
    if (present) {
        // The list may be shorter than when the index was noted: index 4 with 2 plans left inserts
        // at 2, the end.
        document.insertPlan(plan, qBound(0, index, document.tour().plans().count()));
        return;
    }
    const int at = document.planIndex(plan.id());
    if (at < 0)
        return;
    // Kept as it is now, pins included, so a later undo brings back what was taken out.
    plan = document.plan(plan.id());
    // The place is noted afresh along with the copy, and both must be taken before the plan is
    // removed.
    index = at;
    document.removePlan(plan.id());
}

ChangePlanCommand::ChangePlanCommand(TourDocument &document, const FloorPlan &before, const FloorPlan &after,
                                     const QString &text)
    : TourCommand(document, QString(), QString(), text)
    , planId(before.id())
    , nameBefore(before.name())
    , northBefore(before.north())
    , nameAfter(after.name())
    , northAfter(after.north())
{
}

void ChangePlanCommand::redo()
{
    put(nameAfter, northAfter);
}

void ChangePlanCommand::undo()
{
    put(nameBefore, northBefore);
}

void ChangePlanCommand::put(const QString &name, int north)
{
    // Both values are set on each step, even when just one of them differs.
    document.setPlanName(planId, name);
    document.setPlanNorth(planId, north);
}

// The earlier pin is read from the document here, so the command must be made before the pin is
// changed.
PinCommand::PinCommand(TourDocument &document, const QString &sceneId, const ScenePin &after, const QString &text)
    // Names no scene for the history to go to: the edit happened on the plan, and
    // going to the scene would rebuild its view for nothing.
    : TourCommand(document, QString(), QString(), text)
    , scene(sceneId)
    , before(document.pinOf(sceneId))
    , after(after)
{
}

void PinCommand::redo()
{
    document.setPin(scene, after);
}

void PinCommand::undo()
{
    document.setPin(scene, before);
}
