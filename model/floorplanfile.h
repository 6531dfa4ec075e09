#ifndef FLOORPLANFILE_H
#define FLOORPLANFILE_H

#include "model/settingsfilewriter.h"

#include <QList>

class FloorPlan;
class QDir;
class QSettings;
class Scene;
class Tour;

// The floor plans in a project file, under keys of their own that older versions of
// the editor skip: "numPlans", then plan_<i>_<field> and plan_<i>_pin_<j>_<field>.
// Pin positions are stored as whole millionths of the plan's width and height.

// Appends the plans' entries after the tour's; image paths relative to base.
void addPlanEntries(SettingsEntries &entries, const Tour &tour, const QDir &base);

// The plans the file describes, made sound: counts cut to the keys the file holds,
// positions clamped into the plan, north turned into 0 .. 360 degrees, pins of scenes
// the tour does not have dropped, and a scene pinned twice kept on its first pin only.
QList<FloorPlan> readPlans(const QSettings &settings, const QDir &base, const QList<Scene> &scenes);

#endif
