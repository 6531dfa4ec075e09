#ifndef TOURDOCUMENT_H
#define TOURDOCUMENT_H

#include "model/tour.h"
#include "model/tourproperties.h"

#include <QObject>
#include <QString>

// The tour being edited, as everything in the window sees it: read through tour(),
// changed only through the calls below, each of which announces what it changed.
// Lists, the node editor and the viewer are views that follow the signals; undo
// commands change the tour through the same calls, so an undo is announced like the
// edit it takes back.
//
// Rows are announced twice, before and after, so that item models can bracket them
// with beginInsertRows/endInsertRows and the like. Everything else is announced once,
// after the change. Scenes and nodes are named by id; an id that names nothing makes
// a call do nothing and announce nothing.
class TourDocument : public QObject
{
    Q_OBJECT
public:
    explicit TourDocument(QObject *parent = nullptr);

    const Tour &tour() const { return m_tour; }
    // The scene with that id, or the tour's placeholder scene (isValid() false).
    const Scene &scene(const QString &sceneId) const;
    // Row of the scene, or -1.
    int sceneIndex(const QString &sceneId) const;
    // The node, or a placeholder node when the scene or the node is not there.
    const Node &node(const QString &sceneId, const QString &nodeId) const;
    int nodeIndex(const QString &sceneId, const QString &nodeId) const;

    // The whole tour at once: emptied for a new project, read from a file, or handed
    // over whole (a tour read elsewhere). Each announces tourReset() once.
    void reset();
    // False, with the tour left as it was, when the file cannot be read.
    bool load(const QString &fileName);
    void replace(const Tour &tour);
    // Writes the project file; the tour is unmodified afterwards when it succeeds.
    bool save(const QString &fileName);

    bool isModified() const { return m_tour.isModified(); }
    // False lowers every flag (the undo history reached its saved state).
    void setModified(bool modified);

    void setProperties(const TourProperties &properties);
    // Never saved with the project, so it does not make the tour modified.
    void setOverwriteLibraryFiles(bool overwrite);

    // index -1 appends. The scene keeps the id it has.
    void insertScene(const Scene &scene, int index = -1);
    bool removeScene(const QString &sceneId);
    // The scene's own fields (name, image path, north); its nodes are left as they
    // are and change through the node calls.
    void setSceneName(const QString &sceneId, const QString &name);
    void setSceneImagePath(const QString &sceneId, const QString &path);
    void setSceneNorthOffset(const QString &sceneId, int northOffsetLon);
    // Moves the scene so that it ends up at row `to` (0 .. count - 1). Item models
    // bracketing it with beginMoveRows give it to + 1 as the destination when it
    // moves down.
    void moveScene(const QString &sceneId, int to);

    void insertNode(const QString &sceneId, const Node &node, int index = -1);
    bool removeNode(const QString &sceneId, const QString &nodeId);
    // Replaces every field of the node that has node.id().
    void updateNode(const QString &sceneId, const Node &node);

    // Floor plans. The placeholder plan (isValid() false) for an id that names none.
    const FloorPlan &plan(const QString &planId) const;
    int planIndex(const QString &planId) const;
    // The plan the scene is pinned to and where; unplaced when it is on none.
    ScenePin pinOf(const QString &sceneId) const;
    // index -1 appends. Pins of scenes the tour does not have, or that another plan
    // already holds, are left out: a scene stays on one plan.
    void insertPlan(const FloorPlan &plan, int index = -1);
    bool removePlan(const QString &planId);
    void setPlanName(const QString &planId, const QString &name);
    void setPlanNorth(const QString &planId, int north);
    // Puts the scene's pin where `pin` says, taking it off any other plan; an
    // unplaced pin takes it off its plan.
    void setPin(const QString &sceneId, const ScenePin &pin);

signals:
    void tourReset();
    void propertiesChanged();
    void modifiedChanged(bool modified);

    void sceneAboutToBeInserted(int index);
    void sceneInserted(int index, const QString &sceneId);
    void sceneAboutToBeRemoved(int index, const QString &sceneId);
    void sceneRemoved(int index, const QString &sceneId);
    void sceneAboutToBeMoved(int from, int to, const QString &sceneId);
    void sceneMoved(int from, int to, const QString &sceneId);
    void sceneChanged(const QString &sceneId);

    void nodeAboutToBeInserted(const QString &sceneId, int index);
    void nodeInserted(const QString &sceneId, int index, const QString &nodeId);
    void nodeAboutToBeRemoved(const QString &sceneId, int index, const QString &nodeId);
    void nodeRemoved(const QString &sceneId, int index, const QString &nodeId);
    void nodeChanged(const QString &sceneId, const QString &nodeId);

    void planInserted(int index, const QString &planId);
    void planRemoved(int index, const QString &planId);
    // Its name or north.
    void planChanged(const QString &planId);
    // The scene's pin was placed, moved or taken off (also when its scene was removed).
    void pinChanged(const QString &sceneId);

private:
    Scene *findScene(const QString &sceneId);
    // Runs a change and announces modifiedChanged when the flag moved.
    template <typename Change> void tracked(Change change);

    Tour m_tour;
    Node m_placeholderNode{true};
    FloorPlan m_placeholderPlan{true};
};

#endif
