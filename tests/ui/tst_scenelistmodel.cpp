// The scene list model follows the document's signals as a well-behaved item model
// (checked by QAbstractItemModelTester at every step), its rows always read as the
// tour's scenes, and the sorted model on top keeps them in natural name order.
#include "model/tourdocument.h"
#include "ui/commands/changescenecommand.h"
#include "ui/commands/listentrycommand.h"
#include "ui/scenes/naturalsortmodel.h"
#include "ui/scenes/scenelistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {
using Edit = std::function<void(TourDocument &, QUndoStack &)>;

// Sets nothing but the name. The tests rely on a fresh scene having an id of its own:
// renameIsOneDataChange uses one as an id the tour does not know.
Scene named(const QString &name)
{
    Scene scene;
    scene.setSceneName(name);
    return scene;
}

// Reads column 0 of the top-level rows through the plain item model interface, so one helper
// serves both the scene model and the sorted model over it. An empty model gives an empty list, as
// the "reset" case expects.
QStringList rows(const QAbstractItemModel &model, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data(role).toString();
    return texts;
}

QStringList tourNames(const TourDocument &document)
{
    QStringList names;
    for (const Scene &scene : document.tour().scenes())
        names << scene.sceneName();
    return names;
}

QStringList tourIds(const TourDocument &document)
{
    QStringList ids;
    for (const Scene &scene : document.tour().scenes())
        ids << scene.id();
    return ids;
}
} // namespace

// Lets a std::function travel in a QVariant, which addColumn and QFETCH need for the "edit"
// column.
Q_DECLARE_METATYPE(Edit)

class SceneListModelTest : public QObject
{
    Q_OBJECT
private slots:
    void followsTheDocument_data();
    void followsTheDocument();
    void renameIsOneDataChange();
    void sortedInNaturalOrder();
};

void SceneListModelTest::followsTheDocument_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("sorted");

    // The edits start from Room 2, room 10, Room 1b in tour order, so indexes 0, 1 and 2 in these
    // cases mean those scenes.
    QTest::newRow("insert") << Edit([](TourDocument &d, QUndoStack &) { d.insertScene(named("Attic")); })
                            << QStringList{"Attic", "Room 1b", "Room 2", "room 10"};
    // First in the tour but last by name, so a sorted model that merely copied the source order
    // would fail.
    QTest::newRow("insert first") << Edit([](TourDocument &d, QUndoStack &) { d.insertScene(named("Zoo"), 0); })
                                  << QStringList{"Room 1b", "Room 2", "room 10", "Zoo"};
    QTest::newRow("remove") << Edit([](TourDocument &d, QUndoStack &) { d.removeScene(d.tour().scene(1).id()); })
                            << QStringList{"Room 1b", "Room 2"};
    // A move changes the tour order but no name, so the sorted rows stay as they were. The move
    // itself is checked against tourNames.
    QTest::newRow("move down") << Edit([](TourDocument &d, QUndoStack &) { d.moveScene(d.tour().scene(0).id(), 2); })
                               << QStringList{"Room 1b", "Room 2", "room 10"};
    QTest::newRow("move up") << Edit([](TourDocument &d, QUndoStack &) { d.moveScene(d.tour().scene(2).id(), 0); })
                             << QStringList{"Room 1b", "Room 2", "room 10"};
    // Room 2 turns into Cellar and must travel from the middle of the sorted rows to the front, so
    // the sort has to react to a data change too.
    QTest::newRow("rename") << Edit([](TourDocument &d, QUndoStack &) { d.setSceneName(d.tour().scene(0).id(), "Cellar"); })
                            << QStringList{"Cellar", "Room 1b", "room 10"};
    QTest::newRow("reset") << Edit([](TourDocument &d, QUndoStack &) { d.reset(); }) << QStringList{};
    QTest::newRow("replace") << Edit([](TourDocument &d, QUndoStack &) {
        Tour tour;
        tour.scenes() << named("b") << named("a");
        d.replace(tour);
    }) << QStringList{"a", "b"};
    QTest::newRow("delete and undo") << Edit([](TourDocument &d, QUndoStack &h) {
        // The id is taken before the delete, because index 1 names another scene afterwards.
        const QString id = d.tour().scene(1).id();
        h.push(SceneListCommand::deleting(d, id, id, "Delete"));
        h.undo();
        h.redo();
        // Ends on an undo, so all three scenes are expected back.
        h.undo();
    }) << QStringList{"Room 1b", "Room 2", "room 10"};
    QTest::newRow("rename and undo") << Edit([](TourDocument &d, QUndoStack &h) {
        Scene after = d.tour().scene(2);
        after.setSceneName("Attic");
        h.push(new ChangeSceneCommand(d, d.tour().scene(2), after, "Rename"));
        h.undo();
        // Ends on a redo, so Room 1b is expected under its new name, Attic.
        h.redo();
    }) << QStringList{"Attic", "Room 2", "room 10"};
}

void SceneListModelTest::followsTheDocument()
{
    QFETCH(Edit, edit);
    QFETCH(QStringList, sorted);

    TourDocument document;
    Tour tour;
    tour.scenes() << named("Room 2") << named("room 10") << named("Room 1b");
    // Filled before the model exists, so the three rows come from the model's construction and the
    // edit under test is the first change it has to follow.
    document.replace(tour);
    QUndoStack history;
    SceneListModel model(document);
    NaturalSortModel sortedModel;
    sortedModel.setSourceModel(&model);
    // Both testers are attached before the edit, so they see the signals it causes. In QtTest mode
    // a broken model rule counts as a failure of this test.
    QAbstractItemModelTester modelCheck(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester sortedCheck(&sortedModel, QAbstractItemModelTester::FailureReportingMode::QtTest);

    edit(document, history);

    QCOMPARE(rows(model), tourNames(document));
    QCOMPARE(rows(model, SceneListModel::SceneIdRole), tourIds(document));
    // Looks rows up by id as well, so a stale mapping after a move or remove shows even if the
    // texts are right. After a reset the loop has nothing to check.
    for (const QString &id : tourIds(document))
        QCOMPARE(model.indexOf(id).row(), document.sceneIndex(id));
    QCOMPARE(rows(sortedModel), sorted);
}

void SceneListModelTest::renameIsOneDataChange()
{
    TourDocument document;
    Tour tour;
    tour.scenes() << named("a") << named("b");
    document.replace(tour);
    SceneListModel model(document);
    // The spies start after the model is filled, so they count what the rename causes and not the
    // setup.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // The id comes from the local tour, so this also needs replace() to keep scene ids.
    document.setSceneName(tour.scene(1).id(), "c");
    QCOMPARE(changed.count(), 1);
    // First and last changed index are both row 1: the signal covers the renamed scene and not its
    // neighbour.
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1));
    // Nothing is rebuilt for a rename.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(removed.count(), 0);
    // A scene unknown to the tour changes nothing.
    document.setSceneName(named("x").id(), "y");
    QCOMPARE(changed.count(), 1);
}

void SceneListModelTest::sortedInNaturalOrder()
{
    TourDocument document;
    SceneListModel model(document);
    NaturalSortModel sorted;
    sorted.setSourceModel(&model);
    // Inserted one by one with the sorted model already attached, so each scene must be placed as
    // it arrives.
    for (const char *name : {"Room 10", "attic", "room 2", "Basement", "Room 1", "cellar 007", "Cellar 7b"})
        document.insertScene(named(name));
    // Case is ignored, and digits compare as numbers: 2 comes before 10, and 007 equals 7, so the
    // trailing b puts Cellar 7b second. The extra parentheses keep the macro from splitting the
    // list at its commas.
    QCOMPARE(rows(sorted), (QStringList{"attic", "Basement", "cellar 007", "Cellar 7b", "Room 1", "room 2", "Room 10"}));
}

QTEST_MAIN(SceneListModelTest)
#include "tst_scenelistmodel.moc"
