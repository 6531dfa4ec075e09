#include "export/pannellumexport.h"

#include "export/exportfiles.h"
#include "processing/jobprogress.h"
#include "export/exportvalidation.h"
#include "export/fallbackfaces.h"
#include "export/libraryfiles.h"
#include "model/nodetype.h"
#include "model/tour.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

double degrees(int millidegrees)
{
    return millidegrees / 1000.0;
}

} // namespace

const ExportViewer PannellumExport::viewer = {
    pannellumLibrarySuffix,
    // Historical spelling "Panellum", kept on purpose: users and tests know the text this way.
    QT_TRANSLATE_NOOP("MainWindow", "Select Panellum Output Folder"),
    // Historical spelling "Exporing Panellum", kept on purpose: users and tests know the title this way.
    "Exporing Panellum",
    "ptour.js",
    "var tourdata = ",
    // Historical spelling "Panellum", kept on purpose: users and tests know the text this way.
    "Saving Panellum Files",
    "ptour.html",
};

PannellumExport::PannellumExport(const Tour &tour, const QString &libraryFolder, JobProgress &progress)
    : TourExport(viewer, tour, libraryFolder, progress)
{
}

QJsonObject PannellumExport::defaults(const Tour &tour)
{
    QJsonObject object;
    if (!tour.title().isEmpty())
        object.insert(QStringLiteral("title"), tour.title());
    if (!tour.author().isEmpty())
        object.insert(QStringLiteral("author"), tour.author());
    if (!tour.startingScene().isEmpty()) {
        object.insert(QStringLiteral("firstScene"), exportIdOfScene(tour, tour.startingScene()));
        object.insert(QStringLiteral("pitch"), degrees(tour.startingSceneLat()));
        object.insert(QStringLiteral("yaw"), degrees(tour.startingSceneLon()));
    }
    if (tour.sceneFade() >= 0)
        object.insert(QStringLiteral("sceneFadeDuration"), tour.sceneFade());
    object.insert(QStringLiteral("compass"), tour.compass());
    object.insert(QStringLiteral("autoLoad"), tour.autoLoad());
    if (tour.autoRotate() >= 0)
        object.insert(QStringLiteral("autoRotateInactivityDelay"), tour.autoRotate());
    // The viewer turns to the left for a positive speed; the tour's speed turns right.
    if (tour.autoRotateSpeed() != 0)
        object.insert(QStringLiteral("autoRotate"), -tour.autoRotateSpeed());
    object.insert(QStringLiteral("hotSpotDebug"), tour.debug());
    return object;
}

QJsonObject PannellumExport::hotspot(const Tour &tour, const Node &node)
{
    QJsonObject spot;
    spot.insert(QStringLiteral("pitch"), degrees(node.lat()));
    spot.insert(QStringLiteral("yaw"), degrees(node.lon()));
    if (node.isLink()) {
        spot.insert(QStringLiteral("type"), QStringLiteral("scene"));
        spot.insert(QStringLiteral("text"), node.title());
        spot.insert(QStringLiteral("sceneId"), exportIdOfScene(tour, node.destId()));
        spot.insert(QStringLiteral("targetPitch"), degrees(node.arrivalLat()));
        spot.insert(QStringLiteral("targetYaw"), degrees(node.arrivalLon()));
    } else if (node.isInfo() || node.isMedia() || node.isMusic()) {
        spot.insert(QStringLiteral("type"), QStringLiteral("info"));
        QString text = node.title();
        if (!node.description().isEmpty())
            text += QStringLiteral(" - ") + node.description();
        spot.insert(QStringLiteral("text"), text);
        if (!node.url().isEmpty())
            spot.insert(QStringLiteral("URL"), node.url());
        // The viewer shows media and music with their own markers and plays them in
        // the page; "kind" tells the page which, "icon" names the marker.
        if (node.isMedia() || node.isMusic()) {
            spot.insert(QStringLiteral("kind"), node.isMedia() ? QStringLiteral("media") : QStringLiteral("music"));
            spot.insert(QStringLiteral("icon"),
                        QStringLiteral("vticons/") + QString::fromLatin1(nodeTypeBaseName(node.type()))
                            + QStringLiteral(".png"));
        }
    }
    return spot;
}

QJsonObject PannellumExport::sceneObject(const Tour &tour, const Scene &scene, const SceneTiles &tiles)
{
    QJsonObject object;
    object.insert(QStringLiteral("northoffset"), scene.northOffsetLon() / 1000);
    object.insert(QStringLiteral("title"), scene.sceneName());
    object.insert(QStringLiteral("preview"), QStringLiteral("/1/f/0/0.jpg"));
    object.insert(QStringLiteral("type"), QStringLiteral("multires"));
    // The viewer works out the width of level n as cubeResolution / 2^(maxLevel - n),
    // so it is given the width of the top level written, not the face width: a face
    // of 3000 pixels is cut up to 2048, and 3000 would make it ask for tiles that do
    // not exist on every level.
    object.insert(QStringLiteral("multiRes"),
                  QJsonObject{{QStringLiteral("basePath"), QStringLiteral("./") + scene.exportId()},
                              {QStringLiteral("path"), QStringLiteral("/%l/%s/%y/%x")},
                              {QStringLiteral("fallbackPath"), FallbackFaces::path()},
                              {QStringLiteral("extension"), QStringLiteral("jpg")},
                              {QStringLiteral("tileResolution"), tiles.tileSize},
                              {QStringLiteral("maxLevel"), tiles.levelCount},
                              {QStringLiteral("cubeResolution"), tiles.topLevelSize()}});
    QJsonArray spots;
    for (const Node &node : scene.nodes())
        spots.append(hotspot(tour, node));
    object.insert(QStringLiteral("hotSpots"), spots);
    return object;
}

QJsonObject PannellumExport::withLogo(const QJsonObject &object) const
{
    QJsonObject result = object;
    const QJsonObject logo = logoSettings();
    if (!logo.isEmpty())
        result.insert(QStringLiteral("vantoraLogo"), logo);
    return result;
}

void PannellumExport::startConfiguration()
{
    top = QJsonObject();
    scenes = QJsonObject();
    sceneTiles.clear();
    sceneOrder.clear();
    top.insert(QStringLiteral("default"), defaults(tour));
    // Tells an import that this editor wrote the tour.
    top.insert(QStringLiteral("generator"), QStringLiteral("Vantora"));
}

void PannellumExport::addScene(const Scene &scene, const SceneTiles &tiles)
{
    QJsonObject object = sceneObject(tour, scene, tiles);
    // One hotspot per node, in node order: each gets its node's own icon.
    QJsonArray spots = object.value(QStringLiteral("hotSpots")).toArray();
    for (int i = 0; i < spots.size() && i < scene.nodeCount(); ++i)
        spots[i] = withNodeIcon(spots.at(i).toObject(), scene.nodes().at(i));
    object.insert(QStringLiteral("hotSpots"), spots);
    scenes.insert(scene.exportId(), object);
    if (!sceneOrder.contains(scene.exportId()))
        sceneOrder << scene.exportId();
    sceneTiles.append(qMakePair(scene.exportId(), tiles));
}

QJsonObject PannellumExport::configuration() const
{
    QJsonObject config = withLogo(top);
    config.insert(QStringLiteral("scenes"), scenes);
    return config;
}

QByteArray PannellumExport::configurationJson() const
{
    // Written as Qt writes indented JSON, with the members of "scenes" in the order
    // of the tour: the page and an import list the scenes in the order they come.
    const auto indented = [](const QJsonObject &object, const QByteArray &indent) {
        QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented).trimmed();
        text.replace('\n', QByteArray("\n") + indent);
        return text;
    };
    const auto key = [](const QString &name) {
        const QByteArray quoted = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
        return quoted.mid(1, quoted.size() - 2);
    };
    QByteArray text = "{\n";
    const QJsonObject head = withLogo(top);
    for (auto it = head.constBegin(); it != head.constEnd(); ++it) {
        const QJsonValue value = it.value();
        text += "    " + key(it.key()) + ": ";
        if (value.isObject())
            text += indented(value.toObject(), "    ");
        else
            text += QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        text += ",\n";
    }
    text += "    \"scenes\": {";
    for (int i = 0; i < sceneOrder.size(); ++i) {
        text += i == 0 ? "\n" : ",\n";
        text +=
            "        " + key(sceneOrder.at(i)) + ": " + indented(scenes.value(sceneOrder.at(i)).toObject(), "        ");
    }
    text += sceneOrder.isEmpty() ? "\n    }\n}\n" : "\n    }\n}\n";
    return text;
}

ResultCode PannellumExport::writeViewerFiles(const QString &outputFolder)
{
    progress.setText1(QStringLiteral("Saving Fallback Images"));
    for (const auto &scene : qAsConst(sceneTiles)) {
        const ResultCode result = FallbackFaces::write(outputFolder + QLatin1Char('/') + scene.first, scene.second);
        if (result != Success)
            return result;
    }
    return Success;
}

QList<QPair<QString, QString>> PannellumExport::pageSubstitutions() const
{
    return {{QStringLiteral("$TITLE$"), htmlEscaped(tour.title())}};
}

// Beside the scenes, where the viewer itself never looks; the page draws them.
void PannellumExport::addPlans(const QJsonArray &plans)
{
    top.insert(QStringLiteral("plans"), plans);
}
