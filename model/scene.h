#ifndef SCENE_H
#define SCENE_H

#include "model/node.h"

#include <QList>
#include <QString>

// One panorama of the tour with the nodes placed in it.
class Scene
{
public:
    explicit Scene(bool isNull = false);

    bool isValid() const { return !null; }
    bool isModified() const;
    void clearModified();

    QString id() const { return m_id; }
    int northOffsetLon() const { return m_northOffsetLon; }
    // The panorama file itself; project files keep it under the older key "imageFolder".
    QString imagePath() const { return m_imagePath; }
    QString sceneName() const { return m_sceneName; }
    QString exportId() const;

    void setId(const QString &id);
    void setImagePath(const QString &imageFolder);
    void setSceneName(const QString &sceneName);
    void setNorthOffsetLon(int northOffsetLon);

    int nodeCount() const { return m_nodes.count(); }
    Node &node(int index); // placeholder node when out of range
    Node &nodeById(const QString &id); // placeholder node when not found
    const Node &node(int index) const;
    const Node &nodeById(const QString &id) const;
    bool removeNode(const QString &id);
    QList<Node> &nodes() { return m_nodes; }
    const QList<Node> &nodes() const { return m_nodes; }

private:
    bool null;
    bool modified = false;
    int m_northOffsetLon = 0;
    QString m_imagePath;
    QString m_sceneName;
    QString m_id;
    QList<Node> m_nodes;
    Node placeholderNode{true};
};

#endif
