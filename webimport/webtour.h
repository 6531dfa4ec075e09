#ifndef WEBTOUR_H
#define WEBTOUR_H

#include "webimport/webplan.h"
#include "webimport/webscene.h"

#include <QString>
#include <QStringList>
#include <QVector>

// A published tour as read from its configuration, before anything is rebuilt.
struct WebTour {
    // More than any real tour holds; a larger claim is refused before anything is read.
    static constexpr int MaxScenes = 1000;
    static constexpr int MaxHotspots = 10000;

    QString configurationFile; // as messages name it
    // Exported by this editor: its faces came from panoramas twice as wide as a face.
    bool ownExport = false;
    // Exported by this editor with its texts escaped ("<br/>" is a line break, "&lt;"
    // and "&amp;" stand for "<" and "&"), so they can be read back exactly.
    bool escapedTexts = false;
    // Values of the configuration left out because they are script, as messages
    // ("data.js:92: \"text\" is script (notes.panel), left out"), and what else the
    // reading has to say (which of several configurations was read).
    QStringList leftOut;
    QStringList notes;
    QString title;
    QString author;
    QString firstScene; // a scene id; the first scene when empty
    bool hasFirstView = false;
    double firstLon = 0;
    double firstLat = 0;
    // Viewer options the tour states; -1 (or absent) keeps the editor's defaults.
    int sceneFade = -1;
    int autoRotate = -1;
    // Degrees per second to the right; only when the tour states a speed.
    bool hasAutoRotateSpeed = false;
    int autoRotateSpeed = 0;
    int compass = -1;
    int autoLoad = -1;
    int debug = -1;
    QVector<WebScene> scenes;
    // The logo this editor painted over the tripod, as its export names it: the
    // picture's file in the tour folder and its size in degrees across. The faces
    // already show it.
    QString logoFile;
    int logoSize = 0;
    QVector<WebPlan> plans;

    // Makes firstScene name a scene of the tour (the first one when it names none) and
    // takes that scene's own opening view as the first view, as a viewer opens it.
    void settleFirstScene();
};

#endif
