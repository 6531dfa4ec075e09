#include "model/scene.h"

#include "model/modelid.h"

Scene::Scene(bool isNull)
    : null(isNull)
{
    if (!null)
        m_id = newModelId();
}

bool Scene::isModified() const
{
    if (modified)
        return true;
    for (const Node &node : m_nodes) {
        if (node.isModified())
            return true;
    }
    return false;
}

void Scene::clearModified()
{
    modified = false;
    for (Node &node : m_nodes)
        node.clearModified();
}

QString Scene::exportId() const
{
    // The result names a folder and a viewer identifier, so drop what would split
    // or break a path on any platform.
    QString id = m_sceneName;
    id.remove(QLatin1Char(' '));
    id.remove(QLatin1Char('\t'));
    id.remove(QLatin1Char('\\'));
    id.remove(QLatin1Char('/'));
    id.remove(QLatin1Char(':'));
    return id;
}

void Scene::setId(const QString &id)
{
    if (null || id.length() < MinimumModelIdLength)
        return;
    m_id = cleanModelId(id);
}

void Scene::setImagePath(const QString &imagePath)
{
    if (null)
        return;
    m_imagePath = imagePath;
    modified = true;
}

void Scene::setSceneName(const QString &sceneName)
{
    if (null)
        return;
    m_sceneName = sceneName;
    modified = true;
}

void Scene::setNorthOffsetLon(int northOffsetLon)
{
    if (null)
        return;
    m_northOffsetLon = northOffsetLon;
    modified = true;
}

Node &Scene::node(int index)
{
    if (index < 0 || index >= m_nodes.count())
        return placeholderNode;
    return m_nodes[index];
}

Node &Scene::nodeById(const QString &id)
{
    for (Node &node : m_nodes) {
        if (node.id() == id)
            return node;
    }
    return placeholderNode;
}

const Node &Scene::node(int index) const
{
    return const_cast<Scene *>(this)->node(index);
}

const Node &Scene::nodeById(const QString &id) const
{
    return const_cast<Scene *>(this)->nodeById(id);
}

bool Scene::removeNode(const QString &id)
{
    for (int i = 0; i < m_nodes.count(); ++i) {
        if (m_nodes.at(i).id() == id) {
            m_nodes.removeAt(i);
            // Saving skips an unmodified tour, so a removal must count as a change
            // or it would never reach the project file.
            modified = true;
            return true;
        }
    }
    return false;
}
