/*
 * Wraps one Tour and turns changes to it into signals that views can follow. Apart from the
 * library overwrite preference, changes run inside tracked(), which emits modifiedChanged()
 * itself, so that signal arrives before the one describing the finished change. Scene and node
 * rows also get a signal beforehand. What has no flag of its own, such as a plan or the scene
 * order, is recorded by marking the tour. Pin edits keep a scene on one plan at most, which
 * pinOf() relies on.
 */
#include "model/tourdocument.h"

#include <utility>

TourDocument::TourDocument(QObject *parent)
    : QObject(parent)
{
}

// The pointer leads into the tour's scene list, so it holds only until scenes are inserted, moved
// or removed. Callers use it at once.
Scene *TourDocument::findScene(const QString &sceneId)
{
    const int index = sceneIndex(sceneId);
    return index < 0 ? nullptr : &m_tour.scenes()[index];
}

const Scene &TourDocument::scene(const QString &sceneId) const
{
    const int index = sceneIndex(sceneId);
    if (index < 0) {
        static const Scene placeholder(true);
        return placeholder;
    }
    return m_tour.scenes().at(index);
}

int TourDocument::sceneIndex(const QString &sceneId) const
{
    if (sceneId.isEmpty())
        return -1;
    const QList<Scene> &scenes = m_tour.scenes();
    for (int i = 0; i < scenes.count(); ++i) {
        if (scenes.at(i).id() == sceneId)
            return i;
    }
    return -1;
}

const Node &TourDocument::node(const QString &sceneId, const QString &nodeId) const
{
    const int index = nodeIndex(sceneId, nodeId);
    return index < 0 ? m_placeholderNode : scene(sceneId).nodes().at(index);
}

int TourDocument::nodeIndex(const QString &sceneId, const QString &nodeId) const
{
    if (nodeId.isEmpty())
        return -1;
    const QList<Node> &nodes = scene(sceneId).nodes();
    for (int i = 0; i < nodes.count(); ++i) {
        if (nodes.at(i).id() == nodeId)
            return i;
    }
    return -1;
}

// Compares the flag of the whole tour around the change, so a second edit to an already modified
// tour emits nothing here. The change has run by the time this returns, which is why callers can
// capture locals by reference.
template <typename Change> void TourDocument::tracked(Change change)
{
    const bool before = m_tour.isModified();
    change();
    const bool after = m_tour.isModified();
    if (before != after)
        emit modifiedChanged(after);
}

void TourDocument::reset()
{
    tracked([this] { m_tour.reset(); });
    emit tourReset();
}

bool TourDocument::load(const QString &fileName)
{
    // Read into a tour of its own, so a file that fails leaves this one untouched.
    Tour loaded;
    if (!loaded.load(fileName))
        return false;
    replace(loaded);
    return true;
}

void TourDocument::replace(const Tour &tour)
{
    tracked([&] { m_tour = tour; });
    emit tourReset();
}

bool TourDocument::save(const QString &fileName)
{
    bool saved = false;
    tracked([&] { saved = m_tour.save(fileName); });
    return saved;
}

void TourDocument::setModified(bool modified)
{
    tracked([&] { m_tour.setModified(modified); });
}

void TourDocument::setProperties(const TourProperties &properties)
{
    if (properties == TourProperties::of(m_tour))
        return;
    tracked([&] { properties.applyTo(m_tour); });
    emit propertiesChanged();
}

void TourDocument::setOverwriteLibraryFiles(bool overwrite)
{
    if (overwrite == m_tour.overwriteLibraryFiles())
        return;
    m_tour.setOverwriteLibraryFiles(overwrite);
    emit propertiesChanged();
}

void TourDocument::insertScene(const Scene &scene, int index)
{
    QList<Scene> &scenes = m_tour.scenes();
    // Both -1 and a row past the end mean append: with 3 scenes, -1 and 7 each become 3. This is
    // settled before the first signal so that listeners get the real row.
    if (index < 0 || index > scenes.count())
        index = scenes.count();
    emit sceneAboutToBeInserted(index);
    tracked([&] {
        scenes.insert(index, scene);
        // A scene put back keeps its flags; one added anew makes the tour modified.
        if (!scene.isModified())
            m_tour.setModified(true);
    });
    emit sceneInserted(index, scene.id());
}

bool TourDocument::removeScene(const QString &sceneId)
{
    const int index = sceneIndex(sceneId);
    if (index < 0)
        return false;
    // Asked before the removal, because afterwards no plan holds the pin and there would be
    // nothing to tell.
    const bool pinned = pinOf(sceneId).isPlaced();
    emit sceneAboutToBeRemoved(index, sceneId);
    tracked([&] {
        m_tour.scenes().removeAt(index);
        // A pin of a scene that is gone would lead nowhere.
        for (FloorPlan &plan : m_tour.plans())
            plan.removePin(sceneId);
        // The removed scene takes its own flag with it. If that was the only one raised, the tour
        // would otherwise look unmodified.
        m_tour.setModified(true);
    });
    emit sceneRemoved(index, sceneId);
    if (pinned)
        emit pinChanged(sceneId);
    return true;
}

void TourDocument::setSceneName(const QString &sceneId, const QString &name)
{
    Scene *scene = findScene(sceneId);
    if (!scene)
        return;
    tracked([&] { scene->setSceneName(name); });
    // Sent even when the scene already had this name; unlike a plan's name, it is not compared
    // first.
    emit sceneChanged(sceneId);
}

void TourDocument::setSceneImagePath(const QString &sceneId, const QString &path)
{
    Scene *scene = findScene(sceneId);
    if (!scene)
        return;
    tracked([&] { scene->setImagePath(path); });
    emit sceneChanged(sceneId);
}

void TourDocument::setSceneNorthOffset(const QString &sceneId, int northOffsetLon)
{
    Scene *scene = findScene(sceneId);
    if (!scene)
        return;
    tracked([&] { scene->setNorthOffsetLon(northOffsetLon); });
    emit sceneChanged(sceneId);
}

void TourDocument::moveScene(const QString &sceneId, int to)
{
    const int from = sceneIndex(sceneId);
    QList<Scene> &scenes = m_tour.scenes();
    if (from < 0 || to < 0 || to >= scenes.count() || to == from)
        return;
    emit sceneAboutToBeMoved(from, to, sceneId);
    tracked([&] {
        // The target row is counted after the move: with A, B, C, D, moving 0 to 2 gives B, C, A,
        // D.
        scenes.move(from, to);
        m_tour.setModified(true);
    });
    emit sceneMoved(from, to, sceneId);
}

void TourDocument::insertNode(const QString &sceneId, const Node &node, int index)
{
    Scene *scene = findScene(sceneId);
    if (!scene)
        return;
    QList<Node> &nodes = scene->nodes();
    if (index < 0 || index > nodes.count())
        index = nodes.count();
    emit nodeAboutToBeInserted(sceneId, index);
    tracked([&] {
        nodes.insert(index, node);
        if (!node.isModified())
            m_tour.setModified(true);
    });
    emit nodeInserted(sceneId, index, node.id());
}

bool TourDocument::removeNode(const QString &sceneId, const QString &nodeId)
{
    const int index = nodeIndex(sceneId, nodeId);
    if (index < 0)
        return false;
    emit nodeAboutToBeRemoved(sceneId, index, nodeId);
    tracked([&] {
        // Relies on the placeholder scene holding no nodes: an index found in it would leave
        // findScene() returning null here.
        findScene(sceneId)->nodes().removeAt(index);
        m_tour.setModified(true);
    });
    emit nodeRemoved(sceneId, index, nodeId);
    return true;
}

void TourDocument::updateNode(const QString &sceneId, const Node &node)
{
    const int index = nodeIndex(sceneId, node.id());
    if (index < 0)
        return;
    tracked([&] {
        Node &stored = findScene(sceneId)->nodes()[index];
        stored = node;
        // Whatever the copy says, an edit is a change since the last save.
        stored.setType(node.type());
    });
    emit nodeChanged(sceneId, node.id());
}

const FloorPlan &TourDocument::plan(const QString &planId) const
{
    const int index = planIndex(planId);
    return index < 0 ? m_placeholderPlan : m_tour.plans().at(index);
}

int TourDocument::planIndex(const QString &planId) const
{
    if (planId.isEmpty())
        return -1;
    const QList<FloorPlan> &plans = m_tour.plans();
    for (int i = 0; i < plans.count(); ++i) {
        if (plans.at(i).id() == planId)
            return i;
    }
    return -1;
}

// Stops at the first plan that holds the scene, which is the full answer as long as insertPlan()
// and setPin() keep the scene on one plan.
ScenePin TourDocument::pinOf(const QString &sceneId) const
{
    if (sceneId.isEmpty())
        return ScenePin();
    for (const FloorPlan &plan : m_tour.plans()) {
        const int index = plan.pinIndex(sceneId);
        if (index >= 0)
            return ScenePin{plan.id(), plan.pins().at(index).position};
    }
    return ScenePin();
}

void TourDocument::insertPlan(const FloorPlan &plan, int index)
{
    // Lookups by id stop at the first match, so of two plans with the same id the later one could
    // not be reached. The second is refused.
    if (!plan.isValid() || planIndex(plan.id()) >= 0)
        return;
    QList<FloorPlan> &plans = m_tour.plans();
    if (index < 0 || index > plans.count())
        index = plans.count();
    FloorPlan kept = plan;
    // Walks the caller's pins while removing from the copy, so the loop is not disturbed. With
    // pins for A, B and C, where B is on another plan and C is not in the tour, only A stays.
    // Scenes must therefore be in the tour before a plan that pins them.
    for (const PlanPin &pin : plan.pins()) {
        if (sceneIndex(pin.sceneId) < 0 || pinOf(pin.sceneId).isPlaced())
            kept.removePin(pin.sceneId);
    }
    tracked([&] {
        plans.insert(index, kept);
        // Tour::isModified() looks at its own flag and the scenes only, so a plan change has to be
        // marked on the tour.
        m_tour.setModified(true);
    });
    emit planInserted(index, kept.id());
    for (const PlanPin &pin : kept.pins())
        emit pinChanged(pin.sceneId);
}

bool TourDocument::removePlan(const QString &planId)
{
    const int index = planIndex(planId);
    if (index < 0)
        return false;
    const QList<PlanPin> pins = m_tour.plans().at(index).pins();
    tracked([&] {
        m_tour.plans().removeAt(index);
        m_tour.setModified(true);
    });
    emit planRemoved(index, planId);
    for (const PlanPin &pin : pins)
        emit pinChanged(pin.sceneId);
    return true;
}

void TourDocument::setPlanName(const QString &planId, const QString &name)
{
    const int index = planIndex(planId);
    if (index < 0 || m_tour.plans().at(index).name() == name)
        return;
    tracked([&] {
        m_tour.plans()[index].setName(name);
        m_tour.setModified(true);
    });
    emit planChanged(planId);
}

void TourDocument::setPlanNorth(const QString &planId, int north)
{
    const int index = planIndex(planId);
    // Compared in normalised form, so a north that normalises to the stored one changes nothing.
    if (index < 0 || m_tour.plans().at(index).north() == FloorPlan::normalisedNorth(north))
        return;
    tracked([&] {
        m_tour.plans()[index].setNorth(north);
        m_tour.setModified(true);
    });
    emit planChanged(planId);
}

void TourDocument::setPin(const QString &sceneId, const ScenePin &pin)
{
    if (sceneIndex(sceneId) < 0)
        return;
    const int target = pin.isPlaced() ? planIndex(pin.planId) : -1;
    if (pin.isPlaced() && target < 0)
        return;
    ScenePin wanted = pin;
    // Clamped before the comparison below, so a position that clamps to the stored one announces
    // nothing.
    wanted.position = FloorPlan::clamped(pin.position);
    // A fresh ScenePin drops any position the caller left in, so it can equal what pinOf() returns
    // for an unpinned scene.
    if (!pin.isPlaced())
        wanted = ScenePin();
    if (pinOf(sceneId) == wanted)
        return;
    tracked([&] {
        QList<FloorPlan> &plans = m_tour.plans();
        for (int i = 0; i < plans.count(); ++i) {
            // With three plans and target 1, plans 0 and 2 drop the scene. With target -1 the test
            // holds for each plan, so the pin comes off wherever it is.
            if (i != target)
                plans[i].removePin(sceneId);
        }
        if (target >= 0)
            plans[target].setPin(sceneId, wanted.position);
        m_tour.setModified(true);
    });
    emit pinChanged(sceneId);
}
