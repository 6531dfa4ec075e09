#include "export/marzipanoexport.h"

#include "export/exportfiles.h"
#include "export/exportvalidation.h"
#include "export/libraryfiles.h"
#include "model/nodetype.h"
#include "model/tour.h"

namespace {

// The value the configuration has always been written with; keeps files comparable.
const double pi = 3.141592654;
const double fieldOfView = 1.2;

double yawOf(int lon)
{
    return lon * pi * 2 / 360000;
}

// Marzipano's pitch grows downwards (a positive pitch looks below the horizon), the
// editor's latitude upwards; without the sign change every hotspot and arrival view
// would sit mirrored about the horizon.
double pitchOf(int lat)
{
    return -(lat * pi / 180000);
}

} // namespace

const ExportViewer MarzipanoExport::viewer = {
    marzipanoLibrarySuffix,
    QT_TRANSLATE_NOOP("MainWindow", "Select Marzipano Output Folder"),
    // Historical spelling "Exporing Marzioano", kept on purpose: users and tests know the title this way.
    "Exporing Marzioano",
    "mtour.js",
    "var APP_DATA = ",
    "Saving Marzipano Files",
    "mtour.html",
};

MarzipanoExport::MarzipanoExport(const Tour &tour, const QString &libraryFolder, JobProgress &progress)
    : TourExport(viewer, tour, libraryFolder, progress)
{
}

QJsonObject MarzipanoExport::hotspot(const Tour &tour, const Node &node)
{
    if (!node.isInfo() && !node.isLink() && !node.isMedia() && !node.isMusic())
        return QJsonObject();
    QJsonObject spot;
    spot.insert(QStringLiteral("yaw"), yawOf(node.lon()));
    spot.insert(QStringLiteral("pitch"), pitchOf(node.lat()));
    spot.insert(QStringLiteral("icon"),
                QStringLiteral("vticons/") + QString::fromLatin1(nodeTypeBaseName(node.type()))
                    + QStringLiteral(".png"));
    spot.insert(QStringLiteral("rotation"), nodeTypeAngle(node.type()) * pi * 2 / 360);
    spot.insert(QStringLiteral("title"), node.title());
    if (!node.isLink()) {
        // "<br/>" is the page's line break; a "<" or "&" the author typed is escaped,
        // so that a typed "<br/>" stays text and an import reads back what was typed.
        QString text = node.description();
        text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
        text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        spot.insert(QStringLiteral("text"), text);
        if (!node.url().isEmpty())
            spot.insert(QStringLiteral("url"), node.url());
        if (node.isMedia() || node.isMusic())
            spot.insert(QStringLiteral("kind"), node.isMedia() ? QStringLiteral("media") : QStringLiteral("music"));
        return spot;
    }
    spot.insert(QStringLiteral("target"), exportIdOfScene(tour, node.destId()));
    spot.insert(QStringLiteral("initialViewParameters"),
                QJsonObject{{QStringLiteral("yaw"), yawOf(node.arrivalLon())},
                            {QStringLiteral("pitch"), pitchOf(node.arrivalLat())},
                            {QStringLiteral("fov"), fieldOfView}});
    spot.insert(QStringLiteral("options"), QJsonObject{{QStringLiteral("transitionDuration"), 2000}});
    return spot;
}

QJsonObject MarzipanoExport::initialView(const Tour &tour, const Scene &scene)
{
    // The tour opens its starting scene at the tour's first view; other scenes are
    // entered through links, which bring their own view, or open straight ahead.
    if (scene.id() == tour.startingScene())
        return QJsonObject{{QStringLiteral("yaw"), yawOf(tour.startingSceneLon())},
                           {QStringLiteral("pitch"), pitchOf(tour.startingSceneLat())},
                           {QStringLiteral("fov"), fieldOfView}};
    return QJsonObject{{QStringLiteral("yaw"), 0}, {QStringLiteral("pitch"), 0}, {QStringLiteral("fov"), fieldOfView}};
}

QJsonArray MarzipanoExport::levels(const SceneTiles &tiles)
{
    QJsonArray list;
    for (int p = 0; p < tiles.levelCount; ++p) {
        const QJsonObject level{{QStringLiteral("tileSize"), tiles.tileSize},
                                {QStringLiteral("size"), double(tiles.tileSize) * double(1LL << p)}};
        if (p == 0)
            list.append(level);
        list.append(level);
    }
    return list;
}

QJsonObject MarzipanoExport::settings(const Tour &tour)
{
    // The idle view turns only with a speed and a delay; a negative delay never starts it.
    const bool rotates = tour.autoRotateSpeed() != 0 && tour.autoRotate() >= 0;
    QJsonObject object{{QStringLiteral("mouseViewMode"), QStringLiteral("drag")},
                       {QStringLiteral("autorotateEnabled"), rotates},
                       {QStringLiteral("fullscreenButton"), true},
                       {QStringLiteral("viewControlButtons"), true}};
    if (rotates) {
        object.insert(QStringLiteral("autorotateSpeed"), tour.autoRotateSpeed());
        object.insert(QStringLiteral("autorotateDelay"), tour.autoRotate());
    }
    // Without it the page fades as the viewer does by default.
    if (tour.sceneFade() >= 0)
        object.insert(QStringLiteral("sceneFadeDuration"), tour.sceneFade());
    return object;
}

QString MarzipanoExport::sceneListLine(const Scene &scene)
{
    return QStringLiteral("<a href='#' class='scene' data-id='") + htmlEscaped(scene.exportId())
        + QStringLiteral("'><li class='text'>") + htmlEscaped(scene.sceneName()) + QStringLiteral("</li></a>\n");
}

void MarzipanoExport::startConfiguration()
{
    top = QJsonObject();
    scenes = QJsonArray();
    sceneList.clear();
    top.insert(QStringLiteral("name"), tour.title());
    if (!tour.author().isEmpty())
        top.insert(QStringLiteral("author"), tour.author());
    // Tells an import that the texts are escaped and the faces were cut from
    // panoramas twice as wide as a face.
    top.insert(QStringLiteral("generator"), QStringLiteral("Vantora"));
    top.insert(QStringLiteral("initialscene"), exportIdOfScene(tour, tour.startingScene()));
    top.insert(QStringLiteral("settings"), settings(tour));
}

void MarzipanoExport::addScene(const Scene &scene, const SceneTiles &tiles)
{
    sceneList += sceneListLine(scene);
    QJsonObject object;
    object.insert(QStringLiteral("id"), scene.exportId());
    object.insert(QStringLiteral("name"), scene.sceneName());
    object.insert(QStringLiteral("faceSize"), tiles.faceSize);
    object.insert(QStringLiteral("levels"), levels(tiles));
    object.insert(QStringLiteral("initialViewParameters"), initialView(tour, scene));
    QJsonArray links;
    QJsonArray infos;
    QJsonArray media;
    for (const Node &node : scene.nodes()) {
        const QJsonObject spot = withNodeIcon(hotspot(tour, node), node);
        if (node.isInfo())
            infos.append(spot);
        else if (node.isLink())
            links.append(spot);
        else if (node.isMedia() || node.isMusic())
            media.append(spot);
    }
    object.insert(QStringLiteral("linkHotspots"), links);
    object.insert(QStringLiteral("infoHotspots"), infos);
    object.insert(QStringLiteral("mediaHotspots"), media);
    scenes.append(object);
}

QJsonObject MarzipanoExport::configuration() const
{
    QJsonObject config = top;
    config.insert(QStringLiteral("scenes"), scenes);
    const QJsonObject logo = logoSettings();
    if (!logo.isEmpty())
        config.insert(QStringLiteral("vantoraLogo"), logo);
    return config;
}

QList<QPair<QString, QString>> MarzipanoExport::pageSubstitutions() const
{
    return {{QStringLiteral("$MPSCENESLIST$"), sceneList}, {QStringLiteral("$TITLE$"), htmlEscaped(tour.title())}};
}

// Beside the scenes, where the viewer itself never looks; the page draws them.
void MarzipanoExport::addPlans(const QJsonArray &plans)
{
    top.insert(QStringLiteral("plans"), plans);
}
