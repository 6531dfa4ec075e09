#ifndef TOURBUILDER_H
#define TOURBUILDER_H

#include <QStringList>

class Tour;
struct WebTour;

// Makes the editor's tour from a published one: each scene with the image at the
// same place in imagePaths, links as Link nodes (the arrow nearest the hotspot's
// rotation, arriving at the link's target view or else the target scene's own),
// info hotspots as Info nodes or, with an address, Media nodes. Things that could
// not be carried over are described in notes.
void buildTour(const WebTour &web, const QStringList &imagePaths, Tour &tour, QStringList &notes);

#endif
