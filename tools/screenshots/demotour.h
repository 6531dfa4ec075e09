#ifndef DEMOTOUR_H
#define DEMOTOUR_H

#include <QString>

// A small tour made of painted panoramas: an entrance hall and a garden linked both
// ways, with one node of each kind and both pinned on a floor plan, so every picture
// of the manual has something to show.
struct DemoTour {
    QString project; // the saved project file
    QString hallImage;
    QString gardenImage;
};

bool writeDemoTour(const QString &folder, DemoTour *tour);
bool writePanorama(const QString &fileName, bool garden);
bool writeFloorPlan(const QString &fileName);

#endif
