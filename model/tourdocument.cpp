#include "model/tourdocument.h"

#include <utility>

TourDocument::TourDocument(QObject *parent)
    : QObject(parent)
{
}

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
    emit sceneAboutToBeRemoved(index, sceneId);
    tracked([&] {
        m_tour.scenes().removeAt(index);
        m_tour.setModified(true);
    });
    emit sceneRemoved(index, sceneId);
    return true;
}

void TourDocument::setSceneName(const QString &sceneId, const QString &name)
{
    Scene *scene = findScene(sceneId);
    if (!scene)
        return;
    tracked([&] { scene->setSceneName(name); });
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
