/*
 * Turns a parsed Marzipano tour into a WebTour. readMarzipanoTour checks the number of scenes,
 * takes the tour's texts and settings, then has readScene fill one WebScene at a time with its
 * opening view, tile levels and hotspots. Positions and views go through readPlace, so they are in
 * degrees from there on. tour.escapedTexts must be set before the call, because it decides how
 * info texts are decoded. The first failure ends the reading with error set, and the tour then
 * keeps whatever was filled in before it.
 */
#include "webimport/marzipanoreader.h"

#include "webimport/hotspoticon.h"
#include "webimport/jsonfields.h"
#include "webimport/tourfolder.h"
#include "webimport/webplan.h"
#include "webimport/webtour.h"

#include <QFileInfo>
#include <QJsonArray>

#include <cmath>

using namespace JsonFields;

namespace {

const double Pi = 3.14159265358979323846;

double degreesOf(double radians)
{
    return radians * 180.0 / Pi;
}

// Hotspot angles: yaw as longitude, the downward pitch as an upward latitude.
void readPlace(const QJsonObject &object, double &lon, double &lat)
{
    // A yaw of 1.5708 becomes longitude 90, and a pitch of 0.5 becomes latitude -28.6. Missing
    // angles read as 0. Longitudes wrap round, while latitudes stop at the poles.
    lon = wrappedDegrees(degreesOf(number(object, QStringLiteral("yaw"))));
    lat = qBound(-90.0, -degreesOf(number(object, QStringLiteral("pitch"))), 90.0);
}

// This editor's exports write a line break as "<br/>" and escape "<" and "&", so
// that a "<br/>" the author typed is told apart from a line break.
QString unescapedText(const QString &text)
{
    QString plain = text;
    // The order matters. Real breaks go first, so that a typed break, whose bracket is stored
    // escaped, is not taken for one. The ampersand goes last: undone earlier, a typed "&lt;"
    // stored as "&amp;lt;" would end up as a bare bracket.
    plain.replace(QLatin1String("<br/>"), QLatin1String("\n"));
    plain.replace(QLatin1String("&lt;"), QLatin1String("<"));
    plain.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return plain;
}

WebHotspot linkHotspot(const QJsonObject &object)
{
    WebHotspot spot;
    spot.kind = WebHotspot::Link;
    readPlace(object, spot.lon, spot.lat);
    spot.rotation = degreesOf(number(object, QStringLiteral("rotation")));
    spot.target = text(object, QStringLiteral("target"));
    spot.title = text(object, QStringLiteral("title"));
    spot.nodeType = nodeTypeOfHotspot(object);
    readHotspotIcon(object, spot);
    const QJsonObject arrival = object.value(QStringLiteral("initialViewParameters")).toObject();
    // One angle is enough to give the link an arrival view; the other then reads as 0.
    if (hasNumber(arrival, QStringLiteral("yaw")) || hasNumber(arrival, QStringLiteral("pitch"))) {
        spot.hasArrival = true;
        readPlace(arrival, spot.arrivalLon, spot.arrivalLat);
    }
    return spot;
}

// Serves the media list as well as the information list; the node type, found by icon or kind, is
// what can tell their entries apart afterwards.
WebHotspot infoHotspot(const QJsonObject &object, const WebTour &tour)
{
    WebHotspot spot;
    spot.kind = WebHotspot::Info;
    readPlace(object, spot.lon, spot.lat);
    if (tour.escapedTexts) {
        // Titles are written as typed; texts escaped.
        spot.title = text(object, QStringLiteral("title"));
        spot.text = unescapedText(text(object, QStringLiteral("text")));
    } else {
        spot.title = plainLines(text(object, QStringLiteral("title")));
        spot.text = plainLines(text(object, QStringLiteral("text")));
    }
    // The first of the three spellings that holds a non-empty text wins.
    for (const char *key : {"url", "URL", "href"})
        if (spot.url.isEmpty())
            spot.url = text(object, QLatin1String(key));
    spot.nodeType = nodeTypeOfHotspot(object);
    readHotspotIcon(object, spot);
    return spot;
}

bool readLevels(const QJsonArray &list, const QString &folder, WebScene &scene, QString &error)
{
    if (list.size() > 64) {
        error = QStringLiteral("scene \"%1\" claims %2 tile levels").arg(scene.id).arg(list.size());
        return false;
    }
    for (int z = 0; z < list.size(); ++z) {
        const QJsonObject object = list.at(z).toObject();
        TileLevel level;
        // A missing size becomes -1, and the bounds keep the cast within the range of an int.
        level.size = int(qBound(-1.0, number(object, QStringLiteral("size"), -1), 1e9));
        level.tileSize = int(qBound(-1.0, number(object, QStringLiteral("tileSize"), -1), 1e9));
        level.fallbackOnly = object.value(QStringLiteral("fallbackOnly")).toBool();
        level.folder = folder;
        // The level number is the position in the list, counted from 0, and a fallback level uses
        // up its number too: the third entry is read from "2/". The placeholders %s, %y and %x
        // stay in the pattern.
        level.pattern = QString::number(z) + QStringLiteral("/%s/%y/%x.jpg");
        scene.levels.append(level);
    }
    // The editor writes its smallest level twice; the first copy is drawn from the
    // preview strip and has no folder of its own.
    if (scene.levels.size() > 1 && scene.levels.at(0).size == scene.levels.at(1).size
        && scene.levels.at(0).tileSize == scene.levels.at(1).tileSize)
        scene.levels[0].fallbackOnly = true;
    return true;
}

bool readScene(const QJsonObject &object, const TourFolder &folder, const WebTour &tour, WebScene &scene,
               QString &error)
{
    scene.id = text(object, QStringLiteral("id"));
    scene.name = text(object, QStringLiteral("name"));
    // The id is more than a label: it names the scene's tile folder and identifies the scene in
    // the later error texts.
    if (scene.id.isEmpty()) {
        error = QStringLiteral("a scene has no id");
        return false;
    }
    if (scene.name.isEmpty())
        scene.name = scene.id;
    const QJsonObject view = object.value(QStringLiteral("initialViewParameters")).toObject();
    if (hasNumber(view, QStringLiteral("yaw")) || hasNumber(view, QStringLiteral("pitch"))) {
        scene.hasView = true;
        readPlace(view, scene.viewLon, scene.viewLat);
    }
    // Marzipano's tool keeps the tiles under "tiles"; the editor puts each scene's
    // folder beside the page.
    QString error2;
    const QString toolFolder = QStringLiteral("tiles/") + scene.id + QLatin1Char('/');
    // The tool's folder is only tried, so the reason for a failed resolve goes into error2 and is
    // dropped. Whichever folder is chosen, base stays relative to the tour folder.
    const QString toolPath = folder.resolve(toolFolder, error2);
    const QString base = !toolPath.isEmpty() && QFileInfo(toolPath).isDir() ? toolFolder : scene.id + QLatin1Char('/');
    scene.source = WebScene::Tiles;
    scene.previewStrip = base + QStringLiteral("preview.jpg");
    // A preview that is not there is no error; the empty name records its absence.
    if (!folder.exists(scene.previewStrip))
        scene.previewStrip.clear();
    if (!readLevels(object.value(QStringLiteral("levels")).toArray(), base, scene, error))
        return false;

    // Links first, then information, then the media and music this editor exports;
    // lists of a page's own (such as "roomHotspots") are no hotspots of the viewer's.
    const QStringList kinds{QStringLiteral("linkHotspots"), QStringLiteral("infoHotspots"),
                            QStringLiteral("mediaHotspots")};
    for (const QString &kind : kinds) {
        const QJsonArray list = object.value(kind).toArray();
        // The limit holds for the three lists together and is tested before a list is converted,
        // so an oversized one is refused without building its hotspots.
        if (scene.hotspots.size() + list.size() > WebTour::MaxHotspots) {
            error = QStringLiteral("scene \"%1\" has more than %2 hotspots").arg(scene.id).arg(WebTour::MaxHotspots);
            return false;
        }
        const bool links = kind == QLatin1String("linkHotspots");
        for (const QJsonValue &value : list)
            scene.hotspots.append(links ? linkHotspot(value.toObject()) : infoHotspot(value.toObject(), tour));
    }
    return true;
}

} // namespace

bool readMarzipanoTour(const QJsonObject &data, const TourFolder &folder, WebTour &tour, QString &error)
{
    const QJsonArray scenes = data.value(QStringLiteral("scenes")).toArray();
    // A "scenes" entry that is missing or not an array arrives here as an empty array too, and
    // gets the same error.
    if (scenes.isEmpty()) {
        error = QStringLiteral("the tour has no scenes");
        return false;
    }
    if (scenes.size() > WebTour::MaxScenes) {
        error =
            QStringLiteral("the tour claims %1 scenes; at most %2 are read").arg(scenes.size()).arg(WebTour::MaxScenes);
        return false;
    }
    tour.title = text(data, QStringLiteral("name"));
    tour.author = text(data, QStringLiteral("author"));
    tour.firstScene = text(data, QStringLiteral("initialscene"));
    // The idle rotation and the fade, as the editor's own tours state them.
    const QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
    // The delay counts only beside an enabled rotation with a usable speed. Otherwise the rotation
    // fields keep the values the tour came with.
    if (settings.value(QStringLiteral("autorotateEnabled")).toBool()
        && hasNumber(settings, QStringLiteral("autorotateSpeed"))) {
        tour.hasAutoRotateSpeed = true;
        tour.autoRotateSpeed = qRound(qBound(-3600.0, number(settings, QStringLiteral("autorotateSpeed")), 3600.0));
        if (hasNumber(settings, QStringLiteral("autorotateDelay")))
            tour.autoRotate = int(qBound(0.0, number(settings, QStringLiteral("autorotateDelay")), 1e8));
    }
    if (hasNumber(settings, QStringLiteral("sceneFadeDuration")))
        tour.sceneFade = int(qBound(0.0, number(settings, QStringLiteral("sceneFadeDuration")), 1e6));
    for (const QJsonValue &value : scenes) {
        WebScene scene;
        if (!readScene(value.toObject(), folder, tour, scene, error))
            return false;
        tour.scenes.append(scene);
    }
    readWebPlans(data.value(QStringLiteral("plans")), tour);
    // Comes last, when the wanted first scene and the list of scenes are both filled in.
    tour.settleFirstScene();
    return true;
}
