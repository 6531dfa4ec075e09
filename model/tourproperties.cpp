/*
 * Copies a tour's settings into a plain value and writes such a value back, so that two states can
 * be kept side by side and compared. A new field must be added to of(), applyTo() and operator==
 * alike.
 */
#include "model/tourproperties.h"

#include "model/tour.h"

#include <tuple>

TourProperties TourProperties::of(const Tour &tour)
{
    TourProperties p;
    p.title = tour.title();
    p.author = tour.author();
    p.startingScene = tour.startingScene();
    p.startingSceneLat = tour.startingSceneLat();
    p.startingSceneLon = tour.startingSceneLon();
    p.autoRotate = tour.autoRotate();
    p.autoRotateSpeed = tour.autoRotateSpeed();
    p.sceneFade = tour.sceneFade();
    p.compass = tour.compass();
    p.autoLoad = tour.autoLoad();
    p.debug = tour.debug();
    p.logoPath = tour.logoPath();
    p.logoSize = tour.logoSize();
    return p;
}

void TourProperties::applyTo(Tour &tour) const
{
    tour.setTitle(title);
    tour.setAuthor(author);
    tour.setStartingScene(startingScene, startingSceneLat, startingSceneLon);
    tour.setAutoRotate(autoRotate);
    tour.setAutoRotateSpeed(autoRotateSpeed);
    tour.setSceneFade(sceneFade);
    tour.setCompass(compass);
    tour.setAutoLoad(autoLoad);
    tour.setDebug(debug);
    tour.setLogo(logoPath, logoSize);
}

bool TourProperties::operator==(const TourProperties &other) const
{
    // Ties references to the members instead of copying them; they stay valid because both objects
    // outlive the comparison. A field left out of this list would let two differing sets pass as
    // equal.
    const auto fields = [](const TourProperties &p) {
        return std::tie(p.title, p.author, p.startingScene, p.startingSceneLat, p.startingSceneLon, p.autoRotate,
                        p.autoRotateSpeed, p.sceneFade, p.compass, p.autoLoad, p.debug, p.logoPath, p.logoSize);
    };
    return fields(*this) == fields(other);
}
