/*
 * Checks that a Tour survives being saved to its INI project file and loaded again, and pins down
 * what that file looks like on disk. The saving tests build a Tour, save it, and then inspect the
 * file's raw text or load it into a second Tour for comparison. The loading tests write INI text
 * by hand and check what load() makes of missing, odd or unknown keys. Tests with a matching _data
 * function run once per row of its table, and every run gets a fresh temporary folder from init().
 */
#include "model/tour.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Result of readIni(): header lines in file order, and values still quoted and escaped as they
// stand in the file, so a test can compare the written text itself and not a decoded form of it.
struct IniText {
    QStringList sections;
    // One value per key: a key written twice shows only its last value here.
    QMap<QString, QString> values; // raw text after '='
};

// Reads a project file the way a person would: line by line.
IniText readIni(const QString &fileName)
{
    IniText ini;
    QFile file(fileName);
    // A file that cannot be opened gives an empty result, so the failure shows up in the caller's
    // comparisons. Text mode turns Windows line ends into plain ones before the split.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ini;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Splitting text that ends in a line end leaves an empty last element, which must not
        // become a key.
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            ini.sections << line;
            continue;
        }
        // The key ends at the first equals sign, so a value may contain more of them. Without any,
        // indexOf() gives -1, and left(-1) and mid(0) make the whole line both key and value,
        // which an exact comparison of the keys then exposes.
        const int equals = line.indexOf(QLatin1Char('='));
        ini.values.insert(line.left(equals), line.mid(equals + 1));
    }
    return ini;
}

// Fields not passed in, such as the destination, the arrival position and the URL, keep their
// defaults until the caller sets them.
Node makeNode(int type, int lat, int lon, const QString &title)
{
    Node node;
    node.setType(type);
    node.setLat(lat);
    node.setLon(lon);
    node.setTitle(title);
    return node;
}

// Three scenes with every field set away from its default, and texts that need the
// settings store's quoting.
Tour sampleTour(const QString &imageRoot)
{
    Tour tour;
    Scene hall;
    hall.setSceneName(QStringLiteral("Living Room"));
    hall.setImagePath(imageRoot + QStringLiteral("/images/hall.jpg"));
    // Negative here and close to 180000 in the garden, so that sign and size both have to survive
    // the file. The kitchen's offset is left as constructed.
    hall.setNorthOffsetLon(-33250);
    Scene kitchen;
    // The semicolon, quotes and equals sign can be taken for INI syntax, and the umlaut needs an
    // encoding, so a name written without care would come back changed.
    kitchen.setSceneName(QStringLiteral("Küche; \"new\" = 100%"));
    kitchen.setImagePath(imageRoot + QStringLiteral("/kitchen.tif"));
    Scene garden;
    garden.setSceneName(QStringLiteral("Garden"));
    garden.setImagePath(imageRoot + QStringLiteral("/garden.png"));
    garden.setNorthOffsetLon(179999);

    // The scenes are constructed before the nodes because a link stores the id of the scene it
    // leads to.
    Node link = makeNode(8, -12000, 91500, QStringLiteral("To the kitchen"));
    link.setDestId(kitchen.id());
    link.setArrivalLat(1500);
    link.setArrivalLon(-178000);
    // An unescaped line break would split this value over two lines of the file, and its second
    // half would be read as a key.
    link.setDescription(QStringLiteral("first line\nsecond line\twith tab, comma"));
    Node media = makeNode(23, 45000, -90000, QStringLiteral("Ωmega [video]"));
    media.setUrl(QStringLiteral("https://example.org/v.mp4?a=1&b=2#t"));
    Node info = makeNode(1, 0, 0, QStringLiteral("Info"));
    // The order decides the key names: link becomes scene_0_node_0, whose type 8 one test looks
    // up, and info becomes scene_0_node_2, which another test removes. The kitchen stays without
    // nodes to cover a count of 0.
    hall.nodes() << link << media << info;
    Node back = makeNode(17, 10, -10, QStringLiteral("Back"));
    back.setDestId(hall.id());
    garden.nodes() << back;

    // Likewise hall, kitchen and garden become scene_0, scene_1 and scene_2. Tests that drop
    // scenes from the end count on this order.
    tour.scenes() << hall << kitchen << garden;
    tour.setTitle(QStringLiteral("Villa \"Sole\"; 50% off = free"));
    tour.setAuthor(QStringLiteral("Zoë Ünal"));
    tour.setStartingScene(kitchen.id(), -4500, 123456);
    // These values differ from what load() uses for absent keys (5000, 0, 2000, false, true,
    // false), so a setting lost on the way cannot pass for one that was kept.
    tour.setAutoRotate(0);
    tour.setAutoRotateSpeed(-12);
    tour.setSceneFade(750);
    tour.setCompass(true);
    tour.setAutoLoad(false);
    tour.setDebug(true);
    return tour;
}

// A failed QCOMPARE records the failure and returns from this helper only. The caller goes on
// unless it asks QTest::currentTestFailed().
void compareNodes(const Node &a, const Node &b)
{
    QCOMPARE(a.id(), b.id());
    QCOMPARE(a.type(), b.type());
    QCOMPARE(a.lat(), b.lat());
    QCOMPARE(a.lon(), b.lon());
    QCOMPARE(a.arrivalLat(), b.arrivalLat());
    QCOMPARE(a.arrivalLon(), b.arrivalLon());
    QCOMPARE(a.title(), b.title());
    QCOMPARE(a.description(), b.description());
    QCOMPARE(a.destId(), b.destId());
    QCOMPARE(a.url(), b.url());
}

// Compares what sampleTour() fills in, down to the nodes. The logo is left out, and
// logoRoundTrip() checks it separately. As with compareNodes(), a failure here ends this function
// but not the test that called it.
void compareTours(const Tour &a, const Tour &b)
{
    QCOMPARE(a.title(), b.title());
    QCOMPARE(a.author(), b.author());
    QCOMPARE(a.startingScene(), b.startingScene());
    QCOMPARE(a.startingSceneLat(), b.startingSceneLat());
    QCOMPARE(a.startingSceneLon(), b.startingSceneLon());
    QCOMPARE(a.autoRotate(), b.autoRotate());
    QCOMPARE(a.autoRotateSpeed(), b.autoRotateSpeed());
    QCOMPARE(a.sceneFade(), b.sceneFade());
    QCOMPARE(a.compass(), b.compass());
    QCOMPARE(a.autoLoad(), b.autoLoad());
    QCOMPARE(a.debug(), b.debug());
    // Must come before the loop: a difference returns here, so at(i) is not asked for a scene that
    // b does not have. The node count guards the inner loop in the same way.
    QCOMPARE(a.sceneCount(), b.sceneCount());
    for (int i = 0; i < a.sceneCount(); ++i) {
        const Scene &sa = a.scenes().at(i);
        const Scene &sb = b.scenes().at(i);
        QCOMPARE(sa.id(), sb.id());
        QCOMPARE(sa.sceneName(), sb.sceneName());
        QCOMPARE(sa.imagePath(), sb.imagePath());
        QCOMPARE(sa.northOffsetLon(), sb.northOffsetLon());
        QCOMPARE(sa.nodeCount(), sb.nodeCount());
        for (int j = 0; j < sa.nodeCount(); ++j) {
            compareNodes(sa.nodes().at(j), sb.nodes().at(j));
            // Stops at the first differing node, so that one cause is not reported again for every
            // node after it.
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// Form of an id made by the program: 32 lowercase hex digits, as in a UUID without braces and
// hyphens. Tests use it where the id itself cannot be foreseen.
const QRegularExpression newIdPattern(QStringLiteral("^[0-9a-f]{32}$"));

} // namespace

// QtTest runs the private slots as tests, apart from the specially named ones: initTestCase() runs
// once at the start, init() before every test and every table row, and a slot ending in _data
// fills the table for the test of the same name. A new test has to be declared among these slots
// to be run.
class TestTourFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void roundTrip();
    void savedFileHoldsExactlyTheKeys();
    void imagePathsAreRelative_data();
    void imagePathsAreRelative();
    void fewerScenesLeaveNoStaleKeys();
    void unmodifiedSaveLeavesFileAlone();
    void rewrittenFileIsReadAfresh();
    void nodeTypesAreLimited_data();
    void nodeTypesAreLimited();
    void absentKeysTakeDefaults();
    void storedIds_data();
    void storedIds();
    void logoRoundTrip();
    void logoValuesAreChecked_data();
    void logoValuesAreChecked();
    void unknownKeysAreIgnored();

private:
    // Owns the folder of the current run. Replacing the object deletes the previous folder with
    // its contents, so no test may rely on files left by another.
    QScopedPointer<QTemporaryDir> dir;
};

void TestTourFile::initTestCase()
{
    // Points QStandardPaths at separate test locations, so a run does not mix with the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestTourFile::init()
{
    // A failure to create the folder is caught here, before a test would write to a wrong place.
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestTourFile::roundTrip()
{
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    Tour tour = sampleTour(dir->path());
    // save() has to clear the modified flag at every level. The flag is checked before as well,
    // since a tour that was never modified would make the later check meaningless.
    QVERIFY(tour.isModified());
    QVERIFY(tour.save(fileName));
    QVERIFY(!tour.isModified());
    for (const Scene &scene : tour.scenes())
        for (const Node &node : scene.nodes())
            QVERIFY(!node.isModified());
    // The staging file used while writing is gone.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("tour.vtp")});

    Tour loaded;
    // Set to true first, so that the last check can tell a reset from a flag that was never
    // touched.
    loaded.setOverwriteLibraryFiles(true);
    QVERIFY(loaded.load(fileName));
    compareTours(loaded, tour);
    QVERIFY(!loaded.isModified());
    QVERIFY(!loaded.scene(0).node(0).isModified());
    QVERIFY2(!loaded.overwriteLibraryFiles(), "not a project setting: a load resets it");
}

void TestTourFile::savedFileHoldsExactlyTheKeys()
{
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    Tour tour = sampleTour(dir->path());
    // Drops the garden, which leaves the hall with three nodes and the kitchen with none.
    tour.scenes().removeLast();
    QVERIFY(tour.save(fileName));

    // Builds the full list of names: 12 for the tour, 2 times 5 for the scenes and 3 times 10 for
    // the nodes, 52 in all. Comparing sets reports missing keys as well as extra ones, so a new
    // key in the format has to be added here too. There are no logo keys because the sample has no
    // logo.
    QSet<QString> expected;
    for (const char *key : {"numScenes", "title", "author", "startingScene", "startingSceneLat", "startingSceneLon",
                            "autoRotate", "autoRotateSpeed", "sceneFade", "compass", "autoLoad", "debug"})
        expected << QLatin1String(key);
    const char *sceneFields[] = {"id", "imageFolder", "sceneName", "northOffsetLon", "numNodes"};
    const char *nodeFields[] = {"id",         "type",  "lat",         "lon",    "arrivalLat",
                                "arrivalLon", "title", "description", "destId", "url"};
    for (int i = 0; i < 2; ++i) {
        for (const char *field : sceneFields)
            expected << QStringLiteral("scene_%1_%2").arg(i).arg(QLatin1String(field));
    }
    for (int j = 0; j < 3; ++j) {
        for (const char *field : nodeFields)
            expected << QStringLiteral("scene_0_node_%1_%2").arg(j).arg(QLatin1String(field));
    }

    const IniText ini = readIni(fileName);
    QCOMPARE(ini.sections, QStringList{QStringLiteral("[General]")});
    const QStringList keys = ini.values.keys();
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()), expected);
    // The values are compared as text, which also fixes how they are spelled: booleans as true and
    // false, numbers without quotes.
    QCOMPARE(ini.values.value(QStringLiteral("numScenes")), QStringLiteral("2"));
    QCOMPARE(ini.values.value(QStringLiteral("scene_0_numNodes")), QStringLiteral("3"));
    QCOMPARE(ini.values.value(QStringLiteral("scene_0_node_0_type")), QStringLiteral("8"));
    QCOMPARE(ini.values.value(QStringLiteral("scene_0_northOffsetLon")), QStringLiteral("-33250"));
    QCOMPARE(ini.values.value(QStringLiteral("compass")), QStringLiteral("true"));
    QCOMPARE(ini.values.value(QStringLiteral("autoLoad")), QStringLiteral("false"));
    QCOMPARE(ini.values.value(QStringLiteral("scene_1_numNodes")), QStringLiteral("0"));
}

void TestTourFile::imagePathsAreRelative_data()
{
    QTest::addColumn<QString>("image"); // below the tree that is moved
    QTest::addColumn<QString>("stored"); // as written into the project file

    QTest::newRow("beside the project") << "project/pano.jpg"
                                        << "pano.jpg";
    QTest::newRow("in a subfolder") << "project/images/pano.jpg"
                                    << "images/pano.jpg";
    QTest::newRow("next to the project folder") << "photos/pano.jpg"
                                                << "../photos/pano.jpg";
    // Both sides are normalised: project/x/.././/pano.jpg is the same place as project/pano.jpg,
    // so just pano.jpg is stored.
    QTest::newRow("untidy path") << "project/x/.././/pano.jpg"
                                 << "pano.jpg";
}

// Saves a project inside a folder tree, moves the whole tree and loads it from there. The image
// must be found at its new place, which works only if the file stores a path relative to the
// project. The images themselves are never created, so neither save() nor load() may depend on
// their existence.
void TestTourFile::imagePathsAreRelative()
{
    QFETCH(QString, image);
    const QString tree = dir->filePath(QStringLiteral("tree"));
    QVERIFY(QDir().mkpath(tree + QStringLiteral("/project")));
    const QString fileName = tree + QStringLiteral("/project/tour.vtp");

    Tour tour;
    Scene scene;
    scene.setImagePath(tree + QLatin1Char('/') + image);
    tour.scenes() << scene;
    QVERIFY(tour.save(fileName));
    QTEST(readIni(fileName).values.value(QStringLiteral("scene_0_imageFolder")), "stored");

    const QString movedTree = dir->filePath(QStringLiteral("elsewhere/moved"));
    // rename() does not create the parent of its target, so that folder must exist first.
    QVERIFY(QDir().mkpath(dir->filePath(QStringLiteral("elsewhere"))));
    QVERIFY(QDir().rename(tree, movedTree));
    Tour moved;
    QVERIFY(moved.load(movedTree + QStringLiteral("/project/tour.vtp")));
    // For the row with ../photos/pano.jpg, the path leaves the project folder again and ends at
    // photos/pano.jpg below the moved tree.
    QCOMPARE(moved.scene(0).imagePath(), QDir::cleanPath(movedTree + QLatin1Char('/') + image));
}

void TestTourFile::fewerScenesLeaveNoStaleKeys()
{
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    Tour tour = sampleTour(dir->path());
    QVERIFY(tour.save(fileName));
    // Makes sure the keys were there to begin with, since otherwise their absence later would
    // prove nothing.
    QVERIFY(readIni(fileName).values.contains(QStringLiteral("scene_2_node_0_title")));

    // From the back: removing index 1 first would move the garden to index 1 and leave nothing at
    // index 2.
    QVERIFY(tour.removeScene(tour.scene(2).id()));
    QVERIFY(tour.removeScene(tour.scene(1).id()));
    tour.scene(0).nodes().removeLast();
    tour.scene(0).setSceneName(QStringLiteral("Only"));
    QVERIFY(tour.save(fileName)); // saved again where it was saved, as the editor does

    const IniText ini = readIni(fileName);
    QCOMPARE(ini.values.value(QStringLiteral("numScenes")), QStringLiteral("1"));
    // Keys of the removed scenes and of the hall's third node must be gone. Writing the new values
    // over the old file without clearing it would leave them behind.
    for (const QString &key : ini.values.keys()) {
        QVERIFY2(!key.startsWith(QLatin1String("scene_1_")) && !key.startsWith(QLatin1String("scene_2_"))
                     && !key.startsWith(QLatin1String("scene_0_node_2_")),
                 qPrintable(key));
    }
    Tour loaded;
    QVERIFY(loaded.load(fileName));
    compareTours(loaded, tour);
}

void TestTourFile::unmodifiedSaveLeavesFileAlone()
{
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    Tour tour = sampleTour(dir->path());
    QVERIFY(tour.save(fileName));
    QVERIFY(writeFile(fileName, "edited elsewhere"));
    // Still reports success, but must not write, because nothing has changed since the first save.
    // The foreign text shows whether the file was touched.
    QVERIFY(tour.save(fileName));
    QCOMPARE(fileBytes(fileName), QByteArray("edited elsewhere"));
}

void TestTourFile::rewrittenFileIsReadAfresh()
{
    // Same size and same time stamp: only the content tells the versions apart.
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    // The three titles are equally long, so the file size stays the same too. A reader that judges
    // by size and time whether its cached copy is still good would return the previous title.
    const QDateTime stamp(QDate(2020, 1, 1), QTime(12, 0));
    Tour tour;
    for (const QString &title : {QStringLiteral("Tour A"), QStringLiteral("Tour B"), QStringLiteral("Tour C")}) {
        tour.setTitle(title);
        QVERIFY(tour.save(fileName));
        QFile file(fileName);
        // setFileTime() needs an open file, and ReadWrite opens it without cutting off its
        // content.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
        file.close();

        Tour loaded;
        QVERIFY(loaded.load(fileName));
        QCOMPARE(loaded.title(), title);
    }
}

// Types outside the accepted range become 0 and are not moved to the nearest limit: 800 gives 0,
// not 23.
void TestTourFile::nodeTypesAreLimited_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("loaded");

    QTest::newRow("24, not offered") << QByteArray("scene_0_node_0_type=24\n") << 0;
    QTest::newRow("-3") << QByteArray("scene_0_node_0_type=-3\n") << 0;
    QTest::newRow("800") << QByteArray("scene_0_node_0_type=800\n") << 0;
    QTest::newRow("not a number") << QByteArray("scene_0_node_0_type=blue\n") << 0;
    QTest::newRow("absent") << QByteArray() << 0;
    QTest::newRow("23 is kept") << QByteArray("scene_0_node_0_type=23\n") << 23;
    QTest::newRow("1 is kept") << QByteArray("scene_0_node_0_type=1\n") << 1;
}

void TestTourFile::nodeTypesAreLimited()
{
    QFETCH(QByteArray, stored);
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    // The title key keeps the node described even in the row without a type. A node count with no
    // keys behind it would get the file refused.
    QVERIFY(writeFile(fileName, "[General]\nnumScenes=1\nscene_0_numNodes=1\nscene_0_node_0_title=x\n" + stored));
    Tour tour;
    QVERIFY(tour.load(fileName));
    QCOMPARE(tour.scene(0).nodeCount(), 1);
    QTEST(tour.scene(0).node(0).type(), "loaded");
}

void TestTourFile::absentKeysTakeDefaults()
{
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    // The node says no more than where it lies; everything else takes its default.
    QVERIFY(writeFile(fileName, "[General]\nnumScenes=1\nscene_0_numNodes=1\nscene_0_node_0_lat=0\n"));
    Tour tour;
    // Values from before the load must give way to the defaults and not linger where the file is
    // silent.
    tour.setTitle(QStringLiteral("left over"));
    tour.setAutoRotateSpeed(30);
    QVERIFY(tour.load(fileName));

    QVERIFY(tour.title().isEmpty());
    QVERIFY(tour.author().isEmpty());
    QVERIFY(tour.startingScene().isEmpty());
    QCOMPARE(tour.autoLoad(), true);
    QCOMPARE(tour.sceneFade(), 2000);
    QCOMPARE(tour.autoRotate(), 5000);
    // Tours saved before the speed existed keep standing still.
    QCOMPARE(tour.autoRotateSpeed(), 0);
    QCOMPARE(tour.compass(), false);
    QCOMPARE(tour.debug(), false);
    QCOMPARE(tour.sceneCount(), 1);
    Scene &scene = tour.scene(0);
    QVERIFY(newIdPattern.match(scene.id()).hasMatch());
    // Without a stored image path, the empty relative path resolves to the project folder itself.
    QCOMPARE(scene.imagePath(), QDir::cleanPath(dir->path()));
    QVERIFY(scene.sceneName().isEmpty());
    const Node &node = scene.node(0);
    QVERIFY(newIdPattern.match(node.id()).hasMatch());
    QCOMPARE(node.type(), 0);
    QVERIFY(node.destId().isEmpty());
    // Making up the missing ids does not count as a change by the user.
    QVERIFY(!tour.isModified());
}

// Ids of fewer than ten characters are replaced by new ones. Longer ones are kept, but a UUID
// loses its braces and hyphens, so 38 characters become 32.
void TestTourFile::storedIds_data()
{
    QTest::addColumn<QByteArray>("storedId"); // the scene's id, also the node's destination
    QTest::addColumn<QString>("loadedId"); // empty: a new id is made and the link is lost

    QTest::newRow("absent") << QByteArray() << QString();
    QTest::newRow("nine characters") << QByteArray("abcdefghi") << QString();
    QTest::newRow("ten characters") << QByteArray("abcdefghij") << QStringLiteral("abcdefghij");
    QTest::newRow("uuid notation") << QByteArray("{12345678-9abc-def0-1234-56789abcdef0}")
                                   << QStringLiteral("123456789abcdef0123456789abcdef0");
}

void TestTourFile::storedIds()
{
    QFETCH(QByteArray, storedId);
    QFETCH(QString, loadedId);
    QByteArray text = "[General]\nnumScenes=1\nscene_0_numNodes=1\nscene_0_node_0_title=Door\n";
    if (!storedId.isEmpty()) {
        // The same id goes into the scene, the node, its destination and the starting scene, so
        // one row shows how each of these places treats it.
        text += "scene_0_id=" + storedId + "\nscene_0_node_0_destId=" + storedId + "\nscene_0_node_0_id=" + storedId
            + "\nstartingScene=" + storedId + "\n";
    }
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    QVERIFY(writeFile(fileName, text));

    Tour tour;
    QVERIFY(tour.load(fileName));
    const Scene &scene = tour.scene(0);
    const Node &node = tour.scene(0).node(0);
    if (loadedId.isEmpty()) {
        QVERIFY(newIdPattern.match(scene.id()).hasMatch());
        QVERIFY(newIdPattern.match(node.id()).hasMatch());
        QVERIFY(node.destId().isEmpty());
    } else {
        QCOMPARE(scene.id(), loadedId);
        QCOMPARE(node.id(), loadedId);
        QCOMPARE(node.destId(), loadedId);
    }
    // The starting scene is taken as written, like any other text.
    QCOMPARE(tour.startingScene(), QString::fromLatin1(storedId));
}

// The logo: saved relative to the project file, only when there is one, and read
// back checked.
void TestTourFile::logoRoundTrip()
{
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    Tour tour = sampleTour(dir->path());
    // 42 differs from the default of 30, so a size that was not stored would be noticed.
    tour.setLogo(dir->filePath(QStringLiteral("art/logo.svg")), 42);
    QVERIFY(tour.save(fileName));
    const IniText ini = readIni(fileName);
    QCOMPARE(ini.values.value(QStringLiteral("logoImage")), QStringLiteral("art/logo.svg"));
    QCOMPARE(ini.values.value(QStringLiteral("logoSize")), QStringLiteral("42"));
    Tour loaded;
    QVERIFY(loaded.load(fileName));
    QCOMPARE(loaded.logoPath(), dir->filePath(QStringLiteral("art/logo.svg")));
    QCOMPARE(loaded.logoSize(), 42);
    QVERIFY(!loaded.isModified());
    compareTours(loaded, tour);

    // Without a logo nothing of it is written, so the file is as older versions wrote it.
    loaded.setLogo(QString(), 42);
    QVERIFY(loaded.isModified());
    QVERIFY(loaded.save(fileName));
    const IniText plain = readIni(fileName);
    QVERIFY(!plain.values.contains(QStringLiteral("logoImage")));
    QVERIFY(!plain.values.contains(QStringLiteral("logoSize")));
    Tour again;
    // The size 42 was set together with an empty path and therefore not written, so loading falls
    // back to the default.
    QVERIFY(again.load(fileName));
    QVERIFY(again.logoPath().isEmpty());
    QCOMPARE(again.logoSize(), Tour::DefaultLogoSize);
}

void TestTourFile::logoValuesAreChecked_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("absent") << QByteArray() << QString() << 30;
    QTest::newRow("size only") << QByteArray("logoSize=50\n") << QString() << 50;
    // Sizes are held between 1 and 90: 0 and -20 become 1, and 400 becomes 90. Text that is no
    // number gives the default 30.
    QTest::newRow("too small") << QByteArray("logoImage=l.png\nlogoSize=0\n") << "l.png" << 1;
    QTest::newRow("too large") << QByteArray("logoImage=l.png\nlogoSize=400\n") << "l.png" << 90;
    QTest::newRow("negative") << QByteArray("logoImage=l.png\nlogoSize=-20\n") << "l.png" << 1;
    QTest::newRow("not a number") << QByteArray("logoImage=l.png\nlogoSize=wide\n") << "l.png" << 30;
    // The doubled backslashes put the escape sequences into the file as text, for the settings
    // store to decode.
    QTest::newRow("typed value") << QByteArray("logoImage=l.png\nlogoSize=@Variant(\\0\\0\\0\\x7f)\n") << "l.png" << 30;
    QTest::newRow("up and out") << QByteArray("logoImage=../../l.png\n") << "../../l.png" << 30;
}

void TestTourFile::logoValuesAreChecked()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, path);
    QFETCH(int, size);
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    QVERIFY(writeFile(fileName, "[General]\nnumScenes=0\n" + keys));
    Tour tour;
    // A logo from before the load must not survive it, whether the load succeeds or fails.
    tour.setLogo(QStringLiteral("/left/over.png"), 12);
    // The typed value may either be refused with the whole file or fall back to the default size,
    // and both pass. In the other rows a failed load fails the test.
    if (!tour.load(fileName)) {
        // A value the settings store would turn into an object refuses the file.
        QVERIFY(keys.contains("@Variant"));
        QVERIFY(tour.logoPath().isEmpty());
        return;
    }
    // An empty path has to stay empty. Resolving it like the others would turn the project folder
    // into the logo.
    QCOMPARE(tour.logoPath(), path.isEmpty() ? QString() : QDir::cleanPath(QDir(dir->path()).absoluteFilePath(path)));
    QCOMPARE(tour.logoSize(), size);
    QVERIFY(!tour.isModified());
}

// A project written by a later version, with keys this one does not know, opens with
// everything it does know.
void TestTourFile::unknownKeysAreIgnored()
{
    const QString fileName = dir->filePath(QStringLiteral("tour.vtp"));
    // Unknown keys sit at tour, scene and node level, mixed with known ones, so skipping them must
    // not disturb the keys around them.
    QVERIFY(writeFile(fileName,
                      "[General]\nnumScenes=1\ntitle=Later\nfloorPlan_0_image=plan.png\n"
                      "scene_0_id=0123456789abcdef0123456789abcdef\nscene_0_sceneName=Hall\n"
                      "scene_0_logoImage=other.png\nscene_0_numNodes=1\nscene_0_node_0_type=8\n"
                      "scene_0_node_0_iconImage=icon.svg\n"));
    Tour tour;
    QVERIFY(tour.load(fileName));
    QCOMPARE(tour.title(), QStringLiteral("Later"));
    QCOMPARE(tour.sceneCount(), 1);
    QCOMPARE(tour.scene(0).sceneName(), QStringLiteral("Hall"));
    QCOMPARE(tour.scene(0).nodeCount(), 1);
    QCOMPARE(tour.scene(0).node(0).type(), 8);
}

// Needs no display, as it runs with a QCoreApplication. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTourFile)
#include "tst_tourfile.moc"
