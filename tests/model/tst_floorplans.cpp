// Floor plans in the tour: the document keeps a scene on one plan at most, every plan
// edit is undone whole (a deleted scene comes back onto its plan), and the project
// file keeps the plans, reads older and damaged files soundly and stays readable by
// a loader that knows nothing of plans.
#include "model/tourdocument.h"
#include "testfiles.h"
#include "ui/commands/listentrycommand.h"
#include "ui/commands/plancommands.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// A tour of two scenes and two plans with no pins yet, in a document marked unmodified, with an
// empty undo history. Each test builds its own, so no test depends on another having run.
struct Fixture
{
    // Declared before the history so that it is destroyed after it: the commands on the stack are
    // created with this document and go first.
    TourDocument document;
    QUndoStack history;
    QString hall, kitchen;
    QString ground, upper;

    Fixture()
    {
        Tour tour;
        Scene a;
        a.setSceneName(QStringLiteral("Hall"));
        Scene b;
        b.setSceneName(QStringLiteral("Kitchen"));
        // Taken from the local scenes. The copies appended below keep these ids, so tests can use
        // them to address the document.
        hall = a.id();
        kitchen = b.id();
        tour.scenes() << a << b;
        FloorPlan one;
        one.setName(QStringLiteral("Ground floor"));
        one.setImagePath(QStringLiteral("/plans/ground.png"));
        FloorPlan two;
        two.setName(QStringLiteral("Upper floor"));
        ground = one.id();
        upper = two.id();
        tour.plans() << one << two;
        document.replace(tour);
        // Clears the flag after filling the document, so a later isModified() reports the test's
        // own edit.
        document.setModified(false);
    }
};

} // namespace

class FloorPlansTest : public QObject
{
    Q_OBJECT
private slots:
    void sceneIsOnOnePlanAtMost();
    void positionsAreClamped();
    void pinCommandsUndo();
    void deletedSceneComesBackOntoItsPlan();
    void deletedPlanComesBackWithItsPins();
    void renameAndNorthUndo();
    void savedAndReadBack();
    void olderFileHasNoPlans();
    void unknownKeysAreIgnored();
    void damagedValues_data();
    void damagedValues();
};

void FloorPlansTest::sceneIsOnOnePlanAtMost()
{
    Fixture f;
    QSignalSpy pins(&f.document, &TourDocument::pinChanged);
    f.document.setPin(f.hall, ScenePin{f.ground, QPointF(0.25, 0.75)});
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    QCOMPARE(f.document.pinOf(f.hall), (ScenePin{f.ground, QPointF(0.25, 0.75)}));
    QVERIFY(f.document.isModified());
    f.document.setPin(f.hall, ScenePin{f.upper, QPointF(0.5, 0.5)});
    QCOMPARE(f.document.pinOf(f.hall).planId, f.upper);
    QCOMPARE(f.document.plan(f.ground).pins().size(), 0);
    QCOMPARE(f.document.plan(f.upper).pins().size(), 1);
    // One announcement for placing the pin and one for moving it to the other plan: the move is
    // not reported as a removal plus a placement.
    QCOMPARE(pins.count(), 2);
    // The same place again announces nothing; a plan or scene that is not there does nothing.
    f.document.setPin(f.hall, ScenePin{f.upper, QPointF(0.5, 0.5)});
    f.document.setPin(f.hall, ScenePin{QStringLiteral("nosuchplan0"), QPointF(0.5, 0.5)});
    f.document.setPin(QStringLiteral("nosuchscene"), ScenePin{f.upper, QPointF(0.5, 0.5)});
    QCOMPARE(pins.count(), 2);
    QCOMPARE(f.document.pinOf(f.hall).planId, f.upper);

    // A plan put in holding a scene another plan has loses that pin.
    FloorPlan third;
    // A plan by itself takes any scene id. The check against the tour and the other plans comes
    // when it is inserted into the document.
    third.setPin(f.hall, QPointF(0.1, 0.1));
    third.setPin(f.kitchen, QPointF(0.2, 0.2));
    third.setPin(QStringLiteral("goneSceneId0"), QPointF(0.3, 0.3));
    f.document.insertPlan(third);
    // Of the three pins one is left: the hall stays on the upper plan, the unknown scene is
    // dropped and the kitchen, pinned nowhere else, is kept.
    QCOMPARE(f.document.plan(third.id()).pins().size(), 1);
    QCOMPARE(f.document.pinOf(f.hall).planId, f.upper);
    QCOMPARE(f.document.pinOf(f.kitchen).planId, third.id());
}

void FloorPlansTest::positionsAreClamped()
{
    Fixture f;
    // Each coordinate is held to the range 0 to 1 separately, so -3 becomes 0 and 7 becomes 1.
    f.document.setPin(f.hall, ScenePin{f.ground, QPointF(-3, 7)});
    QCOMPARE(f.document.pinOf(f.hall).position, QPointF(0, 1));
    // Values that are not finite go to the middle of the plan. Infinity is not clamped to the edge
    // at 1.
    f.document.setPin(f.hall, ScenePin{f.ground, QPointF(qQNaN(), qInf())});
    QCOMPARE(f.document.pinOf(f.hall).position, QPointF(0.5, 0.5));
    // North wraps round at 360000 instead of being clamped: -90000 + 360000 = 270000, and below
    // 725000 - 2 * 360000 = 5000.
    f.document.setPlanNorth(f.ground, -90000);
    QCOMPARE(f.document.plan(f.ground).north(), 270000);
    f.document.setPlanNorth(f.ground, 725000);
    QCOMPARE(f.document.plan(f.ground).north(), 5000);
}

void FloorPlansTest::pinCommandsUndo()
{
    Fixture f;
    // push runs the command at once and the stack takes ownership of it, so the pin is already
    // placed when the next line starts.
    f.history.push(new PinCommand(f.document, f.hall, ScenePin{f.ground, QPointF(0.2, 0.3)}, "Place Pin"));
    f.history.push(new PinCommand(f.document, f.hall, ScenePin{f.ground, QPointF(0.6, 0.7)}, "Move Pin"));
    // A default ScenePin is on no plan, which makes the same command take the pin away.
    f.history.push(new PinCommand(f.document, f.hall, ScenePin(), "Remove Pin"));
    QVERIFY(!f.document.pinOf(f.hall).isPlaced());
    // Each undo takes back one step: first the removal, then the move, then the placement. The
    // commands concern the same scene but must not merge into one.
    f.history.undo();
    QCOMPARE(f.document.pinOf(f.hall), (ScenePin{f.ground, QPointF(0.6, 0.7)}));
    f.history.undo();
    QCOMPARE(f.document.pinOf(f.hall), (ScenePin{f.ground, QPointF(0.2, 0.3)}));
    f.history.undo();
    QVERIFY(!f.document.pinOf(f.hall).isPlaced());
    // The stack was never marked clean by hand, so its clean state is the empty start, reached
    // again after three undos.
    QVERIFY(f.history.isClean());
    f.history.redo();
    QCOMPARE(f.document.pinOf(f.hall), (ScenePin{f.ground, QPointF(0.2, 0.3)}));
}

void FloorPlansTest::deletedSceneComesBackOntoItsPlan()
{
    Fixture f;
    // Set directly on the document and not through the history, so the undo below can bring the
    // pin back only from what the delete command kept.
    f.document.setPin(f.hall, ScenePin{f.ground, QPointF(0.4, 0.6)});
    QSignalSpy pins(&f.document, &TourDocument::pinChanged);
    f.history.push(SceneListCommand::deleting(f.document, f.hall, f.hall, "Delete Scene"));
    QVERIFY(!f.document.pinOf(f.hall).isPlaced());
    QVERIFY(f.document.plan(f.ground).pins().isEmpty());
    // The spy was created after the pin was set, so this one signal is the loss of the pin through
    // the deletion.
    QCOMPARE(pins.count(), 1);
    f.history.undo();
    QCOMPARE(f.document.pinOf(f.hall), (ScenePin{f.ground, QPointF(0.4, 0.6)}));
    f.history.redo();
    QVERIFY(f.document.plan(f.ground).pins().isEmpty());
}

void FloorPlansTest::deletedPlanComesBackWithItsPins()
{
    Fixture f;
    f.document.setPin(f.hall, ScenePin{f.ground, QPointF(0.4, 0.6)});
    f.document.setPin(f.kitchen, ScenePin{f.ground, QPointF(0.1, 0.2)});
    // A copy with both pins, taken before the deletion. Comparing with it after the undo covers
    // the name, image and pins together.
    const FloorPlan before = f.document.plan(f.ground);
    QSignalSpy removed(&f.document, &TourDocument::planRemoved);
    f.history.push(PlanListCommand::deleting(f.document, f.ground, "Delete Floor Plan"));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(f.document.tour().plans().size(), 1);
    QVERIFY(!f.document.pinOf(f.kitchen).isPlaced());
    f.history.undo();
    // The plan returns to its old place in front of the upper floor and is not added at the end.
    QCOMPARE(f.document.planIndex(f.ground), 0);
    QCOMPARE(f.document.plan(f.ground), before);
    // An unknown id gives no command at all, so a caller that is not sure of the id has to check
    // for null before pushing.
    QVERIFY(PlanListCommand::deleting(f.document, QStringLiteral("nosuchplan0"), "x") == nullptr);

    FloorPlan added;
    added.setName(QStringLiteral("Cellar"));
    // Two plans are present after the undo above, so this makes three. Pushing also discards the
    // undone deletion, which can no longer be redone.
    f.history.push(PlanListCommand::adding(f.document, added, "Add Floor Plan"));
    QCOMPARE(f.document.tour().plans().size(), 3);
    f.history.undo();
    QCOMPARE(f.document.tour().plans().size(), 2);
    f.history.redo();
    // Redo brings back the plan under the same id, so commands that refer to it stay usable.
    QCOMPARE(f.document.plan(added.id()).name(), QStringLiteral("Cellar"));
}

void FloorPlansTest::renameAndNorthUndo()
{
    Fixture f;
    QSignalSpy changed(&f.document, &TourDocument::planChanged);
    const FloorPlan before = f.document.plan(f.ground);
    // Starts as a copy so that it keeps the id; the command receives the whole plan as it was and
    // as it shall be.
    FloorPlan after = before;
    after.setName(QStringLiteral("Erdgeschoss"));
    after.setNorth(45000);
    f.history.push(new ChangePlanCommand(f.document, before, after, "Rename"));
    QCOMPARE(f.document.plan(f.ground).name(), QStringLiteral("Erdgeschoss"));
    QCOMPARE(f.document.plan(f.ground).north(), 45000);
    f.history.undo();
    QCOMPARE(f.document.plan(f.ground), before);
    // The push and the undo each change two values, the name and north, which gives 2 * 2 signals.
    QCOMPARE(changed.count(), 4);
}

void FloorPlansTest::savedAndReadBack()
{
    QTemporaryDir dir;
    Fixture f;
    f.document.setPin(f.hall, ScenePin{f.ground, QPointF(0.125, 0.875)});
    f.document.setPin(f.kitchen, ScenePin{f.upper, QPointF(1, 0)});
    f.document.setPlanNorth(f.upper, 123456);
    // The name holds characters that have a meaning in an INI file, such as the semicolon, quotes,
    // equals sign and comma, and must come back unchanged.
    f.document.setPlanName(f.upper, QStringLiteral("Upper; \"floor\" = 2, <b>"));
    // No picture is created here: saving and loading keep the path without needing the file.
    const QString image = dir.filePath(QStringLiteral("plans/upper.svg"));
    // A copy, since the document's own plan is about to go. It keeps its id, so f.upper still
    // finds it after the insertion.
    FloorPlan upper = f.document.plan(f.upper);
    f.document.removePlan(f.upper);
    upper.setImagePath(image);
    // The ground floor is still at index 0, so this plan becomes the second and its keys in the
    // file start with plan_1_.
    f.document.insertPlan(upper);
    f.document.setPin(f.kitchen, ScenePin{f.upper, QPointF(1, 0)});

    const QString file = dir.filePath(QStringLiteral("tour.vtp"));
    QVERIFY(f.document.save(file));
    // Image paths are kept relative to the project.
    QVERIFY(fileBytes(file).contains("plan_1_image=plans/upper.svg"));

    TourDocument read;
    QVERIFY(read.load(file));
    QCOMPARE(read.tour().plans().size(), 2);
    QCOMPARE(read.tour().plans().at(0), f.document.tour().plans().at(0));
    QCOMPARE(read.tour().plans().at(1), f.document.tour().plans().at(1));
    // The file holds the relative path, and loading turns it back into the full one.
    QCOMPARE(read.plan(f.upper).imagePath(), image);
    QVERIFY(!read.isModified());
}

void FloorPlansTest::olderFileHasNoPlans()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.vtp"));
    // Written by hand without a numPlans key, which has to be read as no plans and not as an
    // error.
    QVERIFY(writeFile(file, "[General]\nnumScenes=1\ntitle=Old\nscene_0_id=0123456789abcdef\n"
                            "scene_0_sceneName=Hall\nscene_0_numNodes=0\n"));
    Tour tour;
    QVERIFY(tour.load(file));
    QCOMPARE(tour.sceneCount(), 1);
    QVERIFY(tour.plans().isEmpty());
    // A tour without plans is written without a plan key, as older versions wrote it.
    tour.setTitle(QStringLiteral("Old 2"));
    QVERIFY(tour.save(file));
    // This searches the whole file, so neither the title nor the scene name used here may contain
    // the word.
    QVERIFY(!fileBytes(file).contains("plan"));
}

// What an older Vantora does with a file that has plans: it knows none of their keys.
// The loader reads only the keys it knows, so such keys (and any others) are skipped.
void FloorPlansTest::unknownKeysAreIgnored()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.vtp"));
    // Stray keys sit beside known ones at several levels: within a pin, at the top and in a
    // section of their own. The known keys around them must still be read.
    QVERIFY(writeFile(file, "[General]\nnumScenes=1\ntitle=New\nscene_0_id=0123456789abcdef\n"
                            "scene_0_sceneName=Hall\nscene_0_numNodes=0\nscene_0_logo=logo.png\n"
                            "numPlans=1\nplan_0_id=fedcba9876543210\nplan_0_name=Ground\nplan_0_image=g.png\n"
                            "plan_0_numPins=1\nplan_0_pin_0_scene=0123456789abcdef\nplan_0_pin_0_x=500000\n"
                            "plan_0_pin_0_y=250000\nplan_0_pin_0_label=later\nfutureFeature=42\n"
                            "[Future]\nsomething=else\n"));
    Tour tour;
    QVERIFY(tour.load(file));
    QCOMPARE(tour.title(), QStringLiteral("New"));
    QCOMPARE(tour.sceneCount(), 1);
    QCOMPARE(tour.plans().size(), 1);
    // Pin positions are stored as whole millionths: 500000 is read as 0.5 and 250000 as 0.25.
    QCOMPARE(tour.plans().at(0).pins().at(0).position, QPointF(0.5, 0.25));
}

void FloorPlansTest::damagedValues_data()
{
    QTest::addColumn<QByteArray>("plans");
    QTest::addColumn<int>("planCount");
    QTest::addColumn<int>("pinCount");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<int>("north");

    // The start shared by most rows: one plan with a valid id and an image, so that only the value
    // under test is damaged.
    const QByteArray head = "numPlans=1\nplan_0_id=fedcba9876543210\nplan_0_image=g.png\n";
    // Bad numbers are brought into range: -5 becomes 0, and 99999999999, too large for 32 bits,
    // becomes 1 instead of wrapping round to some other value.
    QTest::newRow("out of range") << head + "plan_0_north=-90000\nplan_0_numPins=1\n"
                                            "plan_0_pin_0_scene=0123456789abcdef\nplan_0_pin_0_x=-5\n"
                                            "plan_0_pin_0_y=99999999999\n"
                                  << 1 << 1 << QPointF(0, 1) << 270000;
    // Text that is no whole number falls back to the default, 0.5 for a position and 0 for north.
    // That includes "1e3", which is not read as 1000.
    QTest::newRow("not numbers") << head + "plan_0_north=north\nplan_0_numPins=1\n"
                                           "plan_0_pin_0_scene=0123456789abcdef\nplan_0_pin_0_x=left\n"
                                           "plan_0_pin_0_y=1e3\n"
                                 << 1 << 1 << QPointF(0.5, 0.5) << 0;
    // The counts are far larger than what the file holds. One plan and one pin must come out,
    // without empty ones made up to reach the count, and the missing position becomes the middle.
    QTest::newRow("huge counts") << QByteArray("numPlans=2000000000\nplan_0_id=fedcba9876543210\nplan_0_image=g.png\n"
                                    "plan_0_numPins=999999999999\nplan_0_pin_0_scene=0123456789abcdef\n")
                                 << 1 << 1 << QPointF(0.5, 0.5) << 0;
    // The pin is dropped but its plan stays. Without a pin the position and north are not
    // compared, so the last two values are mere fillers.
    QTest::newRow("unknown scene") << head + "plan_0_numPins=1\nplan_0_pin_0_scene=notASceneOfTheTour\n"
                                   << 1 << 0 << QPointF() << 0;
    // Both plans claim the same scene and the same id. The first keeps the pin, at 100000
    // millionths or 0.1, and the second stays in the tour without it.
    QTest::newRow("scene pinned twice")
        << QByteArray("numPlans=2\nplan_0_id=fedcba9876543210\nplan_0_numPins=1\nplan_0_pin_0_scene=0123456789abcdef\n"
           "plan_0_pin_0_x=100000\nplan_0_pin_0_y=100000\n"
           "plan_1_id=fedcba9876543210\nplan_1_numPins=1\nplan_1_pin_0_scene=0123456789abcdef\n"
           "plan_1_pin_0_x=900000\nplan_1_pin_0_y=900000\n")
        << 2 << 1 << QPointF(0.1, 0.1) << 0;
    QTest::newRow("negative count") << QByteArray("numPlans=-3\nplan_0_id=fedcba9876543210\n") << 0 << 0 << QPointF() << 0;
}

void FloorPlansTest::damagedValues()
{
    QFETCH(QByteArray, plans);
    QFETCH(int, planCount);
    QFETCH(int, pinCount);
    QFETCH(QPointF, position);
    QFETCH(int, north);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("damaged.vtp"));
    // The row's text is appended to the open [General] section, so a row must not start a section
    // of its own before its plan keys.
    QVERIFY(writeFile(file, "[General]\nnumScenes=1\ntitle=T\nscene_0_id=0123456789abcdef\n"
                            "scene_0_sceneName=Hall\nscene_0_numNodes=0\n"
                                + plans));
    Tour tour;
    QVERIFY(tour.load(file));
    QCOMPARE(tour.sceneCount(), 1);
    QCOMPARE(tour.plans().size(), planCount);
    // Pins are added up over all plans, so a pin wrongly kept on a second plan is noticed too.
    int pins = 0;
    for (const FloorPlan &plan : tour.plans())
        pins += plan.pins().size();
    QCOMPARE(pins, pinCount);
    // The first plan and its first pin can be read only when there is a pin; in the rows that
    // expect one, it has to be on the first plan.
    if (pinCount > 0) {
        QCOMPARE(tour.plans().at(0).pins().at(0).position, position);
        QCOMPARE(tour.plans().at(0).north(), north);
    }
    // Two plans never share an id.
    if (planCount == 2)
        QVERIFY(tour.plans().at(0).id() != tour.plans().at(1).id());
}

QTEST_MAIN(FloorPlansTest)
#include "tst_floorplans.moc"
