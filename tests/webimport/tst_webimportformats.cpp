// Tours made by other tools, and hostile ones: what is read from each, and that a
// bad tour ends with a message naming the file and nothing written.

#include "../export/exportfixture.h"
#include "processing/jobprogress.h"
#include "model/nodetype.h"
#include "model/tour.h"
#include "panoramafixture.h"
#include "webimport/webtourimport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// The position in this list is the face number used throughout: 0 front, 1 right, 2 back, 3 left,
// 4 up, 5 down. faceImage() and the probes of verifyCube() count the same way, so reordering it
// would put pictures under the wrong file names.
const char *const letters[6] = {"f", "r", "b", "l", "u", "d"};

// Each face a colour of its own with bands along its top, bottom and left edges, so
// a face turned or mirrored on the way is caught.
QImage faceImage(int face, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(ExportFixture::faceColour(0, face));
    // A sixteenth of the side, 16 pixels on a 256 pixel face. Seen from the cube's centre such a
    // band runs from 45 degrees in to about 41.2 (the arc tangent of 0.875), which is why
    // verifyCube() can probe 2 degrees from an edge. The right edge gets no band, so a mirrored
    // face differs from a straight one.
    const int band = size / 16;
    QPainter painter(&image);
    painter.fillRect(0, 0, size, band, ExportFixture::topBand);
    painter.fillRect(0, size - band, size, band, ExportFixture::bottomBand);
    painter.fillRect(0, 0, band, size, ExportFixture::leftBand);
    return image;
}

bool writeImage(const QString &path, const QImage &image)
{
    // QImage::save() creates no folders, and the tile patterns lead several levels deep. The
    // suffix of the path then decides the file format.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path);
}

// A level of tiles: pattern holds %s (face letter), %y and %x.
bool writeLevel(const QString &pattern, int size, int tileSize)
{
    for (int face = 0; face < 6; ++face) {
        // Every level is scaled from the same 256 pixel face, so bands keep their proportion at
        // each size and a smaller level can stand in for a larger one.
        const QImage scaled = faceImage(face, 256).scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Counts tiles until their origin passes the edge: 256 pixels in tiles of 64 give 0 to 3.
        // A size that is no multiple of the tile size would get a narrower last tile, cut by the
        // qMin() below.
        for (int y = 0; y * tileSize < size; ++y) {
            for (int x = 0; x * tileSize < size; ++x) {
                QString path = pattern;
                path.replace("%s", letters[face]).replace("%y", QString::number(y)).replace("%x", QString::number(x));
                if (!writeImage(path,
                                scaled.copy(x * tileSize, y * tileSize, qMin(tileSize, size - x * tileSize),
                                            qMin(tileSize, size - y * tileSize))))
                    return false;
            }
        }
    }
    return true;
}

bool writeStrip(const QString &path, int side)
{
    // Face numbers in the order b, d, f, l, r, u, the alphabetical order of the letters, from the
    // top of the strip down. This is how the preview of a Marzipano tour stacks its faces.
    static const int order[6] = {2, 5, 0, 3, 1, 4};
    QImage strip(side, 6 * side, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int i = 0; i < 6; ++i)
        painter.drawImage(0, i * side, faceImage(order[i], side));
    // Painting has to be finished before the strip is read for saving.
    painter.end();
    return writeImage(path, strip);
}

// Angles are radians and pitch grows downwards, so marzipanoTool() expects latitudes with the
// opposite sign. The two scenes link to each other with different rotations, and the first level
// of each is marked fallbackOnly: it has no tiles of its own, only the preview strip.
const char *marzipanoData = R"(var APP_DATA = {
  "scenes": [
    {
      "id": "0-lobby",
      "name": "Lobby",
      "levels": [
        { "tileSize": 64, "size": 64, "fallbackOnly": true },
        { "tileSize": 64, "size": 128 },
        { "tileSize": 64, "size": 256 }
      ],
      "faceSize": 256,
      "initialViewParameters": { "yaw": 0.5, "pitch": -0.1, "fov": 1.4 },
      "linkHotspots": [ { "yaw": 1.0, "pitch": 0.2, "rotation": 1.5708, "target": "1-yard" } ],
      "infoHotspots": [ { "yaw": -2.0, "pitch": -0.3, "title": "Desk", "text": "Ask here<br>or call" } ]
    },
    {
      "id": "1-yard",
      "name": "Yard",
      "levels": [
        { "tileSize": 64, "size": 64, "fallbackOnly": true },
        { "tileSize": 64, "size": 128 },
        { "tileSize": 64, "size": 256 }
      ],
      "faceSize": 256,
      "initialViewParameters": { "yaw": -1.0, "pitch": 0.25, "fov": 1.2 },
      "linkHotspots": [ { "yaw": 3.0, "pitch": 0, "rotation": 3.9, "target": "0-lobby" } ],
      "infoHotspots": []
    }
  ],
  "name": "Tool Tour",
  "settings": { "mouseViewMode": "drag", "autorotateEnabled": true, "fullscreenButton": false }
};
)";

// A tour in the layout Marzipano's tool publishes.
bool writeMarzipanoTool(const QString &folder)
{
    bool ok = ExportFixture::writeFile(folder + "/data.js", marzipanoData)
        && ExportFixture::writeFile(
                  folder + "/index.html",
                  "<html><head><script src=\"vendor/marzipano.js\"></script>"
                  "<script src=\"data.js\"></script><script src=\"index.js\"></script></head></html>");
    // The folder names must equal the scene ids in marzipanoData, since the tile paths are built
    // from them.
    for (const char *id : {"0-lobby", "1-yard"}) {
        const QString base = folder + "/tiles/" + id;
        // The number in the path is the level's position in the "levels" list, so 1 holds the 128
        // pixel level and 2 the 256 pixel one. Position 0 is the fallback level, present only as
        // preview.jpg with faces of 64 pixels. Once one write fails, the && skips the rest.
        ok = ok && writeLevel(base + "/1/%s/%y/%x.jpg", 128, 64) && writeLevel(base + "/2/%s/%y/%x.jpg", 256, 64)
            && writeStrip(base + "/preview.jpg", 64);
    }
    return ok;
}

// The porch has no view of its own and takes pitch 10 and yaw -20 from "default", while the hall
// sets its own. One link names a target view and the other does not. "porch" stands before "hall"
// so that reading the scenes in sorted order would show.
const char *pannellumTour = R"({
  "default": { "firstScene": "porch", "title": "Pannellum Tour", "author": "A. Author",
               "sceneFadeDuration": 800, "pitch": 10, "yaw": -20 },
  "scenes": {
    "porch": {
      "title": "Porch", "type": "equirectangular", "panorama": "img/porch.png", "northOffset": 30,
      "hotSpots": [
        { "pitch": -5, "yaw": 100, "type": "scene", "text": "Into the hall", "sceneId": "hall",
          "targetYaw": 45, "targetPitch": -3 },
        { "pitch": 12.5, "yaw": -30, "type": "info", "text": "Mailbox" }
      ]
    },
    "hall": {
      "title": "Hall", "type": "multires", "yaw": 15, "pitch": 2,
      "multiRes": { "basePath": "./panos/hall", "path": "/%l/%s%y_%x", "extension": "png",
                    "tileResolution": 64, "maxLevel": 3, "cubeResolution": 256 },
      "hotSpots": [
        { "pitch": 0, "yaw": -170, "type": "scene", "text": "Back out", "sceneId": "porch" },
        { "pitch": 30, "yaw": 60, "type": "info", "text": "Chandelier", "URL": "https://example.org/lamp" }
      ]
    }
  }
})";

// Sizes halve downwards from cubeResolution 256 at maxLevel 3: level 2 is 128 pixels and level 1
// is 64, a single tile per face. The file names follow the "path" pattern of the hall in
// pannellumTour.
bool writePannellumTour(const QString &folder)
{
    return ExportFixture::writeFile(folder + "/tour.json", pannellumTour)
        && writeImage(folder + "/img/porch.png", PanoramaFixture::photoLike(256, 128, 7))
        && writeLevel(folder + "/panos/hall/1/%s%y_%x.png", 64, 64)
        && writeLevel(folder + "/panos/hall/2/%s%y_%x.png", 128, 64)
        && writeLevel(folder + "/panos/hall/3/%s%y_%x.png", 256, 64);
}

bool writeCubemap(const QString &folder)
{
    QByteArray names;
    // Writes the face files and collects their quoted names in one pass, so the "cubeMap" list
    // comes out in face order: front, right, back, left, up, down. The comma goes before each name
    // but the first.
    for (int face = 0; face < 6; ++face) {
        if (!writeImage(folder + QStringLiteral("/cube/%1.png").arg(letters[face]), faceImage(face, 128)))
            return false;
        names += QByteArray(face ? ", " : "") + "\"" + letters[face] + ".png\"";
    }
    return ExportFixture::writeFile(
        folder + "/cube.json",
        "{ \"type\": \"cubemap\", \"basePath\": \"cube\", \"title\": \"Cube\", \"cubeMap\": [" + names + "] }");
}

QColor colour(const QImage &panorama, double lon, double lat)
{
    return PanoramaFixture::colourAt(panorama, lon, lat);
}

// 40 steps per channel leave room for JPEG loss and for the blending that scaling and resampling
// bring at the edges of a band.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 40 && qAbs(a.green() - b.green()) <= 40 && qAbs(a.blue() - b.blue()) <= 40;
}

// The six faces in their directions, and each face's bands where they meet the faces
// beside them: the front's top band below the up face, the up face's bottom band
// above the front, the down face's top band below the front, the right face's left
// band next to the front.
void verifyCube(const QImage &panorama)
{
    // Faces meet at 45 degrees, so 43 and 47 fall on either side of an edge and within its band:
    // the tangent of 43 degrees is 0.93 of the half face, and a band starts at 0.875. Longitude
    // 179 stays just inside the seam of the panorama, and latitudes of 80 keep off the poles. The
    // left bands are probed at 47, -43, 137 and -133, once for each side face.
    const struct {
        double lon, lat;
        QColor expected;
    } probes[] = {
        {0, 0, ExportFixture::faceColour(0, 0)},   {90, 0, ExportFixture::faceColour(0, 1)},
        {179, 0, ExportFixture::faceColour(0, 2)}, {-90, 0, ExportFixture::faceColour(0, 3)},
        {30, 80, ExportFixture::faceColour(0, 4)}, {30, -80, ExportFixture::faceColour(0, 5)},
        {0, 43, ExportFixture::topBand},           {0, 47, ExportFixture::bottomBand},
        {0, -47, ExportFixture::topBand},          {0, -43, ExportFixture::bottomBand},
        {47, 0, ExportFixture::leftBand},          {-43, 0, ExportFixture::leftBand},
        {137, 0, ExportFixture::leftBand},         {-133, 0, ExportFixture::leftBand},
    };
    // QVERIFY2 returns from this function only. After a failed probe the test is marked as failed,
    // but the calling test goes on with its next line.
    for (const auto &probe : probes)
        QVERIFY2(near(colour(panorama, probe.lon, probe.lat), probe.expected),
                 qPrintable(QStringLiteral("lon %1 lat %2: %3 instead of %4")
                                .arg(probe.lon)
                                .arg(probe.lat)
                                .arg(colour(panorama, probe.lon, probe.lat).name(), probe.expected.name())));
}

// Compares a stored angle in thousandths of a degree with one in degrees, allowing 0.05 degrees
// for rounding. For example 0.5 rad is 28.648 degrees and is matched by any value from 28598 to
// 28697.
bool near(int millidegrees, double degrees)
{
    return std::abs(millidegrees - degrees * 1000) <= 50;
}

double degrees(double radians)
{
    return radians * 180 / M_PI;
}

// Everything in a folder, hidden entries included.
QStringList contents(const QString &folder)
{
    // Listing hidden entries too means that a working file or folder left behind under a dotted
    // name would also fail the tests that expect an empty folder.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Each test builds a tour in a temporary folder of its own, runs WebTourImport on it and then
// judges the result from outside: by loading the written .vtp with Tour and opening its images, or
// by the error text and what is left in the output folder.
class TestWebImportFormats : public QObject
{
    Q_OBJECT

private slots:
    void marzipanoTool();
    void anyFileOfTheFolder();
    void missingTileFilled();
    void pannellumTour();
    void pannellumPage();
    void pannellumCubemap();
    void existingPanoramaFolder();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void hostile_data();
    void hostile();

private:
    // Shared by the imports that are meant to run to their end; cancelLeavesNothing() passes a
    // StoppingProgress instead.
    JobProgress silent;
};

void TestWebImportFormats::marzipanoTool()
{
    QTemporaryDir dir;
    QVERIFY(writeMarzipanoTool(dir.filePath("tool")));
    WebTourImport import(silent);
    // The page finds its configuration in the script it loads.
    QVERIFY2(import.run(dir.filePath("tool/index.html"), dir.filePath("tool.vtp")), qPrintable(import.error()));
    // All tiles listed as such are there, so none may count as filled, although the fallback level
    // has only its preview strip.
    QCOMPARE(import.filledTiles(), 0);

    Tour tour;
    QVERIFY(tour.load(dir.filePath("tool.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("Tool Tour"));
    // Rotation switched on without a speed names none: the view stays still.
    QCOMPARE(tour.autoRotateSpeed(), 0);
    QCOMPARE(tour.sceneCount(), 2);
    const Scene &lobby = tour.scenes().at(0);
    const Scene &yard = tour.scenes().at(1);
    QCOMPARE(lobby.sceneName(), QStringLiteral("Lobby"));
    QCOMPARE(yard.sceneName(), QStringLiteral("Yard"));
    // The data names no first scene, so the tour opens in the first one listed, with that scene's
    // initial view.
    QCOMPARE(tour.startingScene(), lobby.id());
    QVERIFY(near(tour.startingSceneLon(), degrees(0.5)));
    // A pitch of -0.1 rad looks up, as pitch grows downwards, and so becomes a latitude of about
    // +5730 thousandths of a degree.
    QVERIFY(near(tour.startingSceneLat(), degrees(0.1)));

    QCOMPARE(lobby.nodeCount(), 2);
    const Node &toYard = lobby.nodes().at(0);
    // The rotation of 1.5708 rad is 90 degrees, which selects the link marker of that direction.
    QCOMPARE(nodeTypeName(toYard.type()), "wlink090");
    QCOMPARE(toYard.destId(), yard.id());
    QVERIFY(near(toYard.lon(), degrees(1.0)));
    QVERIFY(near(toYard.lat(), degrees(-0.2)));
    // Arriving as the target scene opens.
    QVERIFY(near(toYard.arrivalLon(), degrees(-1.0)));
    // The yard opens at pitch 0.25, again with the sign turned. The link itself names no arrival
    // view, so these values can only come from the target scene.
    QVERIFY(near(toYard.arrivalLat(), degrees(-0.25)));
    const Node &desk = lobby.nodes().at(1);
    QCOMPARE(nodeTypeName(desk.type()), "winfo");
    QCOMPARE(desk.title(), QStringLiteral("Desk"));
    // The <br> of the hotspot's text arrives as a line break, not as markup.
    QCOMPARE(desk.description(), QStringLiteral("Ask here\nor call"));
    QVERIFY(near(desk.lon(), degrees(-2.0)));
    QCOMPARE(nodeTypeName(yard.nodes().at(0).type()), "wlink225"); // 3.9 rad is nearest 225 degrees

    const QImage panorama(lobby.imagePath());
    // Four faces of 256 pixels side by side make the width of 1024, and the height is half of
    // that. Building from the 128 pixel level would give only 512 x 256.
    QCOMPARE(panorama.size(), QSize(1024, 512));
    verifyCube(panorama);
}

void TestWebImportFormats::anyFileOfTheFolder()
{
    QTemporaryDir dir;
    QVERIFY(writeMarzipanoTool(dir.path()));
    // This page loads no script, so its own text leads nowhere and the configuration has to be
    // found by looking through the folder it lies in.
    QVERIFY(ExportFixture::writeFile(dir.filePath("about.html"), "<p>About this tour</p>"));
    WebTourImport import(silent);
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    QVERIFY2(import.run(dir.filePath("about.html"), dir.filePath("out/t.vtp")), qPrintable(import.error()));
    QCOMPARE(import.sceneCount(), 2);
}

void TestWebImportFormats::missingTileFilled()
{
    QTemporaryDir dir;
    QVERIFY(writeMarzipanoTool(dir.path()));
    // Two neighbouring tiles of the front face go from the 256 pixel level; the line after next
    // takes one from the 128 pixel level as well.
    QVERIFY(QFile::remove(dir.filePath("tiles/0-lobby/2/f/1/1.jpg")));
    QVERIFY(QFile::remove(dir.filePath("tiles/0-lobby/2/f/1/0.jpg")));
    QVERIFY(QFile::remove(dir.filePath("tiles/0-lobby/1/f/1/0.jpg"))); // and below it, down to the preview
    WebTourImport import(silent);
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    QVERIFY2(import.run(dir.path(), dir.filePath("out/t.vtp")), qPrintable(import.error()));
    // Each absent tile counts once, in whichever level it is missing: two of the large level and
    // one of the middle one.
    QCOMPARE(import.filledTiles(), 3);
    QVERIFY(import.notes().join('\n').contains("3 missing tile(s) were filled from smaller levels"));
    Tour tour;
    QVERIFY(tour.load(dir.filePath("out/t.vtp")));
    // The levels show the same picture at different sizes, so an area filled from a smaller one
    // keeps its colours and the probes hold as they do for a complete tour.
    verifyCube(QImage(tour.scenes().at(0).imagePath()));
}

void TestWebImportFormats::pannellumTour()
{
    QTemporaryDir dir;
    QVERIFY(writePannellumTour(dir.filePath("p")));
    WebTourImport import(silent);
    QVERIFY2(import.run(dir.filePath("p/tour.json"), dir.filePath("p.vtp")), qPrintable(import.error()));
    Tour tour;
    QVERIFY(tour.load(dir.filePath("p.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("Pannellum Tour"));
    QCOMPARE(tour.author(), QStringLiteral("A. Author"));
    QCOMPARE(tour.sceneFade(), 800);
    QCOMPARE(tour.sceneCount(), 2);
    // The order of the configuration, not the sorted one.
    const Scene &porch = tour.scenes().at(0);
    const Scene &hall = tour.scenes().at(1);
    QCOMPARE(porch.sceneName(), QStringLiteral("Porch"));
    QCOMPARE(hall.sceneName(), QStringLiteral("Hall"));
    QCOMPARE(tour.startingScene(), porch.id());
    // From "default", as the porch sets no view. Angles here are degrees in the configuration and
    // thousandths in the tour, with pitch counted upwards, so 10 becomes 10000 without a change of
    // sign.
    QCOMPARE(tour.startingSceneLat(), 10000);
    QCOMPARE(tour.startingSceneLon(), -20000);
    // The viewer's north offset is the bearing of the centre; north lies the other way.
    QCOMPARE(porch.northOffsetLon(), -30000);

    QCOMPARE(porch.nodeCount(), 2);
    const Node &in = porch.nodes().at(0);
    // Only the category is compared, because the hotspot gives no direction from which a
    // particular arrow could be expected.
    QCOMPARE(nodeTypeCategory(in.type()), int(Link));
    QCOMPARE(in.title(), QStringLiteral("Into the hall"));
    QCOMPARE(in.destId(), hall.id());
    QCOMPARE(in.lat(), -5000);
    QCOMPARE(in.lon(), 100000);
    // The link's own targetPitch and targetYaw win over the view the hall opens with, which is
    // pitch 2 and yaw 15.
    QCOMPARE(in.arrivalLat(), -3000);
    QCOMPARE(in.arrivalLon(), 45000);
    QCOMPARE(nodeTypeCategory(porch.nodes().at(1).type()), int(Info));
    QCOMPARE(porch.nodes().at(1).title(), QStringLiteral("Mailbox"));
    QCOMPARE(porch.nodes().at(1).lat(), 12500);
    // Without a target view the link arrives as the hall opens.
    const Node &out = hall.nodes().at(0);
    QCOMPARE(out.destId(), porch.id());
    // The porch opens with the tour's default view, so a link back to it without a target has to
    // arrive at pitch 10 and yaw -20.
    QCOMPARE(out.arrivalLat(), 10000);
    QCOMPARE(out.arrivalLon(), -20000);
    const Node &lamp = hall.nodes().at(1);
    // An info hotspot that carries a URL becomes a Media node, unlike the plain one in the porch,
    // which stays Info.
    QCOMPARE(nodeTypeCategory(lamp.type()), int(Media));
    QCOMPARE(lamp.url(), QStringLiteral("https://example.org/lamp"));

    // The equirectangular panorama is copied as it is; the multires one rebuilt.
    QCOMPARE(ExportFixture::readFile(porch.imagePath()), ExportFixture::readFile(dir.filePath("p/img/porch.png")));
    verifyCube(QImage(hall.imagePath()));
}

void TestWebImportFormats::pannellumPage()
{
    QTemporaryDir dir;
    QVERIFY(writeImage(dir.filePath("site/pano.jpg"), PanoramaFixture::photoLike(256, 128, 3)));
    // The title has braces inside a string, so counting braces without regard to quotes would end
    // the object early. The script's comment holds a lone apostrophe, which must not be taken for
    // the start of a string.
    QVERIFY(ExportFixture::writeFile(dir.filePath("site/index.html"), R"(<div id="panorama"></div>
<script>
// The page's own script; only the object handed to the viewer is read.
pannellum.viewer(document.getElementById('panorama'), {
    "type": "equirectangular", "panorama": "pano.jpg", "title": "Single { view }",
    "author": "Me", "northOffset": -90,
    "hotSpots": [ { "pitch": 1.5, "yaw": 2.5, "type": "info", "text": "Tower" } ]
});
</script>)"));
    WebTourImport import(silent);
    // The folder is given, not the page, so the import has to find index.html itself.
    QVERIFY2(import.run(dir.filePath("site"), dir.filePath("single.vtp")), qPrintable(import.error()));
    Tour tour;
    QVERIFY(tour.load(dir.filePath("single.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("Single { view }"));
    QCOMPARE(tour.author(), QStringLiteral("Me"));
    QCOMPARE(tour.sceneCount(), 1);
    QCOMPARE(tour.scenes().at(0).northOffsetLon(), 90000);
    QCOMPARE(tour.scenes().at(0).nodeCount(), 1);
    QCOMPARE(tour.scenes().at(0).nodes().at(0).title(), QStringLiteral("Tower"));
    QCOMPARE(tour.scenes().at(0).nodes().at(0).lon(), 2500);
    QCOMPARE(ExportFixture::readFile(tour.scenes().at(0).imagePath()),
             ExportFixture::readFile(dir.filePath("site/pano.jpg")));
}

void TestWebImportFormats::pannellumCubemap()
{
    QTemporaryDir dir;
    QVERIFY(writeCubemap(dir.filePath("c")));
    WebTourImport import(silent);
    QVERIFY2(import.run(dir.filePath("c/cube.json"), dir.filePath("cube.vtp")), qPrintable(import.error()));
    Tour tour;
    QVERIFY(tour.load(dir.filePath("cube.vtp")));
    const QImage panorama(tour.scenes().at(0).imagePath());
    // Four faces of 128 pixels give a width of 512.
    QCOMPARE(panorama.size(), QSize(512, 256));
    verifyCube(panorama);
}

void TestWebImportFormats::existingPanoramaFolder()
{
    QTemporaryDir dir;
    QVERIFY(writeCubemap(dir.filePath("c")));
    // The panoramas of cube.vtp go to a folder named after it with "-panoramas" added. Having that
    // folder there beforehand, even empty, must stop the import.
    QVERIFY(QDir().mkpath(dir.filePath("out/cube-panoramas")));
    WebTourImport import(silent);
    QVERIFY(!import.run(dir.filePath("c/cube.json"), dir.filePath("out/cube.vtp")));
    QVERIFY2(import.error().contains("cube-panoramas\" already exists"), qPrintable(import.error()));
    // The earlier folder is still there and is the only entry, so no cube.vtp was written beside
    // it.
    QCOMPARE(contents(dir.filePath("out")), QStringList{"cube-panoramas"});
}

namespace {

// Asks to stop once it has been asked often enough.
class StoppingProgress : public JobProgress
{
public:
    explicit StoppingProgress(int polls)
        : polls(polls)
    {
    }
    // Counts down on each call: with polls at 2 the first two calls return false and the third
    // returns true. From then on the answer stays true, since the count only goes further below
    // zero.
    bool cancelRequested() override { return --polls < 0; }

private:
    int polls;
};

} // namespace

void TestWebImportFormats::cancelLeavesNothing_data()
{
    QTest::addColumn<int>("polls");
    // The numbers count calls of cancelRequested(), so the import must ask at least 3 times for
    // this row and 41 times for the next. If it came to ask less often, run() would succeed and
    // the test would fail.
    QTest::newRow("while the tiles are read") << 2;
    QTest::newRow("later on") << 40;
}

void TestWebImportFormats::cancelLeavesNothing()
{
    QFETCH(int, polls);
    QTemporaryDir dir;
    QVERIFY(writeMarzipanoTool(dir.filePath("tool")));
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    StoppingProgress stopping(polls);
    WebTourImport import(stopping);
    QVERIFY(!import.run(dir.filePath("tool"), dir.filePath("out/t.vtp")));
    QCOMPARE(import.error(), QStringLiteral("Operation Cancelled"));
    QCOMPARE(contents(dir.filePath("out")), QStringList());
}

void TestWebImportFormats::hostile_data()
{
    // Each row gives the name and text of the one configuration file, and a part of the error it
    // must cause. The pictures and tiles that rows refer to are written by hostile() for every
    // row, so a new name used here has to be created there.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    QTest::newRow("broken object") << "data.js" << QByteArray("var APP_DATA = {\n \"scenes\": [ { \"id\": \"a\" ] };")
                                   << "\"data.js\": the configuration cannot be read: ',' or '}' was expected (line 2)";
    QTest::newRow("script")
        << "data.js" << QByteArray("var APP_DATA = { scenes: makeScenes() };")
        << "\"data.js\": the tour has no scenes (data.js:1: \"scenes\" is script (makeScenes()), left out)";
    QTest::newRow("never ends") << "ptour.js" << QByteArray(R"(var tourdata = { "scenes": { )")
                                << "\"ptour.js\": the configuration cannot be read: the object never ends";
    // hostile() does write outside.png at this place, so the refusal comes from the path and not
    // from a missing file.
    QTest::newRow("parent folder") << "t.json" << QByteArray(R"({ "panorama": "../outside.png" })")
                                   << "\"../outside.png\" leads out of the tour's folder";
    QTest::newRow("absolute path") << "t.json" << QByteArray(R"({ "panorama": "/etc/hostname" })")
                                   << "\"/etc/hostname\" is not a file inside the tour's folder";
    QTest::newRow("web address") << "t.json" << QByteArray(R"({ "panorama": "https://example.org/p.jpg" })")
                                 << "\"https://example.org/p.jpg\" is not a file inside the tour's folder";
    // The name itself is harmless and lies in the folder; only following the link shows that the
    // picture is elsewhere.
    QTest::newRow("link out") << "t.json" << QByteArray(R"({ "panorama": "linked.png" })")
                              << "\"linked.png\" points out of the tour's folder";
    // Halving 4096 reaches a single pixel after 12 steps, so 40000 levels cannot be real. The
    // scene has no title or id and is called "scene" in the message.
    QTest::newRow("40000 levels")
        << "t.json" << QByteArray(R"({ "type": "multires", "multiRes": { "path": "/%l/%s%y_%x", "extension": "jpg",
                         "tileResolution": 512, "maxLevel": 40000, "cubeResolution": 4096 } })")
        << "scene \"scene\" claims 40000 tile levels";
    // No tile of this scene exists, so the message shows that the claimed size is refused before
    // any tile is looked for.
    QTest::newRow("billion pixel level") << "data.js"
                                         << QByteArray(R"(var APP_DATA = { "scenes": [ { "id": "big", "levels": [
                         { "tileSize": 512, "size": 1000000000 } ] } ] };)")
                                         << "claims a level of 1000000000 pixels";
    QTest::newRow("billion pixel image") << "t.json" << QByteArray(R"({ "panorama": "huge.png" })")
                                         << "\"huge.png\" claims 40000 x 25000 pixels";
    QTest::newRow("unreadable image") << "t.json" << QByteArray(R"({ "panorama": "broken.png" })")
                                      << "\"broken.png\" is not a readable image";
    QTest::newRow("missing image") << "t.json" << QByteArray(R"({ "panorama": "nothere.png" })")
                                   << "\"nothere.png\" is missing";
    // Position 0 has a file, though an unreadable one, and position 1 has none. The message must
    // name the absent larger level.
    QTest::newRow("missing tile level")
        << "data.js" << QByteArray(R"(var APP_DATA = { "scenes": [ { "id": "0-lobby",
                         "levels": [ { "tileSize": 64, "size": 128 }, { "tileSize": 64, "size": 512 } ] } ] };)")
        << "tile level of 512 pixels is missing: \"tiles/0-lobby/1/f/0/0.jpg\" not found";
    QTest::newRow("unreadable tile") << "data.js" << QByteArray(R"(var APP_DATA = { "scenes": [ { "id": "0-lobby",
                         "levels": [ { "tileSize": 64, "size": 128 } ] } ] };)")
                                     << "\"tiles/0-lobby/0/f/0/0.jpg\" is not a readable image";
    // Equal sizes are refused just like falling ones: each level has to be larger than the one
    // before.
    QTest::newRow("repeated level")
        << "data.js" << QByteArray(R"(var APP_DATA = { "scenes": [ { "id": "0-lobby",
                         "levels": [ { "tileSize": 64, "size": 128 }, { "tileSize": 64, "size": 128 },
                                     { "tileSize": 64, "size": 128 } ] } ] };)")
        << "the tile levels are not listed from the smallest up, each larger than the one before";
    // One tiny file claiming 16384 x 16384 pixels stands for every tile of every face.
    QTest::newRow("tile bomb") << "t.json"
                               << QByteArray(R"({ "type": "multires", "multiRes": { "path": "/bomb", "extension": "jpg",
                         "tileResolution": 16384, "maxLevel": 1, "cubeResolution": 4096 } })")
                               << "\"bomb.jpg\" is not a readable image (";
    // Here and in the row above, the expected text stops at the opening bracket, so the reason
    // that follows may be worded in any way.
    QTest::newRow("panorama bomb") << "t.json" << QByteArray(R"({ "panorama": "bomb.jpg" })")
                                   << "\"bomb.jpg\" is not a readable image (";
    // Only 80000 pixels in all, so a limit on the area would let it pass; it is the width that is
    // too much.
    QTest::newRow("panorama no scene is built from")
        << "t.json" << QByteArray(R"({ "panorama": "wide.png" })")
        << "\"wide.png\" is 40000 x 2 pixels, more than a scene can be built from";
    QByteArray scenes;
    // One scene more than the 1000 allowed, so the row tests the limit exactly.
    for (int i = 0; i < 1001; ++i)
        scenes += QByteArray(i ? ", " : "") + "{ \"id\": \"s" + QByteArray::number(i) + "\" }";
    QTest::newRow("too many scenes") << "data.js"
                                     << "var APP_DATA = { \"scenes\": [ " + scenes + " ] };"
                                     << "\"data.js\": the tour claims 1001 scenes; at most 1000 are read";
    QTest::newRow("no configuration") << "notes.txt" << QByteArray("nothing here")
                                      << "no tour configuration found in the folder";
    // The message is matched from the middle, which leaves out the part of the path that changes
    // with the temporary folder.
    QTest::newRow("no configuration in file or folder")
        << "readme.html" << QByteArray("<p>nothing here</p>") << "readme.html\" nor in its folder";
}

void TestWebImportFormats::hostile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString tour = dir.filePath("tour");
    // This goes first because it also brings the tour folder into being, and QFile::link() below
    // would fail without it.
    QVERIFY(ExportFixture::writeFile(tour + "/" + file, content));
    QVERIFY(writeImage(dir.filePath("outside.png"), faceImage(0, 16)));
    QVERIFY(QFile::link(dir.filePath("outside.png"), tour + "/linked.png"));
    // The signature of a PNG with plain text after it, so looking at the first bytes is not enough
    // to tell that it cannot be read.
    QVERIFY(ExportFixture::writeFile(tour + "/broken.png", "\x89PNG\r\n\x1a\n not really"));
    QVERIFY(ExportFixture::writeFile(tour + "/tiles/0-lobby/0/f/0/0.jpg", "not a JPEG"));
    // A PNG whose header claims 40000 x 25000 pixels; nothing of it is ever allocated.
    QImage small(1, 1, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
    }
    // A PNG starts with 8 bytes of signature and 4 of chunk length, so the type of the first chunk
    // is at 12. The 17 bytes are the type (4) and the data (13); the checksum follows at 29 and
    // the next chunk at 33.
    const QByteArray header = png.mid(12, 17); // "IHDR" and its data
    QByteArray claimed = header;
    // Width and height come right after the type as big-endian numbers of four bytes: 0x9c40 is
    // 40000 and 0x61a8 is 25000.
    claimed.replace(4, 8, QByteArray::fromHex("00009c40000061a8"));
    // The chunk's checksum covers its type and data, so it has to be computed anew. With the old
    // one the header would count as damaged and the claimed size would not be what is tested.
    quint32 crc = 0xffffffffu;
    for (const char byte : claimed) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    QByteArray crcBytes(4, 0);
    // PNG stores the checksum with its highest byte first: shifts of 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i)
        crcBytes[i] = char(crc >> (24 - 8 * i));
    QVERIFY(ExportFixture::writeFile(tour + "/huge.png", png.left(12) + claimed + crcBytes + png.mid(33)));

    // A JPEG of a few hundred bytes whose header claims 16384 x 16384 pixels.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage(16, 16, QImage::Format_RGB32).save(&buffer, "JPEG");
    }
    // The marker of a baseline frame header. indexOf() gives -1 if there is none, and the check
    // below stops the test before wrong bytes are replaced.
    const int frame = jpeg.indexOf("\xff\xc0");
    QVERIFY(frame > 0);
    // After the marker come two bytes of length and one of precision, so height and width start at
    // 5, two bytes each. 0x4000 is 16384.
    jpeg.replace(frame + 5, 4, QByteArray::fromHex("40004000"));
    // The last two bytes are the end marker; without them the file stops short.
    QVERIFY(ExportFixture::writeFile(tour + "/bomb.jpg", jpeg.left(jpeg.size() - 2)));
    QImage wide(40000, 2, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    QVERIFY(wide.save(tour + "/wide.png"));

    const QString output = dir.filePath("out");
    QVERIFY(QDir().mkpath(output));
    WebTourImport import(silent);
    // The notes.txt row hands over the folder, the others the file itself, so both ways of naming
    // a tour are tried. The two rows without a configuration expect different messages for this
    // reason.
    const QString target = file == QLatin1String("notes.txt") ? tour : tour + "/" + file;
    QVERIFY(!import.run(target, output + "/project.vtp"));
    QVERIFY2(import.error().contains(message), qPrintable(import.error()));
    // The output folder lies beside the tour and starts empty, so any entry found here was left by
    // the failed import.
    QCOMPARE(contents(output), QStringList());
}

QTEST_GUILESS_MAIN(TestWebImportFormats)
#include "tst_webimportformats.moc"
