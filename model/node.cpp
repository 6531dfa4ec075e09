/*
 * Holds the setters of a hotspot and answers its kind through the type catalogue. A null node gets
 * no id and its setters return early, so writes to it are dropped. On a valid node an accepted
 * change raises the modified flag, which Scene::isModified looks for in its nodes; setId is the
 * exception and leaves the flag alone.
 */
#include "model/node.h"

#include "model/modelid.h"
#include "model/nodetype.h"

#include <QtGlobal>

Node::Node(bool isNull)
    : null(isNull)
{
    if (!null)
        m_id = newModelId();
}

void Node::setId(const QString &id)
{
    // A short id is ignored, so the node keeps the id it already has.
    if (null || id.length() < MinimumModelIdLength)
        return;
    m_id = cleanModelId(id);
}

void Node::setType(int type)
{
    if (null)
        return;
    // Stored without a range check: the catalogue answers an unknown number as row 0.
    m_type = type;
    modified = true;
}

void Node::setLat(int lat)
{
    if (null)
        return;
    m_lat = lat;
    modified = true;
}

void Node::setLon(int lon)
{
    if (null)
        return;
    m_lon = lon;
    modified = true;
}

void Node::setTitle(const QString &title)
{
    if (null)
        return;
    m_title = title;
    modified = true;
}

void Node::setDescription(const QString &description)
{
    if (null)
        return;
    m_description = description;
    modified = true;
}

void Node::setDestId(const QString &destId)
{
    // An empty choice in the editor must not wipe the link the node already has.
    if (null || destId.length() < MinimumModelIdLength)
        return;
    m_destId = cleanModelId(destId);
    modified = true;
}

void Node::setUrl(const QString &url)
{
    if (null)
        return;
    m_url = url;
    modified = true;
}

void Node::setArrivalLat(int lat)
{
    if (null)
        return;
    m_arrivalLat = lat;
    modified = true;
}

void Node::setArrivalLon(int lon)
{
    if (null)
        return;
    m_arrivalLon = lon;
    modified = true;
}

void Node::setIcon(const QString &path, int size)
{
    if (null)
        return;
    m_iconPath = path;
    // A size of 0 becomes 8 and 1000 becomes 512.
    m_iconSize = qBound(MinIconSize, size, MaxIconSize);
    modified = true;
}

bool Node::isInfo() const
{
    return nodeTypeCategory(m_type) == Info;
}

bool Node::isLink() const
{
    const int category = nodeTypeCategory(m_type);
    return category == Exit || category == Link;
}

bool Node::isMedia() const
{
    return nodeTypeCategory(m_type) == Media;
}

bool Node::isMusic() const
{
    return nodeTypeCategory(m_type) == Music;
}
