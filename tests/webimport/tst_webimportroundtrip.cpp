// A tour exported by vantora-export with each viewer and read back by vantora-import:
// the same scenes, nodes, views and panoramas.

#include "../export/exportfixture.h"
#include "model/nodetype.h"
#include "model/tour.h"
#include "panoramafixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const double Tolerance = 50; // millidegrees

using ExportFixture::Run;

// Exports and imports of whole tours, given ten minutes each.
Run runProgram(const QString &program, const QStringList &arguments)
{
    // The limit is in milliseconds and covers one run, so a test that starts three programs can
    // take up to thirty minutes before it gives up.
    return ExportFixture::runProgram(program, arguments, 600000);
}

// Types are looked up by name, so the project below does not depend on the numbers behind them.
int type(const char *name)
{
    return ExportFixture::nodeTypeNamed(name);
}

// Latitude comes before longitude, both in thousandths of a degree: -5000, 30000 is 5 degrees down
// and 30 degrees to the right.
Node node(const char *typeName, int lat, int lon, const QString &title, const QString &description = QString(),
          const QString &url = QString())
{
    Node n = ExportFixture::node(type(typeName), lat, lon, title);
    n.setDescription(description);
    n.setUrl(url);
    return n;
}

// Stores the id of the destination and not the scene itself, so the scene passed must already have
// the id it will be saved with. The arrival view is in the same units as the position.
Node link(const char *typeName, int lat, int lon, const QString &title, const Scene &to, int arrivalLat, int arrivalLon)
{
    Node n = node(typeName, lat, lon, title);
    n.setDestId(to.id());
    n.setArrivalLat(arrivalLat);
    n.setArrivalLon(arrivalLon);
    return n;
}

// Three scenes whose names do not sort in tour order, one with a tile pattern's letters
// in its name; every kind of node, a typed "<br/>", arrival views and a first view.
bool writeProject(const QString &folder, const QVector<QImage> &panoramas, QString &project)
{
    // The settings are values the tests can recognise when they come back, such as a negative
    // rotation speed, whose sign must survive too.
    Tour tour;
    tour.setTitle(QStringLiteral("Round Trip"));
    tour.setAuthor(QStringLiteral("Tess Ter"));
    tour.setCompass(true);
    tour.setSceneFade(1500);
    tour.setAutoRotate(3000);
    tour.setAutoRotateSpeed(-7);
    // Sorted by name these would be Hall, Kitchen, Room%s, so an exporter or importer that sorts
    // its scenes swaps the first two and is noticed.
    const QStringList names{QStringLiteral("Kitchen"), QStringLiteral("Hall"), QStringLiteral("Room%s")};
    for (int i = 0; i < 3; ++i) {
        const QString image = folder + QStringLiteral("/images/scene%1.png").arg(i);
        QDir().mkpath(folder + QStringLiteral("/images"));
        if (!panoramas.at(i).save(image))
            return false;
        Scene scene;
        scene.setSceneName(names.at(i));
        scene.setImagePath(image);
        tour.scenes().append(scene);
    }
    // The same 45 degrees as the north of the plan that pins this scene below; the two must stay
    // equal, because the test expects this value again in both viewers.
    tour.scene(0).setNorthOffsetLon(45000);
    // The references are taken after the last scene is appended, since appending may move the
    // scenes in memory and leave earlier references dangling.
    Scene &a = tour.scene(0), &b = tour.scene(1), &c = tour.scene(2);
    // Nodes of one scene must lie further apart than the tolerance, as they are found again by
    // position. The start marker makes the expected counts differ: three nodes come back here from
    // Marzipano, four from Pannellum.
    a.nodes() << link("wlink090", -5000, 30000, QStringLiteral("To the kitchen"), b, 10000, -45000)
              << link("bexit", 0, 170000, QStringLiteral("Out"), c, -20000, 120000)
              << node("winfo", 20000, -60000, QStringLiteral("Door <br/> sign"),
                      QStringLiteral("Old oak<br/>\nFrom 1900 &amp; <b>on</b> &lt;"))
              << node("start", 1000, 2000, QString());
    b.nodes() << node("binfo", -30000, 100000, QStringLiteral("Window"))
              << node("wmedia", 5000, -150000, QStringLiteral("Video"), QStringLiteral("A clip"),
                      QStringLiteral("https://example.org/clip.mp4"))
              << link("blink225", -10000, 45500, QStringLiteral("Back"), a, 0, 90000);
    // This scene has an exit without a destination beside links that have one, and a link one
    // degree from the seam at 180 degrees, where the sign of a longitude could flip.
    c.nodes() << node("wmusic", 45000, 10000, QStringLiteral("Song"), QStringLiteral("Second verse"),
                      QStringLiteral("music/song.mp3"))
              << node("bmedia", -45000, -10000, QStringLiteral("Film"), QString(), QStringLiteral("film.mp4"))
              << node("wexit", 10000, -100000, QStringLiteral("Leave"))
              << link("wlink315", 0, -179000, QStringLiteral("Kitchen"), b, 5000, -170000);
    // The second scene is the start, so a reader that falls back to the first scene is noticed.
    tour.setStartingScene(b.id(), -12345, 90000);
    // A floor plan holding the first and last scenes; another on the same drawing.
    QImage drawing(64, 48, QImage::Format_RGB32);
    drawing.fill(QColor(250, 240, 200));
    if (!drawing.save(folder + QStringLiteral("/images/plan.png")))
        return false;
    // The angle brackets in the name must come back as plain text. The pins name the scenes at
    // index 0 and 2, so the gap shows whether pins follow scenes or just positions in a list, and
    // (1, 0) lies on a corner of the drawing.
    FloorPlan ground;
    ground.setName(QStringLiteral("Ground <floor>"));
    ground.setImagePath(folder + QStringLiteral("/images/plan.png"));
    ground.setNorth(45000);
    ground.setPin(a.id(), QPointF(0.25, 0.75));
    ground.setPin(c.id(), QPointF(1, 0));
    FloorPlan upper;
    upper.setName(QStringLiteral("Upper"));
    upper.setImagePath(folder + QStringLiteral("/images/plan.png"));
    upper.setPin(b.id(), QPointF(0.5, 0.5));
    tour.plans() << ground << upper;
    // The path is handed back only once the images are saved; a false result before this point
    // leaves the caller's string as it was.
    project = folder + QStringLiteral("/original.vtp");
    return tour.save(project);
}

// What a viewer's configuration can say of a node: its category as it comes back,
// or -1 when the export leaves it out. Pannellum's scene hotspots carry no icon, so an
// exit comes back as a link; the start marker only Pannellum keeps.
int expectedCategory(const Node &node, bool marzipano)
{
    // With Marzipano an exit stays an exit and a start gives -1. With Pannellum the start keeps
    // its category and the exit turns into a link, so a caller has to skip negative results before
    // comparing.
    const int category = nodeTypeCategory(node.type());
    if (marzipano)
        return category == Start ? -1 : category;
    return category == Exit ? int(Link) : category;
}

// Whether the exact type (colour, arrow) travels: in Marzipano's icons and rotations
// for every node, in Pannellum's icons for media and music.
bool keepsType(const Node &node, bool marzipano)
{
    // For other nodes in Pannellum only the category can be compared: "wlink090" must come back as
    // a link, but its colour and arrow may differ.
    return marzipano || node.isMedia() || node.isMusic() || nodeTypeCategory(node.type()) == Start;
}

// Returns the first node within the tolerance in both angles, or null. The difference is taken
// without wrapping, so a node at 179.99 degrees would not match one at -179.99; the project keeps
// its nodes clear of that seam. The pointer refers to a node of the scene and must not be used
// once its nodes change.
const Node *nodeAt(const Scene &scene, const Node &original)
{
    for (const Node &candidate : scene.nodes())
        if (std::abs(candidate.lat() - original.lat()) <= Tolerance
            && std::abs(candidate.lon() - original.lon()) <= Tolerance)
            return &candidate;
    return nullptr;
}

// Turns an id into a position that can be compared between two tours. An id the tour does not hold
// gives -1, so a link without a destination matches one that comes back without a destination.
int sceneIndex(const Tour &tour, const QString &id)
{
    for (int i = 0; i < tour.sceneCount(); ++i)
        if (tour.scenes().at(i).id() == id)
            return i;
    return -1;
}

} // namespace

// Qt Test runs initTestCase first and skips the tests if it fails, so they can rely on the project
// and panoramas being there. The tests share one temporary folder and keep apart by using
// different file names for each test and viewer; a new test needs names of its own.
class TestWebImportRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void exportedAgainTheSame_data();
    void exportedAgainTheSame();
    void logoComesBack_data();
    void logoComesBack();

private:
    // Removed with everything in it when the test object is destroyed, so output has to be
    // inspected before then.
    QTemporaryDir dir;
    // Kept in scene order, so that index i is the picture scene i was exported from.
    QVector<QImage> panoramas;
    QString project;
};

void TestWebImportRoundTrip::initTestCase()
{
    QVERIFY(dir.isValid());
    // Each scene gets a different seed, 1 to 3. Twice as wide as high, the pictures cover the full
    // sphere.
    for (int seed = 0; seed < 3; ++seed)
        panoramas << PanoramaFixture::photoLike(1024, 512, seed + 1);
    QVERIFY(writeProject(dir.path(), panoramas, project));
}

void TestWebImportRoundTrip::roundTrip_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("marzipano") << true;
    QTest::newRow("pannellum") << false;
}

void TestWebImportRoundTrip::roundTrip()
{
    QFETCH(bool, marzipano);
    // The two rows write to separate folders, so neither can read what the other left behind.
    const QString site = dir.filePath(marzipano ? "site-m" : "site-p");
    const Run exported =
        runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), {marzipano ? "--marzipano" : "--pannellum", project, site});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    const QString imported = dir.filePath(marzipano ? "back-m.vtp" : "back-p.vtp");
    // The Marzipano tour through its page, the Pannellum one through its folder.
    const QString tourPath = marzipano ? site + QStringLiteral("/mtour.html") : site;
    const Run run = runProgram(QStringLiteral(VANTORA_IMPORT_PROGRAM), {tourPath, imported});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The count is read from the error output, where the importer reports even when it succeeds
    // with exit code 0.
    QVERIFY2(run.err.contains("vantora-import: imported 3 scene(s)"), qPrintable(run.err));

    Tour original;
    // The original is read from its file instead of being kept from the time it was built, so both
    // sides of the comparison have passed through saving and loading.
    QVERIFY(original.load(project));
    Tour back;
    QVERIFY(back.load(imported));

    QCOMPARE(back.title(), original.title());
    QCOMPARE(back.author(), original.author());
    QCOMPARE(back.sceneCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(back.scene(i).sceneName(), original.scene(i).sceneName());
    // Index 1 is Hall, the scene set as the start when the project was written.
    QCOMPARE(sceneIndex(back, back.startingScene()), 1);
    // The idle rotation comes back from both viewers.
    QCOMPARE(back.autoRotateSpeed(), -7);
    QCOMPARE(back.autoRotate(), 3000);
    QCOMPARE(back.sceneFade(), 1500);
    // The compass is checked for Pannellum alone; nothing is asked of it for Marzipano.
    if (!marzipano) {
        QCOMPARE(back.compass(), true);
        QCOMPARE(back.sceneFade(), 1500);
        QCOMPARE(back.autoRotate(), 3000);
        QCOMPARE(back.scene(0).northOffsetLon(), 45000);
    }
    // The plans with their pins, on the scenes they held, their images copied beside
    // the panoramas; the first scene's north comes back from its pin in both viewers.
    QCOMPARE(back.plans().size(), 2);
    for (int p = 0; p < 2; ++p) {
        const FloorPlan &was = original.plans().at(p);
        const FloorPlan &is = back.plans().at(p);
        QCOMPARE(is.name(), was.name());
        QCOMPARE(is.north(), was.north());
        QCOMPARE(is.pins().size(), was.pins().size());
        for (int j = 0; j < was.pins().size(); ++j) {
            // The pins are compared in order, each by the index of its scene, as the two tours may
            // use different ids.
            QCOMPARE(sceneIndex(back, is.pins().at(j).sceneId), sceneIndex(original, was.pins().at(j).sceneId));
            // No tolerance is needed: 0, 0.25, 0.5, 0.75 and 1 are exact in binary and short as
            // decimal text.
            QCOMPARE(is.pins().at(j).position, was.pins().at(j).position);
        }
        // Both plans use one drawing, and both must lead to a file with the same bytes as the
        // original, so it may not be encoded anew.
        QCOMPARE(ExportFixture::readFile(is.imagePath()), ExportFixture::readFile(was.imagePath()));
        QVERIFY(is.imagePath().startsWith(QFileInfo(imported).absolutePath() + (marzipano ? "/back-m-panoramas/" : "/back-p-panoramas/")));
    }
    QCOMPARE(back.scene(0).northOffsetLon(), 45000);
    QVERIFY(std::abs(back.startingSceneLat() - original.startingSceneLat()) <= Tolerance);
    QVERIFY(std::abs(back.startingSceneLon() - original.startingSceneLon()) <= Tolerance);

    for (int i = 0; i < 3; ++i) {
        const Scene &before = original.scene(i);
        const Scene &after = back.scene(i);
        // Counts the nodes that should come back. The lookups below find missing nodes, and
        // comparing this count afterwards finds added ones.
        int expectedNodes = 0;
        for (const Node &node : before.nodes()) {
            const int category = expectedCategory(node, marzipano);
            if (category < 0)
                continue;
            ++expectedNodes;
            const Node *found = nodeAt(after, node);
            // Stops here with the node's title and scene when it is not found, before the pointer
            // is used below.
            QVERIFY2(found, qPrintable(QStringLiteral("%1 in %2").arg(node.title(), before.sceneName())));
            QCOMPARE(nodeTypeCategory(found->type()), category);
            if (keepsType(node, marzipano))
                QCOMPARE(found->type(), node.type());
            QCOMPARE(found->title(), node.title());
            // The description is compared for info, media and music nodes alone; for a link or
            // exit nothing is required of it.
            if (node.isInfo() || node.isMedia() || node.isMusic())
                QCOMPARE(found->description(), node.description());
            QCOMPARE(found->url(), node.url());
            if (node.isLink()) {
                // Arrival views are checked for links by the original's kind, so the wrapped
                // longitudes -170000 and -179000 of the project are covered too.
                QCOMPARE(sceneIndex(back, found->destId()), sceneIndex(original, node.destId()));
                QVERIFY(std::abs(found->arrivalLat() - node.arrivalLat()) <= Tolerance);
                QVERIFY(std::abs(found->arrivalLon() - node.arrivalLon()) <= Tolerance);
            }
        }
        QCOMPARE(after.nodeCount(), expectedNodes);

        QImage rebuilt(after.imagePath());
        QVERIFY2(!rebuilt.isNull(), qPrintable(after.imagePath()));
        // Rebuilt at the size the export was made from, so that round trips keep it.
        QCOMPARE(rebuilt.size(), panoramas.at(i).size());
        QVERIFY(QFileInfo(after.imagePath()).absolutePath()
                == QFileInfo(imported).absolutePath() + (marzipano ? "/back-m-panoramas" : "/back-p-panoramas"));
        // The sizes were compared above, so the two pictures match pixel for pixel. The limit
        // leaves room for what lossy tiles and resampling change.
        const int difference = PanoramaFixture::largestDifference(panoramas.at(i), rebuilt);
        QVERIFY2(difference <= 24, qPrintable(QString::number(difference)));
        // Printed for information only; the PSNR decides nothing, so a slow loss of quality shows
        // in the log before the limit above fails.
        qInfo("%s scene %d: rebuilt %dx%d, PSNR %.2f dB against the original, largest difference %d",
              marzipano ? "marzipano" : "pannellum", i, rebuilt.width(), rebuilt.height(),
              PanoramaFixture::psnr(panoramas.at(i), rebuilt), difference);
    }
}

void TestWebImportRoundTrip::exportedAgainTheSame_data()
{
    // Takes the same two rows, so a viewer added there is tested here as well.
    roundTrip_data();
}

// Export, import, export again: the same configuration (scene order, face sizes,
// texts, views) and the same panorama sizes.
void TestWebImportRoundTrip::exportedAgainTheSame()
{
    QFETCH(bool, marzipano);
    const QString option = marzipano ? QStringLiteral("--marzipano") : QStringLiteral("--pannellum");
    const QString configuration = marzipano ? QStringLiteral("/mtour.js") : QStringLiteral("/ptour.js");
    const QString first = dir.filePath(marzipano ? "again-m1" : "again-p1");
    const QString second = dir.filePath(marzipano ? "again-m2" : "again-p2");
    const QString imported = dir.filePath(marzipano ? "again-m.vtp" : "again-p.vtp");
    Run run = runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), {option, project, first});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The importer is given the configuration script itself here, while the first test gives it a
    // page or a folder, so the three ways to name a tour are covered.
    run = runProgram(QStringLiteral(VANTORA_IMPORT_PROGRAM), {first + configuration, imported});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), {option, imported, second});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    const QByteArray before = ExportFixture::readFile(first + configuration);
    const QByteArray after = ExportFixture::readFile(second + configuration);
    // Two empty files would compare equal, so an export that wrote no configuration has to be
    // caught first.
    QVERIFY(!before.isEmpty());
    QCOMPARE(QString::fromUtf8(after), QString::fromUtf8(before));
    // The scenes in tour order, not sorted.
    const auto place = [&before, marzipano](const char *id) {
        return before.indexOf(marzipano ? "\"id\": \"" + QByteArray(id) + "\"" : "\"" + QByteArray(id) + "\": {");
    };
    // A scene that is not found gives -1. Only the first needs its own check: if Hall were
    // missing, the next line would ask whether Kitchen's place is below -1 and fail.
    QVERIFY(place("Kitchen") >= 0);
    QVERIFY(place("Kitchen") < place("Hall"));
    QVERIFY(place("Hall") < place("Room%s"));
    Tour back;
    QVERIFY(back.load(imported));
    // Checks the panoramas of the import in between, as the configurations could agree while the
    // pictures had changed size.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QImage(back.scene(i).imagePath()).size(), panoramas.at(i).size());
}

void TestWebImportRoundTrip::logoComesBack_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("marzipano") << true;
    QTest::newRow("pannellum") << false;
}

// The logo of one of our exports comes back as the tour's logo, its picture copied
// beside the panoramas.
void TestWebImportRoundTrip::logoComesBack()
{
    QFETCH(bool, marzipano);
    // The picture, logo, project, site and imported tour of a row share this folder, so the
    // imported logo must get a name or folder of its own.
    const QString folder = dir.filePath(marzipano ? "logo-m" : "logo-p");
    QVERIFY(QDir().mkpath(folder));
    const QString image = folder + QStringLiteral("/plain.png");
    QVERIFY(PanoramaFixture::photoLike(512, 256, 7).save(image));
    const QString logoFile = folder + QStringLiteral("/brand.svg");
    // A small vector file whose bytes can be compared directly, with no allowance for a picture
    // being encoded again.
    const QByteArray svg("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                         "<rect width='10' height='10' fill='#e61414'/></svg>");
    QVERIFY(ExportFixture::writeFile(logoFile, svg));
    Tour tour;
    tour.setTitle(QStringLiteral("Logo"));
    Scene scene;
    scene.setSceneName(QStringLiteral("Plain"));
    scene.setImagePath(image);
    tour.scenes().append(scene);
    // The start refers to the scene by id, which the appended copy shares with this one.
    tour.setStartingScene(scene.id(), 0, 0);
    tour.setLogo(logoFile, 24);
    const QString logoProject = folder + QStringLiteral("/logo.vtp");
    QVERIFY(tour.save(logoProject));

    const QString site = folder + QStringLiteral("/site");
    const Run exported = runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM),
                                    {marzipano ? "--marzipano" : "--pannellum", logoProject, site});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    // The export gives the logo a fixed name but keeps the ending, so brand.svg becomes
    // vtlogo.svg.
    QVERIFY(QFile::exists(site + QStringLiteral("/vtlogo.svg")));
    const QString imported = folder + QStringLiteral("/back.vtp");
    const Run run = runProgram(QStringLiteral(VANTORA_IMPORT_PROGRAM), {site, imported});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    Tour back;
    QVERIFY(back.load(imported));
    QCOMPARE(back.logoSize(), 24);
    QVERIFY(!back.logoPath().isEmpty());
    // Equal bytes alone would not prove a copy: a path back to the source file would pass that
    // check as well.
    QVERIFY(back.logoPath() != logoFile);
    QCOMPARE(ExportFixture::readFile(back.logoPath()), svg);
    // The importer must also tell the user about panoramas that carry the logo already, and does
    // so in the error output of a successful run.
    QVERIFY2(run.err.contains("already show the tour's logo"), qPrintable(run.err));
}

// Runs without a window system, which is enough for QImage. The moc file is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWebImportRoundTrip)
#include "tst_webimportroundtrip.moc"
