#ifndef WEBHOTSPOT_H
#define WEBHOTSPOT_H

#include <QString>

// A hotspot as a published tour describes it, in the editor's directions: degrees,
// longitude growing to the right, latitude growing upwards.
struct WebHotspot {
    enum Kind { Link, Info, Start };

    Kind kind = Info;
    double lon = 0;
    double lat = 0;
    // The editor's own node type when the tour names it (by its icon), else -1.
    int nodeType = -1;
    // Direction of a link's arrow, degrees clockwise from up.
    double rotation = 0;
    QString title;
    QString text;
    QString url;
    QString target; // the tour's id of the scene a link leads to
    bool hasArrival = false;
    double arrivalLon = 0;
    double arrivalLat = 0;
    // The node's own icon as this editor's exports give it ("customIcon"): the tour's
    // name of the picture, its size in pixels, and where the import put its copy.
    QString iconName;
    int iconSize = 0;
    QString iconPath;
};

#endif
