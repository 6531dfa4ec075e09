/*
 * Exercises Tour: its defaults, when it counts as modified, how it finds and removes scenes, and
 * what reset restores. Many tests follow one path: bring the tour to an unmodified state, by
 * saving it or by clearing the marks, make one call, then ask isModified. Unlike a scene, a tour
 * compares before it marks itself, so the two callWith helpers provide one call that must leave it
 * unmarked and one that must mark it. A tour also counts as modified while a scene or node in it
 * is marked, so those marks have to be cleared before a check can tell what the tour did.
 */
#include "model/tour.h"

#include <QtTest>

namespace {

// Loops run from Title to Debug, so the values must stay consecutive with these two at the ends. A
// new entry needs a case in both helpers and a row in the data table. The starting scene has three
// entries for its one setter, so that the id, the latitude and the longitude are each tested as
// the sole difference.
enum Setter {
    Title,
    Author,
    StartingScene,
    StartingLat,
    StartingLon,
    AutoRotate,
    AutoRotateSpeed,
    SceneFade,
    Compass,
    AutoLoad,
    Debug
};

// The tour marks itself only on a real change: same value, no mark.
void callWithCurrentValue(Tour &tour, int setter)
{
    switch (setter) {
    case Title:
        tour.setTitle(tour.title());
        break;
    case Author:
        tour.setAuthor(tour.author());
        break;
    case StartingScene:
    case StartingLat:
    case StartingLon:
        tour.setStartingScene(tour.startingScene(), tour.startingSceneLat(), tour.startingSceneLon());
        break;
    case AutoRotate:
        tour.setAutoRotate(tour.autoRotate());
        break;
    case AutoRotateSpeed:
        tour.setAutoRotateSpeed(tour.autoRotateSpeed());
        break;
    case SceneFade:
        tour.setSceneFade(tour.sceneFade());
        break;
    case Compass:
        tour.setCompass(tour.compass());
        break;
    case AutoLoad:
        tour.setAutoLoad(tour.autoLoad());
        break;
    case Debug:
        tour.setDebug(tour.debug());
        break;
    }
}

void callWithNewValue(Tour &tour, int setter)
{
    // Read up front so that a case can alter one of the three starting values and pass the other
    // two back unchanged.
    const QString scene = tour.startingScene();
    const int lat = tour.startingSceneLat();
    const int lon = tour.startingSceneLon();
    switch (setter) {
    case Title:
        // New values are built from the current ones, so repeated calls keep changing something:
        // an empty title becomes "x", then "xx". A fixed value would be no change the second time.
        tour.setTitle(tour.title() + QLatin1Char('x'));
        break;
    case Author:
        tour.setAuthor(tour.author() + QLatin1Char('x'));
        break;
    case StartingScene:
        tour.setStartingScene(scene + QLatin1Char('x'), lat, lon);
        break;
    case StartingLat:
        tour.setStartingScene(scene, lat + 1, lon);
        break;
    case StartingLon:
        tour.setStartingScene(scene, lat, lon + 1);
        break;
    case AutoRotate:
        tour.setAutoRotate(tour.autoRotate() + 1);
        break;
    case AutoRotateSpeed:
        // Starting from the default 0 this gives -1, then -2, so the test relies on negative
        // speeds being stored as they are.
        tour.setAutoRotateSpeed(tour.autoRotateSpeed() - 1);
        break;
    case SceneFade:
        tour.setSceneFade(tour.sceneFade() + 1);
        break;
    case Compass:
        // A second call brings the flag back to its default. That still counts as a change,
        // because the comparison is with the current value and not with the default.
        tour.setCompass(!tour.compass());
        break;
    case AutoLoad:
        tour.setAutoLoad(!tour.autoLoad());
        break;
    case Debug:
        tour.setDebug(!tour.debug());
        break;
    }
}

// Replaces the generated id with a fixed one, so the tests can look the scene up by a literal.
Scene sceneWithId(const QString &id, const QString &name)
{
    Scene scene;
    scene.setId(id);
    scene.setSceneName(name);
    return scene;
}

} // namespace

class TestTour : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test. From then on QStandardPaths points to test
    // locations, which keeps the user's own settings and data out of reach.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void defaults();
    void settersCompareBeforeMarking_data();
    void settersCompareBeforeMarking();
    void textComparisonIsCaseSensitive();
    void overwriteLibraryFilesIsNotAnEdit();
    void scenesAndNodesMarkTheTour();
    void setModifiedReachesScenesAndNodes();
    void sceneLookups();
    void removeScene();
    void resetRestoresEveryDefault();
};

// The default values are pinned here as literals. resetRestoresEveryDefault compares with a fresh
// tour instead, so a changed default has to be updated in this test.
void TestTour::defaults()
{
    const Tour tour;
    QVERIFY(tour.title().isEmpty());
    QVERIFY(tour.author().isEmpty());
    QVERIFY(tour.startingScene().isEmpty());
    QCOMPARE(tour.startingSceneLat(), 0);
    QCOMPARE(tour.startingSceneLon(), 0);
    QCOMPARE(tour.autoRotate(), 5000);
    QCOMPARE(tour.autoRotateSpeed(), 0);
    QCOMPARE(tour.sceneFade(), 2000);
    QCOMPARE(tour.compass(), false);
    QCOMPARE(tour.autoLoad(), true);
    QCOMPARE(tour.debug(), false);
    QCOMPARE(tour.overwriteLibraryFiles(), false);
    QCOMPARE(tour.sceneCount(), 0);
    QVERIFY(!tour.isModified());
}

void TestTour::settersCompareBeforeMarking_data()
{
    QTest::addColumn<int>("setter");
    QTest::newRow("title") << int(Title);
    QTest::newRow("author") << int(Author);
    QTest::newRow("startingScene id") << int(StartingScene);
    QTest::newRow("startingScene lat") << int(StartingLat);
    QTest::newRow("startingScene lon") << int(StartingLon);
    QTest::newRow("autoRotate") << int(AutoRotate);
    QTest::newRow("autoRotateSpeed") << int(AutoRotateSpeed);
    QTest::newRow("sceneFade") << int(SceneFade);
    QTest::newRow("compass") << int(Compass);
    QTest::newRow("autoLoad") << int(AutoLoad);
    QTest::newRow("debug") << int(Debug);
}

void TestTour::settersCompareBeforeMarking()
{
    QFETCH(int, setter);
    // Start from saved values that are not the defaults, so "same value" is a real
    // comparison and not a coincidence with the initial state.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Tour tour;
    // Moves the eleven settings off their defaults: the title becomes "x", autoRotate 5001,
    // compass true. The counter is an int because a plain enum has no ++ and the helpers take an
    // int.
    for (int each = Title; each <= Debug; ++each)
        callWithNewValue(tour, each);
    QVERIFY(tour.save(dir.filePath(QStringLiteral("t.vtp"))));
    // Saving has to clear the mark, or the check after callWithCurrentValue would fail for the
    // wrong reason.
    QVERIFY(!tour.isModified());

    callWithCurrentValue(tour, setter);
    QVERIFY(!tour.isModified());
    callWithNewValue(tour, setter);
    QVERIFY(tour.isModified());
}

void TestTour::textComparisonIsCaseSensitive()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Tour tour;
    tour.setTitle(QStringLiteral("house"));
    QVERIFY(tour.save(dir.filePath(QStringLiteral("t.vtp"))));
    tour.setTitle(QStringLiteral("House"));
    // A comparison that ignored case would take "House" for the saved "house" and drop the edit,
    // so the stored text is checked as well as the mark.
    QCOMPARE(tour.title(), QStringLiteral("House"));
    QVERIFY(tour.isModified());
}

// This flag is stored without marking the tour, which is why it has no entry in Setter and no row
// in the comparison test.
void TestTour::overwriteLibraryFilesIsNotAnEdit()
{
    Tour tour;
    tour.setOverwriteLibraryFiles(true);
    QVERIFY(tour.overwriteLibraryFiles());
    QVERIFY(!tour.isModified());
}

void TestTour::setModifiedReachesScenesAndNodes()
{
    Tour tour;
    Scene scene;
    scene.setSceneName(QStringLiteral("Hall"));
    scene.nodes() << Node();
    // The list stores a copy, so the checks below go through tour.scene(0) and not through the
    // local scene.
    tour.scenes() << scene;
    tour.setTitle(QStringLiteral("Mill"));
    QVERIFY(tour.isModified());

    // Clearing goes down through the scenes to their nodes, and the data stays. A mark left
    // further down would make the tour report itself modified again.
    tour.setModified(false);
    QVERIFY(!tour.isModified());
    QVERIFY(!tour.scene(0).isModified());
    QVERIFY(!tour.scene(0).node(0).isModified());
    QCOMPARE(tour.title(), QStringLiteral("Mill"));
    QCOMPARE(tour.scene(0).sceneName(), QStringLiteral("Hall"));

    tour.setModified(true);
    QVERIFY(tour.isModified());
    QVERIFY2(!tour.scene(0).isModified(), "only the tour itself is marked");
}

void TestTour::scenesAndNodesMarkTheTour()
{
    Tour tour;
    Scene scene;
    tour.scenes() << scene;
    QVERIFY2(!tour.isModified(), "a scene nobody has set up is not a change yet");

    // Setting the same name is enough here, because a scene marks itself on the call, without
    // comparing.
    tour.scene(0).setSceneName(tour.scene(0).sceneName());
    QVERIFY(tour.isModified());
    // Clearing the scene alone makes the tour unmodified again, so the tour had only been passing
    // on the scene's mark.
    tour.scene(0).clearModified();
    QVERIFY(!tour.isModified());

    tour.scene(0).nodes() << Node();
    QVERIFY2(tour.isModified(), "adding a node is a change");
}

void TestTour::sceneLookups()
{
    Tour tour;
    tour.scenes() << sceneWithId(QStringLiteral("aaaaaaaaaa"), QStringLiteral("Hall"))
                  << sceneWithId(QStringLiteral("bbbbbbbbbb"), QStringLiteral("Kitchen"));

    QCOMPARE(tour.scene(1).sceneName(), QStringLiteral("Kitchen"));
    QCOMPARE(tour.sceneById(QStringLiteral("aaaaaaaaaa")).sceneName(), QStringLiteral("Hall"));

    // The lookups return references, so their addresses can be collected and checked in one loop.
    // The four misses are an index below 0, the first index past the end, an empty id and an id in
    // the wrong case.
    for (Scene *missing : {&tour.scene(-1), &tour.scene(tour.sceneCount()), &tour.sceneById(QString()),
                           &tour.sceneById(QStringLiteral("AAAAAAAAAA"))}) {
        QVERIFY(!missing->isValid());
        QVERIFY(missing->id().isEmpty());
        QCOMPARE(missing->northOffsetLon(), 0);
        QCOMPARE(missing->nodeCount(), 0);
    }

    // Edits through a missing scene go nowhere and leave the tour unmarked.
    tour.scene(0).clearModified();
    // sceneWithId calls setSceneName, which marks a scene. Both marks must be gone before the last
    // check can show that the ghost edits left no trace.
    tour.scene(1).clearModified();
    tour.sceneById(QStringLiteral("nonexistent")).setSceneName(QStringLiteral("ghost"));
    tour.sceneById(QStringLiteral("nonexistent")).setNorthOffsetLon(5);
    QVERIFY(tour.sceneById(QStringLiteral("nonexistent")).sceneName().isEmpty());
    QVERIFY(!tour.isModified());
}

void TestTour::removeScene()
{
    Tour tour;
    tour.scenes() << sceneWithId(QStringLiteral("aaaaaaaaaa"), QStringLiteral("Hall"))
                  << sceneWithId(QStringLiteral("dddddddddd"), QStringLiteral("dup 1"))
                  << sceneWithId(QStringLiteral("dddddddddd"), QStringLiteral("dup 2"));
    Node link;
    link.setDestId(QStringLiteral("aaaaaaaaaa"));
    tour.scene(1).nodes() << link;

    // Iterates by reference so that the stored scenes are cleared and not copies. This clears the
    // node added above too.
    for (Scene &scene : tour.scenes())
        scene.clearModified();
    QVERIFY(!tour.isModified());
    QVERIFY(!tour.removeScene(QStringLiteral("zzzzzzzzzz")));
    QVERIFY(!tour.removeScene(QString()));
    QCOMPARE(tour.sceneCount(), 3);
    QVERIFY(!tour.isModified());

    QVERIFY(tour.removeScene(QStringLiteral("dddddddddd")));
    QCOMPARE(tour.sceneCount(), 2);
    // The scenes were all cleared and the remaining two were not touched, so this mark has to be
    // the tour's own.
    QVERIFY2(tour.isModified(), "a removed scene has to reach the next save");
    // The first match goes: "dup 1" leaves index 1 and "dup 2" moves up from 2.
    QCOMPARE(tour.scene(1).sceneName(), QStringLiteral("dup 2"));

    // Links into a removed scene are left for the user to fix.
    Node other;
    other.setDestId(QStringLiteral("aaaaaaaaaa"));
    tour.scene(1).nodes() << other;
    QVERIFY(tour.removeScene(QStringLiteral("aaaaaaaaaa")));
    // Removing "Hall" moves "dup 2" from index 1 to 0. Its node still names the removed id, so
    // code that follows links must cope with a destination that no longer exists.
    QCOMPARE(tour.scene(0).node(0).destId(), QStringLiteral("aaaaaaaaaa"));
}

void TestTour::resetRestoresEveryDefault()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("t.vtp"));

    Tour tour;
    tour.setTitle(QStringLiteral("t"));
    QVERIFY(tour.save(fileName));
    // The tour has been saved and is now edited again, so reset has to discard unsaved changes as
    // well as restore the defaults.
    for (int setter = Title; setter <= Debug; ++setter)
        callWithNewValue(tour, setter);
    // Changed separately, since the loop over Setter does not reach this flag.
    tour.setOverwriteLibraryFiles(true);
    tour.scenes() << Scene();

    tour.reset();
    const Tour fresh;
    QCOMPARE(tour.title(), fresh.title());
    QCOMPARE(tour.author(), fresh.author());
    QCOMPARE(tour.startingScene(), fresh.startingScene());
    QCOMPARE(tour.startingSceneLat(), fresh.startingSceneLat());
    QCOMPARE(tour.startingSceneLon(), fresh.startingSceneLon());
    QCOMPARE(tour.autoRotate(), fresh.autoRotate());
    QCOMPARE(tour.autoRotateSpeed(), fresh.autoRotateSpeed());
    QCOMPARE(tour.sceneFade(), fresh.sceneFade());
    QCOMPARE(tour.compass(), fresh.compass());
    QCOMPARE(tour.autoLoad(), fresh.autoLoad());
    QCOMPARE(tour.debug(), fresh.debug());
    QCOMPARE(tour.overwriteLibraryFiles(), false);
    QCOMPARE(tour.sceneCount(), 0);
    // Restoring the defaults must not count as an edit, although the values changed.
    QVERIFY(!tour.isModified());
}

// Creates a QCoreApplication, with no GUI. The moc file is included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTour)
#include "tst_tour.moc"
