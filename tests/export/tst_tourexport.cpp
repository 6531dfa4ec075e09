// Whole export runs for both viewers: the files written, the configurations, the
// pages, and every way a run can fail.

#include "exportfixture.h"
#include "processing/jobprogress.h"
#include "export/fallbackfaces.h"
#include "export/marzipanoexport.h"
#include "export/pagetemplate.h"
#include "export/pannellumexport.h"
#include "model/nodetype.h"
#include "model/tour.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using ExportFixture::node;
using ExportFixture::readFile;
using ExportFixture::writeFile;

namespace {

// Exports small tours to a temporary folder with both exporters and reads back the scripts, pages,
// icons, tiles and warnings. Workspace provides the library, the output folder and a tour of two
// scenes with ready faces; prepare comes first, then the tour, then the run. Other cases call the
// exporters' static functions directly and compare the JSON objects, with no files involved.
// Angles go in as thousandths of a degree; Marzipano gets radians and Pannellum degrees. Whole
// JSON objects are compared exactly, so the expected radians depend on this value of pi and on the
// order of the factors.
const double pi = 3.141592654;

// Keeps the step texts in the order they come and adds up the progress steps, so a case can check
// which stages a run went through and how far it got.
class RecordingProgress : public JobProgress
{
public:
    void setText1(const QString &text) override { texts << text; }
    void advanceProgressBase(int step) override { advanced += step; }
    QStringList texts;
    int advanced = 0;
};

// A script that does not begin with the exact prefix gives an empty object, so a wrong variable
// name makes the value checks of the callers fail instead of being cut away.
QJsonObject readConfiguration(const QString &path, const QByteArray &prefix)
{
    const QByteArray text = readFile(path);
    if (!text.startsWith(prefix))
        return QJsonObject();
    return QJsonDocument::fromJson(text.mid(prefix.size())).object();
}

// A temporary folder holding two scenes' faces, a library folder with our real page
// templates and one viewer file, and an output folder.
struct Workspace {
    QTemporaryDir dir;
    QString library() const { return dir.filePath("lib"); }
    QString output() const { return dir.filePath("out"); }

    bool prepare()
    {
        for (const char *viewer : {"marzipano/mtour.html", "pannellum/ptour.html"}) {
            // The viewer folder is dropped from the name: "marzipano/mtour.html" lands as
            // mtour.html at the top of the library, where the failure cases also look for it when
            // they remove a template.
            const QString name = QString::fromLatin1(viewer).section('/', 1);
            if (!writeFile(library() + "/" + name, readFile(QStringLiteral(VANTORA_WEB_PAGES_DIR "/") + viewer)))
                return false;
        }
        // The list names viewer.js alone. The page templates are not in it, and the list itself
        // must not turn up in the export.
        return writeFile(library() + "/files.lst", "viewer.js\n") && writeFile(library() + "/viewer.js", "viewer")
            && QDir().mkpath(output());
    }

    // A first face size of 512 gives the first scene two levels while the second stays at one, so
    // a case can look at both in a single run.
    Tour tour(int firstFaceSize = 256)
    {
        Tour t;
        t.setTitle(QStringLiteral("Tour"));
        const QString first = dir.filePath("images/living.jpg");
        const QString second = dir.filePath("images/hall.jpg");
        ExportFixture::writeFaces(first, firstFaceSize, 0);
        ExportFixture::writeFaces(second, 256, 1);
        t.scenes().append(ExportFixture::scene(QStringLiteral("Living Room"), first));
        t.scenes().append(ExportFixture::scene(QStringLiteral("Hall: East/West"), second));
        // The tour starts at its second scene, so code that took the first one as the start would
        // be noticed. The view is 12.345 degrees below the horizon and 90 degrees to the right.
        t.setStartingScene(t.scene(1).id(), -12345, 90000);
        return t;
    }
};

} // namespace

// Qt Test runs these slots in turn; a slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class TestTourExport : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the standard per-user folders to a place of their own, so runs do not touch
    // the user's real data. It has to be set before the first export.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void marzipanoFolder();
    void marzipanoHotspots();
    void marzipanoSettings_data();
    void marzipanoSettings();
    void sceneThumbnails_data();
    void sceneThumbnails();
    void marzipanoLevels_data();
    void marzipanoLevels();
    void pannellumFolder();
    void pannellumDefaults();
    void pannellumHotspots();
    void pannellumLevels_data();
    void pannellumLevels();

    void templateFilledInOnePass_data();
    void templateFilledInOnePass();
    void sceneNamedLikeAPlaceholder_data();
    void sceneNamedLikeAPlaceholder();
    void fallbackFaceLevel_data();
    void fallbackFaceLevel();
    void pagesEscapeAndKeepText_data();
    void pagesEscapeAndKeepText();
    void failures_data();
    void failures();
    void failingSceneWritesNoConfiguration();
    void secondExportKeepsLibraryFiles();
    void logoIsPaintedAndCarried_data();
    void logoIsPaintedAndCarried();
    void unreadableLogoIsNamed_data();
    void unreadableLogoIsNamed();
};

void TestTourExport::marzipanoFolder()
{
    Workspace ws;
    QVERIFY(ws.prepare());
    const Tour tour = ws.tour(512);
    RecordingProgress progress;
    MarzipanoExport exporter(tour, ws.library(), progress);
    QCOMPARE(exporter.run(ws.output()), ResultCode(Success));

    // Pins the order of the stages: the scenes in tour order, then the configuration, then the
    // library files and icons. failingSceneWritesNoConfiguration relies on this order.
    QCOMPARE(progress.texts,
             QStringList({"Exporting Living Room", "Exporting Hall: East/West", "Saving Tour Configuration",
                          "Saving Marzipano Files", "Saving Custom Icons"}));
    // The total over the whole run for this tour of two scenes, whatever the size of the single
    // steps.
    QCOMPARE(progress.advanced, 300);

    const QByteArray script = readFile(ws.output() + "/mtour.js");
    QVERIFY(script.startsWith("var APP_DATA = {"));
    QVERIFY(script.endsWith("}\n"));
    const QJsonObject config = readConfiguration(ws.output() + "/mtour.js", "var APP_DATA = ");
    QCOMPARE(config.value("name").toString(), QStringLiteral("Tour"));
    // The start is given by export id. "Hall: East/West" loses its colon, spaces and slash there,
    // which also makes the id usable as a folder name.
    QCOMPARE(config.value("initialscene").toString(), QStringLiteral("HallEastWest"));
    // What a tour gives when rotation and fade were not set: no rotation and a fade of 2000. The
    // rotation speed and delay are left out altogether when rotation is off.
    QCOMPARE(config.value("settings").toObject(),
             QJsonObject({{"mouseViewMode", "drag"},
                          {"autorotateEnabled", false},
                          {"fullscreenButton", true},
                          {"viewControlButtons", true},
                          {"sceneFadeDuration", 2000}}));
    const QJsonArray scenes = config.value("scenes").toArray();
    QCOMPARE(scenes.size(), 2);
    const QJsonObject first = scenes.at(0).toObject();
    QCOMPARE(first.value("id").toString(), QStringLiteral("LivingRoom"));
    QCOMPARE(first.value("name").toString(), QStringLiteral("Living Room"));
    QCOMPARE(first.value("faceSize").toInt(), 512);
    // A scene that is not the start opens straight ahead on the horizon, with the same field of
    // view as the start.
    QCOMPARE(first.value("initialViewParameters").toObject(), QJsonObject({{"yaw", 0}, {"pitch", 0}, {"fov", 1.2}}));
    QCOMPARE(scenes.at(1).toObject().value("id").toString(), QStringLiteral("HallEastWest"));
    // The starting scene opens at the tour's first view, pitch growing downwards.
    QCOMPARE(scenes.at(1).toObject().value("initialViewParameters").toObject(),
             QJsonObject({{"yaw", 90000 * pi * 2 / 360000}, {"pitch", -(-12345 * pi / 180000)}, {"fov", 1.2}}));

    // The first path is the last tile of the 512 level; the third lies in the one level that the
    // 256 face has.
    for (const char *path :
         {"LivingRoom/2/f/1/1.jpg", "LivingRoom/preview.jpg", "HallEastWest/1/d/0/0.jpg", "viewer.js", "mtour.html"})
        QVERIFY2(QFile::exists(ws.output() + "/" + path), path);
    QVERIFY(!QFile::exists(ws.output() + "/files.lst"));

    // Just one link arrow per colour is written, the one for 000. Other directions use the same
    // picture with a rotation, as marzipanoHotspots shows for wlink090.
    const QStringList icons = QDir(ws.output() + "/vticons").entryList(QDir::Files, QDir::Name);
    QCOMPARE(icons,
             QStringList({"bexit.png", "binfo.png", "blink000.png", "bmedia.png", "bmusic.png", "wexit.png",
                          "winfo.png", "wlink000.png", "wmedia.png", "wmusic.png"}));
    QCOMPARE(QImage(ws.output() + "/vticons/wlink000.png").size(), QSize(256, 256));

    const QString page = QString::fromUtf8(readFile(ws.output() + "/mtour.html"));
    QVERIFY(page.contains("<title>Tour</title>"));
    QVERIFY(
        page.contains("<a href='#' class='scene' data-id='LivingRoom'><li class='text'>Living Room</li></a>\n"
                      "<a href='#' class='scene' data-id='HallEastWest'><li class='text'>Hall: East/West</li></a>\n"));
    // A placeholder still in the page would mean that the exporter and the template disagree on
    // its name.
    QVERIFY(!page.contains("$MPSCENESLIST$"));
    QVERIFY(!page.contains("$TITLE$"));
}

void TestTourExport::marzipanoSettings_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("fade");
    QTest::addColumn<QJsonObject>("expected");
    const QJsonObject fixed{{"mouseViewMode", "drag"}, {"fullscreenButton", true}, {"viewControlButtons", true}};
    // Adds the keys of a row to those that are the same in each row. The result is compared as a
    // whole, so a key that should be left out makes the comparison fail when it appears.
    auto with = [&fixed](const QJsonObject &more) {
        QJsonObject object = fixed;
        for (auto it = more.begin(); it != more.end(); ++it)
            object.insert(it.key(), it.value());
        return object;
    };
    // Tours from before the speed keep a still view.
    QTest::newRow("no speed") << 0 << 5000 << 2000 << with({{"autorotateEnabled", false}, {"sceneFadeDuration", 2000}});
    // The speed goes to Marzipano with its sign unchanged, and a positive one turns right.
    // Pannellum needs the opposite sign, see pannellumDefaults.
    QTest::newRow("turns right") << 12 << 3000 << 800
                                 << with({{"autorotateEnabled", true},
                                          {"autorotateSpeed", 12},
                                          {"autorotateDelay", 3000},
                                          {"sceneFadeDuration", 800}});
    // Zero is a real value for both delay and fade and is written out; leaving a key out is
    // reserved for negative values.
    QTest::newRow("turns left at once, no fade") << -5 << 0 << 0
                                                 << with({{"autorotateEnabled", true},
                                                          {"autorotateSpeed", -5},
                                                          {"autorotateDelay", 0},
                                                          {"sceneFadeDuration", 0}});
    // A negative delay never starts the rotation; a negative fade keeps the viewer's own.
    QTest::newRow("never starts, viewer's fade") << 20 << -1 << -1 << with({{"autorotateEnabled", false}});
}

void TestTourExport::marzipanoSettings()
{
    QFETCH(int, speed);
    QFETCH(int, delay);
    QFETCH(int, fade);
    Tour tour;
    tour.setAutoRotateSpeed(speed);
    // Despite its name this sets the delay before the rotation starts, not whether there is one.
    // The speed decides that together with the sign of the delay.
    tour.setAutoRotate(delay);
    tour.setSceneFade(fade);
    QTEST(MarzipanoExport::settings(tour), "expected");
}

void TestTourExport::sceneThumbnails_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("marzipano") << true;
    QTest::newRow("pannellum") << false;
}

void TestTourExport::sceneThumbnails()
{
    QFETCH(bool, marzipano);
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = ws.tour(512);
    // The first scene is not where the tour starts: its picture looks north, which
    // lies on its left face.
    tour.scene(0).setNorthOffsetLon(-90000);
    RecordingProgress progress;
    QCOMPARE(ExportFixture::exporterFor(marzipano, tour, ws.library(), progress)->run(ws.output()), ResultCode(Success));

    // The starting scene's picture shows its first view: 90 degrees right, its right face.
    const struct {
        // Pairs a folder with the scene and face whose colour its picture should show. The indices
        // follow f, r, b, l, u, d, so 3 is left and 1 is right.
        const char *folder;
        int scene;
        int face;
    } expected[] = {{"LivingRoom", 0, 3}, {"HallEastWest", 1, 1}};
    for (const auto &e : expected) {
        const QImage thumbnail(ws.output() + "/" + e.folder + "/thumbnail.jpg");
        QCOMPARE(thumbnail.size(), QSize(320, 180));
        // The middle of the 320 by 180 picture is where the view looks, so its colour tells which
        // face was in front.
        const QColor seen = thumbnail.pixelColor(160, 90);
        const QColor face = ExportFixture::faceColour(e.scene, e.face);
        // Each channel may be off by less than 12, as JPEG and scaling shift colours slightly.
        QVERIFY2(qAbs(seen.red() - face.red()) < 12 && qAbs(seen.green() - face.green()) < 12
                     && qAbs(seen.blue() - face.blue()) < 12,
                 qPrintable(QStringLiteral("%1: %2 instead of %3").arg(e.folder, seen.name(), face.name())));
    }
}

void TestTourExport::marzipanoHotspots()
{
    Tour tour = ExportFixture::tourWithTarget();
    const Scene &target = tour.scene(0);

    // The type name carries the arrow's direction, 090, and the position is 10 degrees below the
    // horizon and 90 to the right.
    Node link = node(ExportFixture::nodeTypeNamed("wlink090"), -10000, 90000);
    link.setTitle(QStringLiteral("To the hall"));
    link.setDestId(target.id());
    link.setArrivalLat(9000);
    link.setArrivalLon(-45000);
    const QJsonObject spot = MarzipanoExport::hotspot(tour, link);
    // The icon is the unturned arrow, and the 90 from the type name becomes a rotation of a
    // quarter turn in radians.
    QCOMPARE(spot.value("icon").toString(), QStringLiteral("vticons/wlink000.png"));
    QCOMPARE(spot.value("rotation").toDouble(), 90 * pi * 2 / 360);
    QCOMPARE(spot.value("yaw").toDouble(), 90000 * pi * 2 / 360000);
    // Marzipano's pitch grows downwards: a node below the horizon has a positive pitch.
    QCOMPARE(spot.value("pitch").toDouble(), 10000 * pi / 180000);
    QCOMPARE(spot.value("title").toString(), QStringLiteral("To the hall"));
    QCOMPARE(spot.value("target").toString(), QStringLiteral("HallB"));
    // The arrival view goes through the same conversion as a scene's first view: 9 degrees up
    // becomes a negative pitch, and 45 degrees to the left a negative yaw.
    QCOMPARE(spot.value("initialViewParameters").toObject(),
             QJsonObject({{"yaw", -45000 * pi * 2 / 360000}, {"pitch", -(9000 * pi / 180000)}, {"fov", 1.2}}));
    QCOMPARE(spot.value("options").toObject(), QJsonObject({{"transitionDuration", 2000}}));

    // A link whose destination is not in the tour still gets its icon, but its target reads as
    // empty instead of naming a scene.
    Node lost = node(ExportFixture::nodeTypeNamed("bexit"), 0, 0);
    lost.setDestId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    QCOMPARE(MarzipanoExport::hotspot(tour, lost).value("target").toString(), QString());
    QCOMPARE(MarzipanoExport::hotspot(tour, lost).value("icon").toString(), QStringLiteral("vticons/bexit.png"));

    Node info = node(ExportFixture::nodeTypeNamed("binfo"), 0, 0);
    // The text is shown as HTML, so the line feed has to become a break tag to survive.
    info.setDescription(QStringLiteral("first\nsecond"));
    QCOMPARE(MarzipanoExport::hotspot(tour, info).value("text").toString(), QStringLiteral("first<br/>second"));
    QVERIFY(!MarzipanoExport::hotspot(tour, info).contains("target"));

    // A start node is a marker for the editor alone, so the object is empty. The run below shows
    // that it ends up in none of the three lists.
    QVERIFY(MarzipanoExport::hotspot(tour, node(ExportFixture::nodeTypeNamed("start"), 0, 0)).isEmpty());
    info.setUrl(QStringLiteral("https://example.org/"));
    QCOMPARE(MarzipanoExport::hotspot(tour, info).value("url").toString(), QStringLiteral("https://example.org/"));
    // An address does not turn an info node into a media node; kind is left to the music and media
    // types.
    QVERIFY(!MarzipanoExport::hotspot(tour, info).contains("kind"));

    // Media and music are shown too, with their marker, address and kind.
    for (const char *name : {"wmusic", "bmedia"}) {
        Node media = node(ExportFixture::nodeTypeNamed(name), 20000, 0, QStringLiteral("Sound"));
        media.setUrl(QStringLiteral("song.mp3"));
        media.setDescription(QStringLiteral("a\nb"));
        const QJsonObject object = MarzipanoExport::hotspot(tour, media);
        QCOMPARE(object.value("icon").toString(), QStringLiteral("vticons/%1.png").arg(name));
        // The kind comes from the node type, not from the address: both nodes point to the same
        // song.mp3, yet one is music and the other media.
        QCOMPARE(object.value("kind").toString(), QString(QByteArray(name).endsWith("music") ? "music" : "media"));
        QCOMPARE(object.value("url").toString(), QStringLiteral("song.mp3"));
        QCOMPARE(object.value("title").toString(), QStringLiteral("Sound"));
        QCOMPARE(object.value("text").toString(), QStringLiteral("a<br/>b"));
        QCOMPARE(object.value("pitch").toDouble(), -(20000 * pi / 180000));
        QVERIFY(!object.contains("target"));
    }
    Scene scene;
    // Five nodes in mixed order: one link, one info, two of music or media, and a start node. Four
    // of them should be found again, sorted into their lists.
    scene.nodes() << node(ExportFixture::nodeTypeNamed("wmusic"), 0, 0) << info
                  << node(ExportFixture::nodeTypeNamed("bmedia"), 0, 0) << link
                  << node(ExportFixture::nodeTypeNamed("start"), 0, 0);
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour withScene = ws.tour();
    // The nodes are put into a tour from the workspace because a full run needs scenes whose faces
    // exist.
    withScene.scene(0).nodes() = scene.nodes();
    RecordingProgress progress;
    QCOMPARE(MarzipanoExport(withScene, ws.library(), progress).run(ws.output()), ResultCode(Success));
    const QJsonObject first =
        readConfiguration(ws.output() + "/mtour.js", "var APP_DATA = ").value("scenes").toArray().at(0).toObject();
    QCOMPARE(first.value("linkHotspots").toArray().size(), 1);
    QCOMPARE(first.value("infoHotspots").toArray().size(), 1);
    const QJsonArray media = first.value("mediaHotspots").toArray();
    // Music and media share a list, in the order the nodes have in the scene.
    QCOMPARE(media.size(), 2);
    QCOMPARE(media.at(0).toObject().value("kind").toString(), QStringLiteral("music"));
    QCOMPARE(media.at(1).toObject().value("kind").toString(), QStringLiteral("media"));
}

void TestTourExport::marzipanoLevels_data()
{
    QTest::addColumn<int>("levelCount");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("expectedTile");
    // There is one entry more than there are levels: the smallest size stands twice at the front.
    // Three levels for a 1024 face give 256, 256, 512 and 1024.
    QTest::newRow("1024") << 3 << 256 << QList<int>{256, 256, 512, 1024} << 256;
    QTest::newRow("3000") << 4 << 256 << QList<int>{256, 256, 512, 1024, 2048} << 256;
    // A face narrower than a tile is cut into tiles of its own width.
    QTest::newRow("200") << 1 << 200 << QList<int>{200, 200} << 200;
}

void TestTourExport::marzipanoLevels()
{
    QFETCH(int, levelCount);
    QFETCH(int, tileSize);
    QFETCH(QList<int>, sizes);
    QFETCH(int, expectedTile);
    // Just the number of levels and the tile size are set, as the sizes follow from these two by
    // doubling.
    SceneTiles tiles;
    tiles.levelCount = levelCount;
    tiles.tileSize = tileSize;
    const QJsonArray levels = MarzipanoExport::levels(tiles);
    QCOMPARE(levels.size(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QCOMPARE(levels.at(i).toObject().value("size").toInt(), sizes.at(i));
        QCOMPARE(levels.at(i).toObject().value("tileSize").toInt(), expectedTile);
    }
}

void TestTourExport::pannellumFolder()
{
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = ws.tour(512);
    // One unit short of 46 degrees on either side of zero: the offset becomes a whole number with
    // the fraction cut off towards zero, so 45 and -45, not 46 or a floor of -46.
    tour.scene(0).setNorthOffsetLon(45999);
    tour.scene(1).setNorthOffsetLon(-45999);
    RecordingProgress progress;
    PannellumExport exporter(tour, ws.library(), progress);
    QCOMPARE(exporter.run(ws.output()), ResultCode(Success));
    // The first two texts announce the scenes. The spelling of the third stage is compared letter
    // by letter with what the exporter sends.
    QCOMPARE(progress.texts.mid(2),
             QStringList({"Saving Tour Configuration", "Saving Panellum Files", "Saving Fallback Images",
                          "Saving Custom Icons"}));

    const QByteArray script = readFile(ws.output() + "/ptour.js");
    QVERIFY(script.startsWith("var tourdata = {"));
    const QJsonObject config = readConfiguration(ws.output() + "/ptour.js", "var tourdata = ");
    const QJsonObject scenes = config.value("scenes").toObject();
    // QJsonObject keeps its keys sorted, so this is not the tour order, in which the living room
    // comes first.
    QCOMPARE(scenes.keys(), QStringList({"HallEastWest", "LivingRoom"}));
    const QJsonObject living = scenes.value("LivingRoom").toObject();
    QCOMPARE(living.value("northoffset").toInt(), 45);
    QCOMPARE(scenes.value("HallEastWest").toObject().value("northoffset").toInt(), -45);
    QCOMPARE(living.value("title").toString(), QStringLiteral("Living Room"));
    // The path is taken from the scene's base path: level 1, front face, the single tile that
    // shows the whole face.
    QCOMPARE(living.value("preview").toString(), QStringLiteral("/1/f/0/0.jpg"));
    QCOMPARE(living.value("type").toString(), QStringLiteral("multires"));
    // The viewer fills l, s, y and x with level, face letter, row and column, so the pattern has
    // to match the folders that the tile step writes.
    QCOMPARE(living.value("multiRes").toObject(),
             QJsonObject({{"basePath", "./LivingRoom"},
                          {"path", "/%l/%s/%y/%x"},
                          {"fallbackPath", "/fallback/%s"},
                          {"extension", "jpg"},
                          {"tileResolution", 256},
                          {"maxLevel", 2},
                          {"cubeResolution", 512}}));
    // A scene without nodes gives an empty list here.
    QCOMPARE(living.value("hotSpots").toArray(), QJsonArray());
    // Row 1, column 0 of the left face. Row and column differ, so a swap of the two in the tile
    // folders could matter here, unlike with 1/1.
    QVERIFY(QFile::exists(ws.output() + "/LivingRoom/2/l/1/0.jpg"));
    QVERIFY(QFile::exists(ws.output() + "/viewer.js"));
    QVERIFY(QFile::exists(ws.output() + "/ptour.html"));
    // Whole faces for browsers without WebGL, where the fallback path names them:
    // stitched from the 512-pixel level, and the 256-pixel faces as they are.
    for (const char *letter : {"f", "r", "b", "l", "u", "d"}) {
        const QImage face(ws.output() + "/LivingRoom/fallback/" + letter + ".jpg");
        QCOMPARE(face.size(), QSize(512, 512));
        QCOMPARE(QImage(ws.output() + "/HallEastWest/fallback/" + letter + ".jpg").size(), QSize(256, 256));
        // Each quarter of the face comes from its own tile: the bands along the top and
        // left edges are where the face has them.
        const QImage tile(ws.output() + "/LivingRoom/2/" + letter + "/1/1.jpg");
        // The lower right quarter of the stitched face is compared with tile 1/1 of the same
        // level. The mask keeps the upper four bits of each channel, as the face was compressed
        // once more than the tile.
        QCOMPARE(face.copy(256, 256, 256, 256).pixelColor(128, 128).rgb() & 0xf0f0f0,
                 tile.pixelColor(128, 128).rgb() & 0xf0f0f0);
        QCOMPARE(face.pixelColor(4, 4).rgb() & 0xf0f0f0,
                 QImage(ws.output() + "/LivingRoom/2/" + letter + "/0/0.jpg").pixelColor(4, 4).rgb() & 0xf0f0f0);
    }
    // The markers of media and music nodes.
    QCOMPARE(QImage(ws.output() + "/vticons/wmusic.png").size(), QSize(256, 256));
}

void TestTourExport::pannellumDefaults()
{
    Tour tour;
    Scene scene;
    scene.setSceneName(QStringLiteral("Front Door"));
    tour.scenes().append(scene);
    tour.setTitle(QStringLiteral("Tour"));
    // The appended scene is a copy with the same id, so the id of the local one still finds it in
    // the tour.
    tour.setStartingScene(scene.id(), -12345, 90000);
    tour.setSceneFade(-1);
    tour.setAutoRotate(0);
    tour.setCompass(true);
    tour.setDebug(true);
    // The whole object is compared, so this also shows what is left out: the author when there is
    // none, the fade when it is -1 and the speed when it was not set. Pitch keeps its sign here,
    // unlike in Marzipano's configuration.
    QCOMPARE(PannellumExport::defaults(tour),
             QJsonObject({{"title", "Tour"},
                          {"firstScene", "FrontDoor"},
                          {"pitch", -12.345},
                          {"yaw", 90},
                          {"compass", true},
                          {"autoLoad", true},
                          {"autoRotateInactivityDelay", 0},
                          {"hotSpotDebug", true}}));

    tour.setAuthor(QStringLiteral("Ann"));
    tour.setSceneFade(500);
    // A negative delay drops the key, whereas the 0 above was written as a delay of 0.
    tour.setAutoRotate(-1);
    const QJsonObject more = PannellumExport::defaults(tour);
    QCOMPARE(more.value("author").toString(), QStringLiteral("Ann"));
    QCOMPARE(more.value("sceneFadeDuration").toInt(), 500);
    QVERIFY(!more.contains("autoRotateInactivityDelay"));
    // Without a speed the viewer gets none; it turns left for a positive one.
    QVERIFY(!more.contains("autoRotate"));
    // The speed changes its sign on the way: 15 to the right in the tour is -15 for Pannellum.
    tour.setAutoRotateSpeed(15);
    QCOMPARE(PannellumExport::defaults(tour).value("autoRotate").toInt(), -15);
    tour.setAutoRotateSpeed(-4);
    QCOMPARE(PannellumExport::defaults(tour).value("autoRotate").toInt(), 4);
}

void TestTourExport::pannellumHotspots()
{
    Tour tour = ExportFixture::tourWithTarget();
    const Scene &target = tour.scene(0);

    // Degrees keep their fraction here, so 1500 becomes 1.5; just the north offset is cut to whole
    // degrees. Neither icon nor rotation is expected for a link, although its type carries a
    // direction.
    Node link = node(ExportFixture::nodeTypeNamed("blink315"), 1500, -2500);
    link.setTitle(QStringLiteral("Hall"));
    link.setDestId(target.id());
    link.setArrivalLat(-3000);
    link.setArrivalLon(170500);
    QCOMPARE(PannellumExport::hotspot(tour, link),
             QJsonObject({{"pitch", 1.5},
                          {"yaw", -2.5},
                          {"type", "scene"},
                          {"text", "Hall"},
                          {"sceneId", "HallB"},
                          {"targetPitch", -3},
                          {"targetYaw", 170.5}}));

    Node door = node(ExportFixture::nodeTypeNamed("winfo"), 0, 0);
    door.setTitle(QStringLiteral("Door"));
    // The title stands alone while there is no description; once there is one, the two are joined
    // with a dash, as the next comparison shows.
    QCOMPARE(PannellumExport::hotspot(tour, door).value("text").toString(), QStringLiteral("Door"));
    door.setDescription(QStringLiteral("Back exit"));
    door.setUrl(QStringLiteral("https://example.org/door"));
    QCOMPARE(PannellumExport::hotspot(tour, door),
             QJsonObject({{"pitch", 0},
                          {"yaw", 0},
                          {"type", "info"},
                          {"text", "Door - Back exit"},
                          {"URL", "https://example.org/door"}}));

    // For Pannellum music and media are info spots with two extra keys, kind and icon. A plain
    // info node must not have these, which the full comparison above checks.
    for (const char *name : {"wmedia", "bmusic"}) {
        Node media = node(ExportFixture::nodeTypeNamed(name), 0, 0, QStringLiteral("Tune"));
        media.setUrl(QStringLiteral("tune.mp3"));
        const bool music = QByteArray(name).endsWith("music");
        QCOMPARE(PannellumExport::hotspot(tour, media),
                 QJsonObject({{"pitch", 0},
                              {"yaw", 0},
                              {"type", "info"},
                              {"text", "Tune"},
                              {"URL", "tune.mp3"},
                              {"kind", music ? "music" : "media"},
                              {"icon", QStringLiteral("vticons/%1.png").arg(name)}}));
    }
    // Unlike in Marzipano's configuration a start node is not dropped: it keeps its bare position,
    // with no type.
    QCOMPARE(PannellumExport::hotspot(tour, node(ExportFixture::nodeTypeNamed("start"), 2000, 3000)),
             QJsonObject({{"pitch", 2}, {"yaw", 3}}));
    Node lost = node(ExportFixture::nodeTypeNamed("wexit"), 0, 0);
    lost.setDestId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    // As with Marzipano, a destination outside the tour leaves the scene id empty.
    QCOMPARE(PannellumExport::hotspot(tour, lost).value("sceneId").toString(), QString());

    Scene withNodes;
    withNodes.nodes() << link << door << node(ExportFixture::nodeTypeNamed("start"), 0, 0);
    // The values are the result, the number of levels, the face width and the tile width, in this
    // order.
    SceneTiles tiles{Success, 1, 256, 256};
    // Link, info and start node are all counted; the same start node would be missing from
    // Marzipano's lists.
    QCOMPARE(PannellumExport::sceneObject(tour, withNodes, tiles).value("hotSpots").toArray().size(), 3);
}

void TestTourExport::pannellumLevels_data()
{
    QTest::addColumn<int>("levelCount");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("cubeResolution");
    // The width of the top level is the tile width doubled once for each level after the first:
    // 256 doubled three times is 2048.
    QTest::newRow("2048") << 4 << 2048 << 256 << 2048;
    // The viewer derives each level's width from cubeResolution; the face width of
    // 3000 would have it ask for tiles that were never cut.
    QTest::newRow("3000 describes the 2048 level") << 4 << 3000 << 256 << 2048;
    QTest::newRow("200") << 1 << 200 << 200 << 200;
}

void TestTourExport::pannellumLevels()
{
    QFETCH(int, levelCount);
    QFETCH(int, faceSize);
    QFETCH(int, tileSize);
    QFETCH(int, cubeResolution);
    Tour tour;
    Scene scene;
    // An empty tour and a scene without nodes are enough, since the multires part depends on the
    // tiles alone. SceneTiles takes the face width before the tile width.
    const QJsonObject multiRes =
        PannellumExport::sceneObject(tour, scene, SceneTiles{Success, levelCount, faceSize, tileSize})
            .value("multiRes")
            .toObject();
    QCOMPARE(multiRes.value("maxLevel").toInt(), levelCount);
    QCOMPARE(multiRes.value("tileResolution").toInt(), tileSize);
    QCOMPARE(multiRes.value("cubeResolution").toInt(), cubeResolution);
}

void TestTourExport::templateFilledInOnePass_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filled");
    // The value for B itself contains the placeholder for A. Filling one placeholder after the
    // other over the whole text could turn it into [1]; a single pass leaves it alone.
    QTest::newRow("every place") << "$A$ x $B$ y $A$"
                                 << "1 x [$A$] y 1";
    // Two placeholders with nothing between them: the closing sign of the first must not be taken
    // as the opening sign of the second.
    QTest::newRow("brought-in text is not searched") << "$B$$A$"
                                                     << "[$A$]1";
    QTest::newRow("no placeholder") << "plain"
                                    << "plain";
    // An opening sign without its closing one is ordinary text and stays.
    QTest::newRow("cut placeholder") << "$A"
                                     << "$A";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTourExport::templateFilledInOnePass()
{
    QFETCH(QString, text);
    QFETCH(QString, filled);
    QCOMPARE(fillTemplate(text, {{"$A$", "1"}, {"$B$", "[$A$]"}}), filled);
}

void TestTourExport::sceneNamedLikeAPlaceholder_data()
{
    // Shares the two viewer rows instead of listing them again.
    pagesEscapeAndKeepText_data();
}

// A scene called "$TITLE$" keeps its name in the scene list; a title holding the
// scene list placeholder keeps it too.
void TestTourExport::sceneNamedLikeAPlaceholder()
{
    QFETCH(bool, marzipano);
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = ws.tour();
    tour.setTitle(QStringLiteral("Tour $MPSCENESLIST$"));
    // The two names point at each other's placeholders, so whichever were filled first, a second
    // search over the text would replace one of them.
    tour.scene(0).setSceneName(QStringLiteral("$TITLE$"));
    RecordingProgress progress;
    QCOMPARE(ExportFixture::exporterFor(marzipano, tour, ws.library(), progress)->run(ws.output()), ResultCode(Success));
    const QString page = QString::fromUtf8(readFile(ws.output() + (marzipano ? "/mtour.html" : "/ptour.html")));
    QVERIFY(page.contains("<title>Tour $MPSCENESLIST$</title>"));
    // The scene list is checked for Marzipano alone, as it is that page which carries the list.
    if (marzipano)
        QVERIFY(page.contains("data-id='$TITLE$'><li class='text'>$TITLE$</li>"));
}

void TestTourExport::fallbackFaceLevel_data()
{
    QTest::addColumn<int>("levelCount");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("level");
    // The fallback face comes from the widest level that is at most 1024. With 256 tiles that is
    // level 3, however many levels lie above it.
    QTest::newRow("2048 stitches 1024") << 4 << 256 << 3;
    QTest::newRow("4096 stitches 1024") << 5 << 256 << 3;
    QTest::newRow("1024 whole") << 3 << 256 << 3;
    QTest::newRow("512 whole") << 2 << 256 << 2;
    QTest::newRow("200 whole") << 1 << 200 << 1;
    // Without tiles there is no level to take, and 0 says so, as real levels count from 1.
    QTest::newRow("no tiles") << 0 << 256 << 0;
}

void TestTourExport::fallbackFaceLevel()
{
    QFETCH(int, levelCount);
    QFETCH(int, tileSize);
    QFETCH(int, level);
    // The face width is passed as 0 on purpose: the level has to follow from the number of levels
    // and the tile width.
    QCOMPARE(FallbackFaces::level(SceneTiles{Success, levelCount, 0, tileSize}), level);
}

void TestTourExport::pagesEscapeAndKeepText_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("marzipano") << true;
    QTest::newRow("pannellum") << false;
}

void TestTourExport::pagesEscapeAndKeepText()
{
    QFETCH(bool, marzipano);
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = ws.tour();
    tour.setTitle(QStringLiteral("Château Ōsaka <b>Hall & \"Bar\"</b>"));
    tour.scene(0).setSceneName(QStringLiteral("<b>Hall & \"Bar\"</b>"));
    tour.scene(1).setSceneName(QStringLiteral("Küche 'x'"));
    RecordingProgress progress;
    QCOMPARE(ExportFixture::exporterFor(marzipano, tour, ws.library(), progress)->run(ws.output()), ResultCode(Success));

    // The page is read as bytes, so the comparison covers the encoding itself and not just the
    // characters.
    const QByteArray page = readFile(ws.output() + (marzipano ? "/mtour.html" : "/ptour.html"));
    QVERIFY(page.contains("<meta charset=\"utf-8\">"));
    QVERIFY(page.contains("<title>Ch\xc3\xa2teau \xc5\x8csaka &lt;b&gt;Hall &amp; &quot;Bar&quot;&lt;/b&gt;</title>"));
    QVERIFY(!page.contains("<b>Hall"));
    if (marzipano) {
        // The export id drops the spaces and the slash but keeps the other signs, which is why it
        // needs escaping in the attribute just as the name does in the text.
        QVERIFY(page.contains("data-id='&lt;b&gt;Hall&amp;&quot;Bar&quot;&lt;b&gt;'><li class='text'>"
                              "&lt;b&gt;Hall &amp; &quot;Bar&quot;&lt;/b&gt;</li>"));
        // The literal is split after the escape because a hex escape takes as many hex digits as
        // follow: the c of "che" would otherwise become part of it. The apostrophes have to be
        // escaped, as the attribute is quoted with them.
        QVERIFY(page.contains("data-id='K\xc3\xbc"
                              "che&#39;x&#39;'"));
    }
    // The configuration keeps the text as it is; JSON carries it safely.
    const QJsonObject config = readConfiguration(ws.output() + (marzipano ? "/mtour.js" : "/ptour.js"),
                                                 marzipano ? "var APP_DATA = " : "var tourdata = ");
    // The two configurations keep the title in different places: Marzipano at the top as name,
    // Pannellum inside default as title.
    const QString title =
        marzipano ? config.value("name").toString() : config.value("default").toObject().value("title").toString();
    QCOMPARE(title, tour.title());
}

void TestTourExport::failures_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::addColumn<QString>("blocked"); // made a folder so it cannot be written as a file
    QTest::addColumn<QString>("libraryChange");
    QTest::addColumn<int>("result");
    // Tells whether a page file is there after the failed run. When it is, the case also expects
    // it to be empty.
    QTest::addColumn<bool>("pageWritten");

    for (bool m : {true, false}) {
        const char *tag = m ? "marzipano" : "pannellum";
        const QString script = m ? "mtour.js" : "ptour.js";
        const QString page = m ? "mtour.html" : "ptour.html";
        // The configuration is blocked, and no page may be left behind for a tour that has no
        // configuration.
        QTest::newRow(qPrintable(QString(tag) + ": configuration not writable"))
            << m << script << QString() << int(WriteFailed) << false;
        QTest::newRow(qPrintable(QString(tag) + ": page not writable"))
            << m << page << QString() << int(WriteFailed) << false;
        // The one failure that leaves a page: the file was created, but with the template gone
        // nothing was put into it.
        QTest::newRow(qPrintable(QString(tag) + ": template missing"))
            << m << QString() << "remove template" << int(ResourceTransferFailed) << true;
        QTest::newRow(qPrintable(QString(tag) + ": library file missing"))
            << m << QString() << "remove viewer" << int(ResourceTransferFailed) << false;
    }
    // Blocks a single icon in the middle of the set, so the folder itself can still be used and it
    // is the one file that fails.
    QTest::newRow("marzipano: icon not writable")
        << true << "vticons/winfo.png" << QString() << int(ResourceTransferFailed) << false;
}

void TestTourExport::failures()
{
    QFETCH(bool, marzipano);
    QFETCH(QString, blocked);
    QFETCH(QString, libraryChange);
    QFETCH(int, result);
    QFETCH(bool, pageWritten);

    Workspace ws;
    QVERIFY(ws.prepare());
    const Tour tour = ws.tour();
    // The inner folder keeps the blocked name from being an empty folder, which would be easier to
    // remove or replace.
    if (!blocked.isEmpty())
        QVERIFY(QDir().mkpath(ws.output() + "/" + blocked + "/inside"));
    if (libraryChange == "remove template")
        QVERIFY(QFile::remove(ws.library() + (marzipano ? "/mtour.html" : "/ptour.html")));
    if (libraryChange == "remove viewer")
        QVERIFY(QFile::remove(ws.library() + "/viewer.js"));

    RecordingProgress progress;
    QCOMPARE(ExportFixture::exporterFor(marzipano, tour, ws.library(), progress)->run(ws.output()), ResultCode(result));
    const QFileInfo page(ws.output() + (marzipano ? "/mtour.html" : "/ptour.html"));
    // isFile is false both for a missing page and for the folder that blocks it, so one check
    // serves either case.
    QCOMPARE(page.isFile(), pageWritten);
    if (pageWritten)
        QCOMPARE(page.size(), 0);
}

void TestTourExport::failingSceneWritesNoConfiguration()
{
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = ws.tour();
    // The scene stays in the tour but its picture is not there, so the failure comes in the second
    // scene, after the first was fully exported.
    tour.scene(1).setImagePath(ws.dir.filePath("images/missing.jpg"));
    RecordingProgress progress;
    MarzipanoExport exporter(tour, ws.library(), progress);
    QVERIFY(exporter.run(ws.output()) != Success);
    // Tiles of scenes already finished are left in place; a failed run does not tidy them away.
    QVERIFY(QFile::exists(ws.output() + "/LivingRoom/preview.jpg"));
    for (const char *name : {"mtour.js", "mtour.html", "viewer.js", "vticons"})
        QVERIFY2(!QFile::exists(ws.output() + "/" + name), name);
    // Two texts mean that the second scene was announced and the run ended there, before the
    // configuration stage.
    QCOMPARE(progress.texts.size(), 2);
}

void TestTourExport::secondExportKeepsLibraryFiles()
{
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = ws.tour();
    // Stands for a library file the user has changed in an earlier export; the script beside it
    // belongs to the tour and has to be written anew each time.
    QVERIFY(writeFile(ws.output() + "/viewer.js", "edited"));
    QVERIFY(writeFile(ws.output() + "/mtour.js", "old"));
    JobProgress progress;
    QCOMPARE(MarzipanoExport(tour, ws.library(), progress).run(ws.output()), ResultCode(Success));
    QCOMPARE(readFile(ws.output() + "/viewer.js"), QByteArray("edited"));
    QVERIFY(readFile(ws.output() + "/mtour.js").startsWith("var APP_DATA = "));

    // With this setting the changed file is replaced by the one from the library. The output of
    // the first run is still there, so this also covers exporting over a full folder.
    tour.setOverwriteLibraryFiles(true);
    QCOMPARE(MarzipanoExport(tour, ws.library(), progress).run(ws.output()), ResultCode(Success));
    QCOMPARE(readFile(ws.output() + "/viewer.js"), QByteArray("viewer"));
}

namespace {

// A grey panorama (no faces built yet) and a logo, red above and blue below.
Tour logoTour(Workspace &ws, int north)
{
    QImage panorama(512, 256, QImage::Format_RGB32);
    panorama.fill(qRgb(128, 128, 128));
    const QString image = ws.dir.filePath("images/plain.png");
    QDir().mkpath(ws.dir.filePath("images"));
    panorama.save(image);
    QImage logo(64, 64, QImage::Format_ARGB32);
    logo.fill(qRgb(20, 20, 230));
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the logo is saved.
    QPainter(&logo).fillRect(0, 0, 64, 32, QColor(230, 20, 20));
    logo.save(ws.dir.filePath("logo.png"));
    Tour tour;
    tour.setTitle(QStringLiteral("Logo"));
    Scene scene = ExportFixture::scene(QStringLiteral("Plain"), image);
    scene.setNorthOffsetLon(north);
    tour.scenes().append(scene);
    tour.setStartingScene(scene.id(), 0, 0);
    // The second value is the logo's size setting and comes back as size 30 in the configuration.
    tour.setLogo(ws.dir.filePath("logo.png"), 30);
    return tour;
}

// The limits are wide on purpose: the logo has been scaled, turned and compressed, but 230 against
// 20 remains easy to tell apart.
bool reddish(QRgb c)
{
    return qRed(c) > 180 && qBlue(c) < 90;
}
bool bluish(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 90;
}
// Green is not looked at, as both halves of the logo are about 100 or more away from 128 in red
// and in blue.
bool greyish(QRgb c)
{
    return qAbs(qRed(c) - 128) < 20 && qAbs(qBlue(c) - 128) < 20;
}

} // namespace

// The logo is in the down face's tiles and in the fallback faces, turned to north,
// and its picture and settings go with the tour for the import.
void TestTourExport::logoIsPaintedAndCarried_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::addColumn<int>("north");
    // The direction from the centre of the down face to the logo's red half. Image rows grow
    // downwards, so (0, -1) is up; with north at 90 degrees the top turns to the right.
    QTest::addColumn<QPoint>("topWay");
    QTest::newRow("marzipano") << true << 0 << QPoint(0, -1);
    QTest::newRow("pannellum") << false << 0 << QPoint(0, -1);
    QTest::newRow("pannellum, north 90") << false << 90000 << QPoint(1, 0);
}

void TestTourExport::logoIsPaintedAndCarried()
{
    QFETCH(bool, marzipano);
    QFETCH(int, north);
    QFETCH(QPoint, topWay);
    Workspace ws;
    QVERIFY(ws.prepare());
    const Tour tour = logoTour(ws, north);
    RecordingProgress progress;
    const auto exporter = ExportFixture::exporterFor(marzipano, tour, ws.library(), progress);
    QCOMPARE(exporter->run(ws.output()), ResultCode(Success));
    QVERIFY(exporter->warnings().filter("logo").isEmpty());

    // The 512 by 256 panorama is small enough for level 1 to be checked as a single tile with the
    // whole down face on it. Pannellum's fallback face is checked in addition.
    QStringList faces{ws.output() + "/Plain/1/d/0/0.jpg"};
    if (!marzipano)
        faces << ws.output() + "/Plain/fallback/d.jpg";
    for (const QString &path : faces) {
        const QImage down(path);
        QVERIFY2(!down.isNull(), qPrintable(path));
        const QPoint centre(down.width() / 2, down.height() / 2);
        // Scales with the picture, so tile and fallback face use the same relative point; at a
        // width of 256 it is 17 pixels. The multiplication has to come first, as 68 / 256 in whole
        // numbers is 0.
        const int quarter = down.width() * 68 / 256 / 4;
        // With north at 0 and a width of 256 this looks at (128, 111) for red, and the next check
        // at (128, 145) for blue. A logo turned the wrong way swaps or misses the two.
        QVERIFY2(reddish(down.pixel(centre + topWay * quarter)), qPrintable(path));
        QVERIFY2(bluish(down.pixel(centre - topWay * quarter)), qPrintable(path));
        // A point near the corner lies outside the logo, so the logo must not cover the whole
        // face.
        QVERIFY2(greyish(down.pixel(down.width() / 10, down.height() / 10)), qPrintable(path));
    }
    // Other faces carry no logo.
    const QImage front(ws.output() + "/Plain/1/f/0/0.jpg");
    // The middle of the front face's lower edge borders on the down face, so a logo reaching over
    // the edge would show here.
    QVERIFY(greyish(front.pixel(front.width() / 2, front.height() - 2)));

    // The original picture goes along unchanged under a fixed name, whatever the file was called.
    QCOMPARE(readFile(ws.output() + "/vtlogo.png"), readFile(ws.dir.filePath("logo.png")));
    const QJsonObject config = marzipano ? readConfiguration(ws.output() + "/mtour.js", "var APP_DATA = ")
                                         : readConfiguration(ws.output() + "/ptour.js", "var tourdata = ");
    // The object is the same for both viewers. It names the file beside it, so the picture and
    // this entry have to appear or be missing together.
    QCOMPARE(config.value("vantoraLogo").toObject(),
             QJsonObject({{"file", "vtlogo.png"}, {"size", 30}, {"painted", true}}));
}

// A logo that cannot be read is named among the warnings; the tour is exported
// without it.
void TestTourExport::unreadableLogoIsNamed_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("marzipano") << true;
    QTest::newRow("pannellum") << false;
}

void TestTourExport::unreadableLogoIsNamed()
{
    QFETCH(bool, marzipano);
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = logoTour(ws, 0);
    // The file exists and can be opened, so it is the decoding that fails and not the path.
    QVERIFY(writeFile(ws.dir.filePath("broken.png"), "no picture at all"));
    tour.setLogo(ws.dir.filePath("broken.png"), 30);
    RecordingProgress progress;
    const auto exporter = ExportFixture::exporterFor(marzipano, tour, ws.library(), progress);
    QCOMPARE(exporter->run(ws.output()), ResultCode(Success));
    // The warning shows the path with the separators of the platform, so the expected text is
    // converted too. Exactly one warning may name it, even though the logo is wanted in several
    // places.
    QCOMPARE(exporter->warnings().filter(QDir::toNativeSeparators(ws.dir.filePath("broken.png"))).size(), 1);
    const QImage down(ws.output() + "/Plain/1/d/0/0.jpg");
    // The centre of the down face, where a logo would sit, still has the grey of the panorama.
    QVERIFY(greyish(down.pixel(down.width() / 2, down.height() / 2)));
    // Neither the copied picture nor the entry in the script may appear, or a later import would
    // look for a logo that is not there.
    QVERIFY(!QFile::exists(ws.output() + "/vtlogo.png"));
    const QByteArray script = readFile(ws.output() + (marzipano ? "/mtour.js" : "/ptour.js"));
    QVERIFY(!script.contains("vantoraLogo"));
}

// No window system is needed: the pictures are painted and read as QImage, which works with a core
// application.
QTEST_GUILESS_MAIN(TestTourExport)
#include "tst_tourexport.moc"
