// The node list's model over one scene of the tour document: rows follow every
// insert, removal, edit, undo, scene deletion and tour replacement, checked by Qt's
// own model tester as they happen, and the sorted list reads as names are read.
#include "model/tourdocument.h"
#include "ui/commands/changenodecommand.h"
#include "ui/commands/listentrycommand.h"
#include "ui/nodes/nodelistmodel.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {

// Checks a list model that shows the nodes of one scene and keeps up with the document it reads
// from. The tests change the document directly or through undo commands, then compare the titles
// shown and the signals counted. Edits inside the shown scene must arrive as row signals, while
// switching the scene, deleting it or replacing the tour must arrive as one reset. A model tester
// watches the model in each test, and a second one watches the sorting proxy.
Node titled(const QString &title, int type = 1)
{
    Node node;
    node.setType(type);
    node.setTitle(title);
    return node;
}

// Reads the rows in the order the model shows them, under the default display role. Taking the
// base class lets the plain model and the sorted one be compared alike.
QStringList titles(const QAbstractItemModel &model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, 0).data().toString();
    return shown;
}

} // namespace

// Each test starts with two empty scenes, hall and garden, and with the model showing hall.
class NodeListModelTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsFollowTheDocument();
    void rowsFollowUndo();
    void otherScenesChangeNothing();
    void switchingSceneResets();
    void sceneDeletedWhileShown();
    void tourReplacedWhileShown_data();
    void tourReplacedWhileShown();
    void sortedAsNamesRead();

private:
    TourDocument *document = nullptr;
    NodeListModel *model = nullptr;
    QAbstractItemModelTester *tester = nullptr;
    QString hall;
    QString garden;
};

void NodeListModelTest::init()
{
    document = new TourDocument;
    Scene first;
    Scene second;
    hall = first.id();
    garden = second.id();
    document->insertScene(first);
    document->insertScene(second);
    model = new NodeListModel(*document);
    // Attached before setScene, so that the first reset is checked too.
    tester = new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->setScene(hall);
}

void NodeListModelTest::cleanup()
{
    // Taken down in reverse order: the tester watches the model, and the model was built on a
    // reference to the document.
    delete tester;
    tester = nullptr;
    delete model;
    model = nullptr;
    delete document;
    document = nullptr;
}

void NodeListModelTest::rowsFollowTheDocument()
{
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    const Node door = titled(QStringLiteral("Door"));
    const Node well = titled(QStringLiteral("Well"), 5);
    document->insertNode(hall, door);
    // Position 0 puts Well in front and moves Door from row 0 to row 1; without a position a node
    // goes to the end.
    document->insertNode(hall, well, 0);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(inserted.last().at(1).toInt(), 0);
    QCOMPARE(titles(*model), (QStringList{"Well", "Door"}));
    QCOMPARE(model->index(0, 0).data(NodeListModel::NodeIdRole).toString(), well.id());
    QVERIFY(!model->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!model->index(0, 0).data(Qt::ToolTipRole).toString().isEmpty());
    QCOMPARE(model->indexOf(door.id()).row(), 1);
    QVERIFY(!model->indexOf(QStringLiteral("nothing")).isValid());

    // The copy keeps the id, which tells the document which node to update.
    Node renamed = door;
    renamed.setTitle(QStringLiteral("Front door"));
    document->updateNode(hall, renamed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(titles(*model), (QStringList{"Well", "Front door"}));

    QVERIFY(document->removeNode(hall, well.id()));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.last().at(1).toInt(), 0);
    QCOMPARE(titles(*model), QStringList{"Front door"});
}

void NodeListModelTest::rowsFollowUndo()
{
    QUndoStack history;
    const Node door = titled(QStringLiteral("Door"));
    // QUndoStack::push runs the command's redo at once and takes ownership of it, so the three
    // pushes alone add the node, rename it and delete it again.
    history.push(NodeListCommand::adding(*document, hall, door, QStringLiteral("Add Node")));
    Node renamed = door;
    renamed.setTitle(QStringLiteral("Gate"));
    history.push(new ChangeNodeCommand(*document, hall, door, renamed, QStringLiteral("Change Node Title")));
    history.push(NodeListCommand::deleting(*document, hall, door.id(), QStringLiteral("Delete Node")));
    QCOMPARE(model->rowCount(), 0);

    history.undo();
    QCOMPARE(titles(*model), QStringList{"Gate"});
    history.undo();
    QCOMPARE(titles(*model), QStringList{"Door"});
    history.undo();
    QCOMPARE(model->rowCount(), 0);
    history.redo();
    // Two of the three steps are redone, the adding and the renaming; the deletion stays undone.
    history.redo();
    QCOMPARE(titles(*model), QStringList{"Gate"});
}

void NodeListModelTest::otherScenesChangeNothing()
{
    QSignalSpy anything(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    const Node elsewhere = titled(QStringLiteral("Bench"));
    document->insertNode(garden, elsewhere);
    document->updateNode(garden, titled(QStringLiteral("Other")));
    document->removeNode(garden, elsewhere.id());
    Scene third;
    document->insertScene(third);
    document->removeScene(third.id());
    QCOMPARE(anything.count(), 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model->rowCount(), 0);
}

void NodeListModelTest::switchingSceneResets()
{
    document->insertNode(hall, titled(QStringLiteral("Door")));
    document->insertNode(garden, titled(QStringLiteral("Bench")));
    document->insertNode(garden, titled(QStringLiteral("Well")));
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    model->setScene(garden);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model->sceneId(), garden);
    QCOMPARE(titles(*model), (QStringList{"Bench", "Well"}));

    // The same scene again changes nothing; an unknown one shows nothing.
    model->setScene(garden);
    QCOMPARE(reset.count(), 1);
    // The model does not keep an id the document lacks. It still resets once, because the rows of
    // garden have to go.
    model->setScene(QStringLiteral("0123456789abcdef0123456789abcdef"));
    QCOMPARE(reset.count(), 2);
    QVERIFY(model->sceneId().isEmpty());
    QCOMPARE(model->rowCount(), 0);
    // The model's own scene id is empty now, so an insert under an empty id must not be taken for
    // one into the shown scene.
    document->insertNode(QString(), titled(QStringLiteral("Nowhere")));
    QCOMPARE(model->rowCount(), 0);
}

void NodeListModelTest::sceneDeletedWhileShown()
{
    document->insertNode(hall, titled(QStringLiteral("Door")));
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // The rows go in a single reset, and the id is cleared with them, so the model does not go on
    // naming a scene that is gone.
    QVERIFY(document->removeScene(hall));
    QCOMPARE(reset.count(), 1);
    QVERIFY(model->sceneId().isEmpty());
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!model->index(0, 0).isValid());
}

void NodeListModelTest::tourReplacedWhileShown_data()
{
    QTest::addColumn<bool>("keepScene");
    QTest::newRow("another tour") << false;
    QTest::newRow("the same tour read again") << true;
}

void NodeListModelTest::tourReplacedWhileShown()
{
    QFETCH(bool, keepScene);
    document->insertNode(hall, titled(QStringLiteral("Door")));
    Tour replacement;
    if (keepScene) {
        replacement = document->tour();
        // hall was inserted first, so first() is the scene on show. The edit is made on a copy of
        // the tour and reaches the document only with replace.
        replacement.scenes().first().nodes().append(titled(QStringLiteral("Well")));
    } else {
        // A new scene has a new id, so nothing in this tour matches hall and the list must end up
        // empty.
        Scene other;
        other.nodes().append(titled(QStringLiteral("Bench")));
        replacement.scenes().append(other);
    }
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    document->replace(replacement);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(titles(*model), keepScene ? (QStringList{"Door", "Well"}) : QStringList());
    QCOMPARE(model->sceneId(), keepScene ? hall : QString());

    document->reset();
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(model->sceneId().isEmpty());
}

void NodeListModelTest::sortedAsNamesRead()
{
    NodeListSortModel sorted;
    sorted.setSourceModel(model);
    QAbstractItemModelTester sortedTester(&sorted, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Case is ignored and digits compare as numbers, so 2 comes before 10. A plain character
    // compare would put Room 10 ahead of room 2, since R sorts before r.
    for (const char *title : {"Room 10", "room 2", "Attic", ""})
        document->insertNode(hall, titled(QString::fromLatin1(title)));
    QCOMPARE(titles(sorted), (QStringList{"", "Attic", "room 2", "Room 10"}));

    // Renamed, a node moves to where its new title belongs.
    Node attic = document->scene(hall).nodes().at(2);
    attic.setTitle(QStringLiteral("Tower"));
    document->updateNode(hall, attic);
    QCOMPARE(titles(sorted), (QStringList{"", "room 2", "Room 10", "Tower"}));
    document->removeNode(hall, attic.id());
    QCOMPARE(titles(sorted), (QStringList{"", "room 2", "Room 10"}));
}

QTEST_MAIN(NodeListModelTest)
#include "tst_nodelistmodel.moc"
