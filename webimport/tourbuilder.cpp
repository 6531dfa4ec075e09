/*
 * Turns the data read from a published tour into the editor's Tour in two passes. The first makes
 * the scenes and records which index each id has; the second adds the hotspots as nodes, when
 * every link target already has its Scene and id. Angles go from degrees to whole thousandths of a
 * degree on the way, and the starting scene is set last.
 */
#include "webimport/tourbuilder.h"

#include "model/nodetype.h"
#include "model/tour.h"
#include "webimport/webtour.h"

#include <QHash>

#include <cmath>

namespace {

const int StartType = 0;
const int WhiteInfo = 1;
const int WhiteLinkUp = 3;
const int WhiteMedia = 11;

// Rounds to the nearest instead of cutting off: 12.3456 degrees become 12346, not 12345.
int millidegrees(double degrees)
{
    return int(std::lround(degrees * 1000.0));
}

// The arrow of the link's colour whose direction is nearest the rotation.
int linkType(const WebHotspot &spot)
{
    if (spot.nodeType >= 0 && nodeTypeCategory(spot.nodeType) == Exit)
        return spot.nodeType;
    int firstArrow = WhiteLinkUp;
    // Steps back to the upward arrow of the same colour. This relies on each colour's eight arrows
    // being numbered in a row, 45 degrees apart: a type with angle 90 lies two after its first.
    if (spot.nodeType >= 0 && nodeTypeCategory(spot.nodeType) == Link)
        firstArrow = spot.nodeType - nodeTypeAngle(spot.nodeType) / 45;
    double turn = std::fmod(spot.rotation, 360.0);
    if (turn < 0)
        turn += 360.0;
    // A rotation of -90 becomes 270 and gives step 6, so a white arrow gets type 3 + 6 = 9. 350
    // rounds to step 8, which the remainder turns back into 0, the upward arrow.
    return firstArrow + int(std::lround(turn / 45.0)) % 8;
}

int infoType(const WebHotspot &spot)
{
    if (spot.nodeType >= 0) {
        // A type of another category does not suit an info hotspot, so the address decides
        // instead.
        const int category = nodeTypeCategory(spot.nodeType);
        if (category == Info || category == Media || category == Music)
            return spot.nodeType;
    }
    return spot.url.isEmpty() ? WhiteInfo : WhiteMedia;
}

} // namespace

void buildTour(const WebTour &web, const QStringList &imagePaths, Tour &tour, QStringList &notes)
{
    tour.reset();
    tour.setTitle(web.title);
    tour.setAuthor(web.author);
    if (web.sceneFade >= 0)
        tour.setSceneFade(web.sceneFade);
    if (web.autoRotate >= 0)
        tour.setAutoRotate(web.autoRotate);
    if (web.hasAutoRotateSpeed)
        tour.setAutoRotateSpeed(web.autoRotateSpeed);
    if (web.compass >= 0)
        tour.setCompass(web.compass == 1);
    if (web.autoLoad >= 0)
        tour.setAutoLoad(web.autoLoad == 1);
    if (web.debug >= 0)
        tour.setDebug(web.debug == 1);

    QHash<QString, int> sceneIndex;
    for (int i = 0; i < web.scenes.size(); ++i) {
        const WebScene &source = web.scenes.at(i);
        Scene scene(false);
        scene.setSceneName(source.name);
        scene.setImagePath(imagePaths.value(i));
        if (source.hasNorth)
            scene.setNorthOffsetLon(millidegrees(source.northLon));
        // When an id is repeated, links go to the first scene that has it; a plain insert would
        // replace that entry.
        if (!sceneIndex.contains(source.id))
            sceneIndex.insert(source.id, i);
        tour.scenes().append(scene);
    }

    // Index i must mean the same scene in web and tour here, so the first pass may not skip any.
    for (int i = 0; i < web.scenes.size(); ++i) {
        const WebScene &source = web.scenes.at(i);
        Scene &scene = tour.scene(i);
        for (const WebHotspot &spot : source.hotspots) {
            Node node(false);
            node.setLat(millidegrees(spot.lat));
            node.setLon(millidegrees(spot.lon));
            node.setTitle(spot.title);
            node.setDescription(spot.text);
            node.setUrl(spot.url);
            if (!spot.iconPath.isEmpty())
                node.setIcon(spot.iconPath, spot.iconSize);
            if (spot.kind == WebHotspot::Start) {
                node.setType(StartType);
            } else if (spot.kind == WebHotspot::Info) {
                node.setType(infoType(spot));
            } else {
                node.setType(linkType(spot));
                const int target = sceneIndex.value(spot.target, -1);
                // The node is still added below, only without a destination, and the note tells
                // the user.
                if (target < 0) {
                    notes << QStringLiteral("a link in scene \"%1\" leads to \"%2\", which the tour does not have")
                                 .arg(source.name, spot.target);
                } else {
                    node.setDestId(tour.scene(target).id());
                    const WebScene &destination = web.scenes.at(target);
                    // The link's own arrival view wins, then the target scene's opening view, and
                    // with neither both angles are 0.
                    const bool arrival = spot.hasArrival || destination.hasView;
                    node.setArrivalLat(arrival ? millidegrees(spot.hasArrival ? spot.arrivalLat : destination.viewLat)
                                               : 0);
                    node.setArrivalLon(arrival ? millidegrees(spot.hasArrival ? spot.arrivalLon : destination.viewLon)
                                               : 0);
                }
            }
            scene.nodes().append(node);
        }
    }

    // An empty or unknown id falls back to the first scene.
    const int first = sceneIndex.value(web.firstScene, 0);
    tour.setStartingScene(tour.scene(first).id(), web.hasFirstView ? millidegrees(web.firstLat) : 0,
                          web.hasFirstView ? millidegrees(web.firstLon) : 0);
}
