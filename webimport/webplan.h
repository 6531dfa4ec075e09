#ifndef WEBPLAN_H
#define WEBPLAN_H

#include <QJsonValue>
#include <QString>
#include <QVector>

struct WebTour;

// A floor plan as this editor's exports describe it: an image in the tour's folder,
// its north, and the scenes pinned on it by their ids in the tour.
struct WebPlan {
    struct Pin {
        QString scene;
        double x = 0.5;
        double y = 0.5;
        // The scene's north, which a Marzipano configuration has nowhere else.
        bool hasNorth = false;
        double north = 0;
    };
    // More than any building has floors or a floor has photographs.
    static constexpr int MaxPlans = 100;

    QString name;
    QString image; // as the tour names it, relative to its folder
    double north = 0; // degrees clockwise from the image's up
    QVector<Pin> pins;
};

// Reads the "plans" of a configuration into tour.plans, as data: wrong kinds and
// numbers out of range are clamped or skipped; pins of scenes the tour does not
// have are dropped later, when the tour is built. Returns nothing: a tour without
// sound plans is still a tour.
void readWebPlans(const QJsonValue &plans, WebTour &tour);

#endif
