#ifndef WEBSCENE_H
#define WEBSCENE_H

#include "webimport/webhotspot.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One level of a scene's tile pyramid. A tile's file name inside the tour's folder is
// folder followed by pattern, in which (and only there, never in the folder, which a
// scene's name may give) "%s" stands for the face letter, "%y" for the tile row and
// "%x" for the tile column.
struct TileLevel {
    int size = 0;
    int tileSize = 0;
    QString folder;
    QString pattern;
    // Drawn by the viewer from the preview strip, not from tiles.
    bool fallbackOnly = false;
};

// A scene as a published tour describes it: where its panorama is and what is in it.
struct WebScene {
    enum Source { Equirectangular, CubeFaces, Tiles };

    QString id;
    QString name;
    bool hasNorth = false;
    double northLon = 0; // longitude of north, degrees
    bool hasView = false;
    double viewLon = 0;
    double viewLat = 0;

    Source source = Tiles;
    QString equirectangular; // Equirectangular: the image
    QStringList faces; // CubeFaces: front, right, back, left, up, down
    QVector<TileLevel> levels; // Tiles: smallest first
    QString previewStrip; // Tiles: faces b, d, f, l, r, u stacked, when there is one

    QVector<WebHotspot> hotspots;
};

#endif
