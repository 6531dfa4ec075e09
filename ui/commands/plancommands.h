#ifndef PLANCOMMANDS_H
#define PLANCOMMANDS_H

#include "model/floorplan.h"
#include "ui/commands/tourcommand.h"

// The floor plan edits of the tour, each taken back whole.

// A plan added or deleted. A deleted plan is kept with its pins, so undo puts it
// back at its place with every scene on it.
class PlanListCommand : public TourCommand
{
public:
    static PlanListCommand *adding(TourDocument &document, const FloorPlan &plan, const QString &text);
    // Null when the tour has no plan with that id.
    static PlanListCommand *deleting(TourDocument &document, const QString &planId, const QString &text);

    QString planId() const { return plan.id(); }
    void redo() override;
    void undo() override;

private:
    PlanListCommand(TourDocument &document, const FloorPlan &plan, int index, bool adds, const QString &text);
    void place(bool present);

    FloorPlan plan;
    int index;
    const bool adds;
};

// A plan renamed or turned (its north): the values before and after.
class ChangePlanCommand : public TourCommand
{
public:
    ChangePlanCommand(TourDocument &document, const FloorPlan &before, const FloorPlan &after, const QString &text);

    void redo() override;
    void undo() override;

private:
    void put(const QString &name, int north);

    QString planId;
    QString nameBefore;
    int northBefore;
    QString nameAfter;
    int northAfter;
};

// A scene's pin placed, moved (also onto another plan) or taken off.
class PinCommand : public TourCommand
{
public:
    PinCommand(TourDocument &document, const QString &sceneId, const ScenePin &after, const QString &text);

    void redo() override;
    void undo() override;

private:
    QString scene;
    ScenePin before;
    ScenePin after;
};

#endif
