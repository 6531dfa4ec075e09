/*
 * Keeps the tour's properties, scenes and floor plans in memory and tracks whether they differ
 * from the saved state. A property setter that raises the flag does so only when the value
 * differs, so writing back what is already there counts as no change. Edits inside a scene are
 * known by that scene's own flag, and isModified() joins those with the tour's. Lookups return
 * references into the scene list, or the one placeholder scene when nothing matches.
 */
#include "model/tour.h"

Tour::Tour() = default;

// These values repeat the member initialisers in the header. A default changed in one place must
// change in the other, or a reset tour would differ from a new one.
void Tour::reset()
{
    m_title.clear();
    m_author.clear();
    m_startingScene.clear();
    m_startingSceneLat = 0;
    m_startingSceneLon = 0;
    m_autoRotate = 5000;
    m_autoRotateSpeed = 0;
    m_sceneFade = 2000;
    m_compass = false;
    m_autoLoad = true;
    m_debug = false;
    m_overwriteLibraryFiles = false;
    m_logoPath.clear();
    m_logoSize = DefaultLogoSize;
    m_scenes.clear();
    m_plans.clear();
    modified = false;
}

void Tour::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    modified = true;
}

void Tour::setAuthor(const QString &author)
{
    if (author == m_author)
        return;
    m_author = author;
    modified = true;
}

void Tour::setStartingScene(const QString &id, int lat, int lon)
{
    if (id == m_startingScene && lat == m_startingSceneLat && lon == m_startingSceneLon)
        return;
    m_startingScene = id;
    m_startingSceneLat = lat;
    m_startingSceneLon = lon;
    modified = true;
}

void Tour::setAutoRotate(int autoRotate)
{
    if (autoRotate == m_autoRotate)
        return;
    m_autoRotate = autoRotate;
    modified = true;
}

void Tour::setAutoRotateSpeed(int degreesPerSecond)
{
    if (degreesPerSecond == m_autoRotateSpeed)
        return;
    m_autoRotateSpeed = degreesPerSecond;
    modified = true;
}

void Tour::setSceneFade(int sceneFade)
{
    if (sceneFade == m_sceneFade)
        return;
    m_sceneFade = sceneFade;
    modified = true;
}

int Tour::boundedLogoSize(int degrees)
{
    return qBound(MinLogoSize, degrees, MaxLogoSize);
}

void Tour::setLogo(const QString &path, int sizeDegrees)
{
    // Bounded before the comparison: with 90 stored, asking for 120 over the same path becomes 90
    // and counts as no change.
    const int size = boundedLogoSize(sizeDegrees);
    if (path == m_logoPath && size == m_logoSize)
        return;
    m_logoPath = path;
    m_logoSize = size;
    modified = true;
}

void Tour::setCompass(bool compass)
{
    if (compass == m_compass)
        return;
    m_compass = compass;
    modified = true;
}

void Tour::setAutoLoad(bool autoLoad)
{
    if (autoLoad == m_autoLoad)
        return;
    m_autoLoad = autoLoad;
    modified = true;
}

void Tour::setDebug(bool debug)
{
    if (debug == m_debug)
        return;
    m_debug = debug;
    modified = true;
}

void Tour::setOverwriteLibraryFiles(bool overwrite)
{
    // An export preference, not part of the project file: changing it leaves nothing to save.
    m_overwriteLibraryFiles = overwrite;
}

bool Tour::isModified() const
{
    if (modified)
        return true;
    for (const Scene &scene : m_scenes) {
        if (scene.isModified())
            return true;
    }
    return false;
}

void Tour::setModified(bool isModified)
{
    modified = isModified;
    // Raising the flag leaves the scenes alone. Lowering it has to reach them too, or isModified()
    // would still find a raised one.
    if (isModified)
        return;
    for (Scene &scene : m_scenes)
        scene.clearModified();
}

Scene &Tour::scene(int index)
{
    if (index < 0 || index >= m_scenes.count())
        return placeholderScene;
    return m_scenes[index];
}

Scene &Tour::sceneById(const QString &id)
{
    for (Scene &scene : m_scenes) {
        if (scene.id() == id)
            return scene;
    }
    return placeholderScene;
}

const Scene &Tour::scene(int index) const
{
    // The cast lets both overloads share one bounds check, and the result is const again for the
    // caller.
    return const_cast<Tour *>(this)->scene(index);
}

const Scene &Tour::sceneById(const QString &id) const
{
    return const_cast<Tour *>(this)->sceneById(id);
}

bool Tour::removeScene(const QString &id)
{
    for (int i = 0; i < m_scenes.count(); ++i) {
        if (m_scenes.at(i).id() == id) {
            m_scenes.removeAt(i);
            // A pin of a scene that is gone would lead nowhere.
            for (FloorPlan &plan : m_plans)
                plan.removePin(id);
            // Saving skips an unmodified tour, so a removal must count as a change
            // or it would never reach the project file.
            modified = true;
            // Only the first match goes. Leaving at once also keeps the loop from skipping the
            // scene that moved into row i.
            return true;
        }
    }
    return false;
}
