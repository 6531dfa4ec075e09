/*
 * Turns a Pannellum configuration into a WebTour. readPannellumTour treats a single panorama as a
 * tour of one scene, so both forms take the same path: options first, then the scene ids in order,
 * then each scene merged over the defaults and given to readScene. That picks the picture source
 * by the scene's type, with readMultires for tiles, and converts the hotspots. The editorExport
 * flag is passed down because the editor's files differ in their texts and their north. The first
 * failing scene ends the reading with error set, and scenes read before it stay in the tour.
 */
#include "webimport/pannellumreader.h"

#include "webimport/hotspoticon.h"
#include "webimport/jsonfields.h"
#include "webimport/webplan.h"
#include "webimport/webtour.h"

#include <QJsonArray>
#include <QSet>

#include <cmath>

using namespace JsonFields;

namespace {

const int MaxLevels = 32;

// A file name of the configuration joined to its base path the way the viewer joins
// them. Names stay as written otherwise: an absolute path or an address is refused
// later, never quietly turned into a name inside the tour.
QString joined(const QString &basePath, const QString &name)
{
    // Exactly one slash ends up between the parts: "a" and "b.jpg", "a/" and "b.jpg", "a" and
    // "/b.jpg", and "a/" and "/b.jpg" all give "a/b.jpg". Without a base path the name is returned
    // unchanged, a leading slash included.
    if (basePath.isEmpty())
        return name;
    if (basePath.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('/')))
        return basePath.endsWith(QLatin1Char('/')) && name.startsWith(QLatin1Char('/')) ? basePath + name.mid(1)
                                                                                        : basePath + name;
    return basePath + QLatin1Char('/') + name;
}

QJsonObject merged(const QJsonObject &defaults, const QJsonObject &scene)
{
    // The merge goes one level deep. A scene's own "multiRes" or "hotSpots" replaces the default
    // one as a whole, and nothing inside the two is combined; a scene without the key inherits the
    // default's.
    QJsonObject result = defaults;
    for (auto it = scene.constBegin(); it != scene.constEnd(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

WebHotspot hotspot(const QJsonObject &object, bool editorExport)
{
    WebHotspot spot;
    // Pannellum's angles are already degrees with the pitch growing upwards, so unlike Marzipano's
    // they need neither conversion nor a change of sign.
    spot.lon = wrappedDegrees(number(object, QStringLiteral("yaw")));
    spot.lat = qBound(-90.0, number(object, QStringLiteral("pitch")), 90.0);
    const QString type = text(object, QStringLiteral("type"));
    // The editor writes its texts as typed, line breaks included; other tours may
    // write them as markup.
    const auto shown = [editorExport](const QString &value) { return editorExport ? value : plainLines(value); };
    const QString label = shown(text(object, QStringLiteral("text")));
    spot.nodeType = nodeTypeOfHotspot(object);
    readHotspotIcon(object, spot);
    if (type == QLatin1String("scene")) {
        spot.kind = WebHotspot::Link;
        spot.title = label;
        spot.target = text(object, QStringLiteral("sceneId"));
        // "same" and "sameAzimuth" keep the current view; the target's own view stands in.
        if (hasNumber(object, QStringLiteral("targetYaw")) || hasNumber(object, QStringLiteral("targetPitch"))) {
            // The words for keeping the view are texts, so they fail the number test and leave
            // hasArrival unset. When just one of the two angles is a number, the other reads as 0
            // or, for such a word, also as 0.
            spot.hasArrival = true;
            spot.arrivalLon = wrappedDegrees(number(object, QStringLiteral("targetYaw")));
            spot.arrivalLat = qBound(-90.0, number(object, QStringLiteral("targetPitch")), 90.0);
        }
        return spot;
    }
    // A spot with no type, no text and no "URL" key has nothing to show or open, and is taken as
    // the start marker. The mere presence of "URL" makes it an information spot, even when its
    // value is empty.
    if (type.isEmpty() && label.isEmpty() && !object.contains(QStringLiteral("URL"))) {
        spot.kind = WebHotspot::Start;
        return spot;
    }
    spot.kind = WebHotspot::Info;
    spot.url = text(object, QStringLiteral("URL"));
    // Kept apart where the configuration keeps them apart; otherwise the editor's
    // export joined them with " - ".
    if (object.contains(QStringLiteral("title")) || object.contains(QStringLiteral("description"))) {
        spot.title = shown(text(object, QStringLiteral("title")));
        spot.text = shown(text(object, QStringLiteral("description")));
    } else if (editorExport && label.contains(QLatin1String(" - "))) {
        // The split is at the first separator, and 3 is the separator's length. "Hall - East - 2"
        // gives the title "Hall" and the text "East - 2", so a title that itself holds the
        // separator is cut short there.
        const int split = label.indexOf(QLatin1String(" - "));
        spot.title = label.left(split);
        spot.text = label.mid(split + 3);
    } else {
        spot.title = label;
    }
    return spot;
}

bool readMultires(const QJsonObject &multiRes, WebScene &scene, QString &error)
{
    // A missing or mistyped value becomes -1, which the range test below refuses. The bounds come
    // before the cast, so an absurd number cannot overflow the int.
    const int maxLevel = int(qBound(-1.0, number(multiRes, QStringLiteral("maxLevel"), -1), 1e9));
    const double cube = number(multiRes, QStringLiteral("cubeResolution"), -1);
    const int tileSize = int(qBound(-1.0, number(multiRes, QStringLiteral("tileResolution"), -1), 1e9));
    if (maxLevel < 1 || maxLevel > MaxLevels) {
        error = QStringLiteral("scene \"%1\" claims %2 tile levels; 1 to %3 are read")
                    .arg(scene.id)
                    .arg(maxLevel)
                    .arg(MaxLevels);
        return false;
    }
    const QString path = text(multiRes, QStringLiteral("path"));
    if (path.isEmpty()) {
        error = QStringLiteral("scene \"%1\" has no tile path").arg(scene.id);
        return false;
    }
    QString extension = text(multiRes, QStringLiteral("extension"));
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    for (int level = 1; level <= maxLevel; ++level) {
        TileLevel tiles;
        // Each level is half the size of the next, and the last has the full cube resolution. With
        // 4096 and three levels the sizes are 1024, 2048 and 4096. Uneven halves round up: 1500
        // over four levels starts at 187.5 and so at 188. A resolution that is missing, not
        // positive or above 1e9 gives -1.
        tiles.size = cube > 0 && cube <= 1e9 ? int(std::ceil(cube / std::pow(2.0, maxLevel - level))) : -1;
        tiles.tileSize = tileSize;
        QString levelPath = path;
        // The level is known here, so its placeholder is filled in now, while other placeholders
        // in the path stay for whoever expands the pattern.
        levelPath.replace(QLatin1String("%l"), QString::number(level));
        // Tiles without a base path lie at the root of the site: the tour's folder.
        if (text(multiRes, QStringLiteral("basePath")).isEmpty() && levelPath.startsWith(QLatin1Char('/')))
            levelPath.remove(0, 1);
        // Only the path is a pattern: the base path is a folder, named after a scene
        // perhaps, and a "%s" there is part of its name.
        const QString basePath = text(multiRes, QStringLiteral("basePath"));
        // The folder gets its closing slash here and the pattern loses its leading one, so that
        // the two can simply be put together: "a" with "/1/%s" gives "a/" and "1/%s".
        if (!basePath.isEmpty()) {
            tiles.folder = basePath.endsWith(QLatin1Char('/')) ? basePath : basePath + QLatin1Char('/');
            if (levelPath.startsWith(QLatin1Char('/')))
                levelPath.remove(0, 1);
        }
        tiles.pattern = levelPath + QLatin1Char('.') + extension;
        scene.levels.append(tiles);
    }
    return true;
}

bool readScene(const QJsonObject &object, bool editorExport, WebScene &scene, QString &error)
{
    if (scene.name.isEmpty())
        scene.name = scene.id;
    if (object.contains(QStringLiteral("northoffset")) && editorExport) {
        scene.hasNorth = true;
        scene.northLon = wrappedDegrees(number(object, QStringLiteral("northoffset")));
    } else if (hasNumber(object, QStringLiteral("northOffset"))) {
        // The viewer's north offset is the bearing of the panorama's centre.
        scene.hasNorth = true;
        // With an offset of 90 the panorama's centre faces east, so north lies a quarter turn to
        // its left, at longitude -90. That is why the sign changes here but not for the editor's
        // own key, which already holds the longitude of north.
        scene.northLon = wrappedDegrees(-number(object, QStringLiteral("northOffset")));
    }
    if (hasNumber(object, QStringLiteral("yaw")) || hasNumber(object, QStringLiteral("pitch"))) {
        scene.hasView = true;
        scene.viewLon = wrappedDegrees(number(object, QStringLiteral("yaw")));
        scene.viewLat = qBound(-90.0, number(object, QStringLiteral("pitch")), 90.0);
    }
    // The fallbacks are the full angles, so a scene that does not state its extent counts as full.
    // A single narrower angle is enough to refuse it, and with it the whole tour.
    if (number(object, QStringLiteral("haov"), 360) < 360 || number(object, QStringLiteral("vaov"), 180) < 180) {
        error = QStringLiteral("scene \"%1\" is a partial panorama; only full panoramas are read").arg(scene.id);
        return false;
    }

    const QString basePath = text(object, QStringLiteral("basePath"));
    QString type = text(object, QStringLiteral("type"));
    if (type.isEmpty())
        type = QStringLiteral("equirectangular");
    if (type == QLatin1String("equirectangular")) {
        scene.source = WebScene::Equirectangular;
        scene.equirectangular = joined(basePath, text(object, QStringLiteral("panorama")));
    } else if (type == QLatin1String("cubemap")) {
        scene.source = WebScene::CubeFaces;
        const QJsonArray faces = object.value(QStringLiteral("cubeMap")).toArray();
        // The faces are appended in the order of the list, so a face's position is the only thing
        // that says which side it is.
        if (faces.size() != 6) {
            error = QStringLiteral("scene \"%1\" needs six cube faces").arg(scene.id);
            return false;
        }
        for (const QJsonValue &face : faces)
            scene.faces.append(joined(basePath, face.toString()));
    } else if (type == QLatin1String("multires")) {
        scene.source = WebScene::Tiles;
        if (!readMultires(object.value(QStringLiteral("multiRes")).toObject(), scene, error))
            return false;
    } else {
        error = QStringLiteral("scene \"%1\" is of type \"%2\", which is not read").arg(scene.id, type);
        return false;
    }

    const QJsonArray spots = object.value(QStringLiteral("hotSpots")).toArray();
    // Tested before the conversion, and on the merged list, so hotspots inherited from the
    // defaults count for each scene that inherits them.
    if (spots.size() > WebTour::MaxHotspots) {
        error = QStringLiteral("scene \"%1\" has more than %2 hotspots").arg(scene.id).arg(WebTour::MaxHotspots);
        return false;
    }
    for (const QJsonValue &spot : spots)
        scene.hotspots.append(hotspot(spot.toObject(), editorExport));
    return true;
}

void readTourOptions(const QJsonObject &defaults, WebTour &tour)
{
    tour.title = text(defaults, QStringLiteral("title"));
    tour.author = text(defaults, QStringLiteral("author"));
    if (hasNumber(defaults, QStringLiteral("sceneFadeDuration")))
        tour.sceneFade = int(qBound(0.0, number(defaults, QStringLiteral("sceneFadeDuration")), 1e6));
    if (hasNumber(defaults, QStringLiteral("autoRotateInactivityDelay")))
        tour.autoRotate = int(qBound(0.0, number(defaults, QStringLiteral("autoRotateInactivityDelay")), 1e8));
    // The viewer turns left for a positive speed, the editor's tour right.
    if (hasNumber(defaults, QStringLiteral("autoRotate"))) {
        tour.hasAutoRotateSpeed = true;
        // A speed of -2 in the file becomes 2 here. The bounds are applied before rounding, so the
        // result fits an int.
        tour.autoRotateSpeed = -qRound(qBound(-3600.0, number(defaults, QStringLiteral("autoRotate")), 3600.0));
    }
    // Three results keep "not stated" apart from "off": 1 for true, 0 for false and -1 when the
    // key is missing or not a boolean.
    const auto flag = [&defaults](const char *key) {
        const QJsonValue value = defaults.value(QLatin1String(key));
        return value.isBool() ? int(value.toBool()) : -1;
    };
    tour.compass = flag("compass");
    tour.autoLoad = flag("autoLoad");
    tour.debug = flag("hotSpotDebug");
}

} // namespace

bool readPannellumTour(const QJsonObject &config, const QStringList &sceneOrder, bool editorExport, WebTour &tour,
                       QString &error)
{
    const QJsonValue scenesValue = config.value(QStringLiteral("scenes"));
    const bool isTour = scenesValue.isObject();
    // A single panorama has its settings at the top level, so the whole configuration serves as
    // the defaults. Its one scene is then an empty object, and merging that over the defaults
    // gives back the configuration itself.
    const QJsonObject defaults = isTour ? config.value(QStringLiteral("default")).toObject() : config;
    readTourOptions(defaults, tour);

    QStringList ids;
    QJsonObject scenes;
    if (isTour) {
        scenes = scenesValue.toObject();
        // The text's order; whatever it could not give, in the parsed order.
        QSet<QString> listed;
        // Keys that the parsed object does not have are skipped, and a repeated key counts once.
        // With the order b, x, b and parsed scenes a and b, the ids become b and then a.
        for (const QString &id : sceneOrder) {
            if (scenes.contains(id) && !listed.contains(id)) {
                listed.insert(id);
                ids.append(id);
            }
        }
        for (const QString &id : scenes.keys())
            if (!listed.contains(id))
                ids.append(id);
    } else {
        ids << QStringLiteral("scene");
        scenes.insert(ids.first(), QJsonObject());
    }
    // Only a tour with an empty "scenes" object gets here; a single panorama has one id by now.
    if (ids.isEmpty()) {
        error = QStringLiteral("the tour has no scenes");
        return false;
    }
    if (ids.size() > WebTour::MaxScenes) {
        error =
            QStringLiteral("the tour claims %1 scenes; at most %2 are read").arg(ids.size()).arg(WebTour::MaxScenes);
        return false;
    }
    for (const QString &id : ids) {
        WebScene scene;
        scene.id = id;
        const QJsonObject own = scenes.value(id).toObject();
        // A scene's own title names the scene, else its key; the default title is the
        // tour's. A configuration of one scene is named by its title.
        scene.name = text(isTour ? own : defaults, QStringLiteral("title"));
        // The name is set before the merge because the merged object would also carry the default
        // title, which belongs to the tour. If it is empty, readScene falls back to the id.
        if (!readScene(merged(defaults, own), editorExport, scene, error))
            return false;
        tour.scenes.append(scene);
    }

    readWebPlans(config.value(QStringLiteral("plans")), tour);
    tour.firstScene = text(defaults, QStringLiteral("firstScene"));
    tour.settleFirstScene();
    return true;
}
