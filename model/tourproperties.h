#ifndef TOURPROPERTIES_H
#define TOURPROPERTIES_H

#include <QString>

class Tour;

// The tour-wide properties a project file keeps, taken together so that one run of
// the properties dialog is one step of the undo history. The overwrite-library
// switch is an export preference that is never saved, so it is not among them.
struct TourProperties {
    QString title;
    QString author;
    QString startingScene;
    int startingSceneLat = 0;
    int startingSceneLon = 0;
    int autoRotate = 0;
    int autoRotateSpeed = 0;
    int sceneFade = 0;
    bool compass = false;
    bool autoLoad = false;
    bool debug = false;
    QString logoPath;
    int logoSize = 30;

    static TourProperties of(const Tour &tour);
    void applyTo(Tour &tour) const;

    bool operator==(const TourProperties &other) const;
    bool operator!=(const TourProperties &other) const { return !(*this == other); }
};

#endif
