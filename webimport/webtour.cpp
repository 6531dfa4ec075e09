/*
 * Makes the first scene's id and opening view agree, replacing any view read before; without
 * scenes nothing changes.
 */
#include "webimport/webtour.h"

void WebTour::settleFirstScene()
{
    if (scenes.isEmpty())
        return;
    const WebScene *first = &scenes.first();
    for (const WebScene &scene : scenes)
        if (scene.id == firstScene)
            first = &scene;
    firstScene = first->id;
    hasFirstView = first->hasView;
    firstLon = first->viewLon;
    firstLat = first->viewLat;
}
