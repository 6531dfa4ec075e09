#ifndef NODE_H
#define NODE_H

#include <QString>

// A hotspot placed in a scene. Angles are millidegrees in the panorama's own frame.
class Node
{
public:
    explicit Node(bool isNull = false);

    bool isValid() const { return !null; }
    bool isModified() const { return modified; }
    void clearModified() { modified = false; }

    QString id() const { return m_id; }
    int type() const { return m_type; }
    int lat() const { return m_lat; }
    int lon() const { return m_lon; }
    QString title() const { return m_title; }
    QString description() const { return m_description; }
    QString destId() const { return m_destId; }
    QString url() const { return m_url; }
    int arrivalLat() const { return m_arrivalLat; }
    int arrivalLon() const { return m_arrivalLon; }
    // An image of the author's (PNG or SVG, absolute path) drawn in place of the
    // type's built-in marker, at iconSize() pixels across its longer side. Empty for
    // the built-in marker.
    QString iconPath() const { return m_iconPath; }
    int iconSize() const { return m_iconSize; }

    void setId(const QString &id);
    void setType(int type);
    void setLat(int lat);
    void setLon(int lon);
    void setTitle(const QString &title);
    void setDescription(const QString &description);
    void setDestId(const QString &destId);
    void setUrl(const QString &url);
    void setArrivalLat(int lat);
    void setArrivalLon(int lon);
    // The size is held within MinIconSize .. MaxIconSize.
    void setIcon(const QString &path, int size);

    static constexpr int DefaultIconSize = 64;
    static constexpr int MinIconSize = 8;
    static constexpr int MaxIconSize = 512;

    bool isInfo() const;
    bool isLink() const; // exit or link
    bool isMedia() const;
    bool isMusic() const;

private:
    bool null;
    bool modified = true;
    QString m_id;
    int m_type = 1;
    int m_lat = 0;
    int m_lon = 0;
    QString m_title;
    QString m_description;
    QString m_destId;
    QString m_url;
    int m_arrivalLat = 0;
    int m_arrivalLon = 0;
    QString m_iconPath;
    int m_iconSize = DefaultIconSize;
};

#endif
