// What the tour document announces: every edit, and every undo and redo of every
// command of the history, announces exactly what it changed, in the order views need
// (rows before and after, the rest after), and nothing else.
#include "model/tourdocument.h"
#include "ui/commands/changenodecommand.h"
#include "ui/commands/changescenecommand.h"
#include "ui/commands/changetourpropertiescommand.h"
#include "ui/commands/listentrycommand.h"

#include <QHash>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {

// A tour of two scenes, "A" with the nodes "n1" and "n2" and "B" with none, saved
// (unmodified), and a history to push its commands on. Every signal of the document
// is written to `log` with ids given as the names above ("C" and "n3" for a scene and
// a node an edit brings in).
struct Fixture
{
    TourDocument document;
    // Declared after the document and therefore destroyed before it, so the commands it owns go
    // while the document they were made for still exists.
    QUndoStack history;
    // Ids are generated, so expected lists cannot spell them out. This table turns them into fixed
    // names.
    QHash<QString, QString> names;
    QStringList log;
    QString a, b, n1, n2;
    // Not part of the tour until an edit inserts it. Its id is known from the start, which also
    // makes it the "unknown scene" of some rows.
    Scene sceneC;
    Node node3;

    Fixture()
    {
        Tour tour;
        Scene sceneA;
        sceneA.setSceneName(QStringLiteral("A"));
        Node first;
        first.setTitle(QStringLiteral("n1"));
        Node second;
        second.setTitle(QStringLiteral("n2"));
        // The nodes go in before sceneA is added to the tour, because the list takes a copy and
        // later additions to sceneA would not reach it.
        sceneA.nodes() << first << second;
        Scene sceneB;
        sceneB.setSceneName(QStringLiteral("B"));
        tour.scenes() << sceneA << sceneB;
        document.replace(tour);
        // The setters above have left marks on the scenes. Without this the document would start
        // out modified, and the first edit would not announce modifiedChanged(true).
        document.setModified(false);
        // The copies in the document keep their ids, so the ids can be read from the local
        // originals.
        a = sceneA.id();
        b = sceneB.id();
        n1 = first.id();
        n2 = second.id();
        sceneC.setSceneName(QStringLiteral("C"));
        node3.setTitle(QStringLiteral("n3"));
        names = {{a, "A"}, {b, "B"}, {n1, "n1"}, {n2, "n2"}, {sceneC.id(), "C"}, {node3.id(), "n3"}};
    }

    // "unknown" appears in no expected list, so a signal carrying an id from outside the fixture
    // fails the comparison.
    QString name(const QString &id) const { return names.value(id, QStringLiteral("unknown")); }

    // Connects the log to the document's signals. Call it once, after any preparation: what was
    // emitted earlier is not logged, and a second call would enter each signal twice. The slots
    // run directly during the emit, so the order of the log is the order of the signals.
    void record()
    {
        const auto add = [this](const QString &entry) { log << entry; };
        const auto num = [](int n) { return QString::number(n); };
        TourDocument *d = &document;
        QObject::connect(d, &TourDocument::tourReset, [=] { add("tourReset"); });
        QObject::connect(d, &TourDocument::propertiesChanged, [=] { add("propertiesChanged"); });
        QObject::connect(d, &TourDocument::modifiedChanged,
                         [=](bool m) { add(m ? "modifiedChanged(true)" : "modifiedChanged(false)"); });
        // The first half of an insertion gives only the row. The id follows in sceneInserted, once
        // the scene is in place.
        QObject::connect(d, &TourDocument::sceneAboutToBeInserted,
                         [=](int i) { add("sceneAboutToBeInserted(" + num(i) + ")"); });
        QObject::connect(d, &TourDocument::sceneInserted,
                         [=](int i, const QString &s) { add("sceneInserted(" + num(i) + "," + name(s) + ")"); });
        // Both halves of a removal carry the id, so a listener can still tell which scene it was
        // after the row has gone.
        QObject::connect(d, &TourDocument::sceneAboutToBeRemoved, [=](int i, const QString &s) {
            add("sceneAboutToBeRemoved(" + num(i) + "," + name(s) + ")");
        });
        QObject::connect(d, &TourDocument::sceneRemoved,
                         [=](int i, const QString &s) { add("sceneRemoved(" + num(i) + "," + name(s) + ")"); });
        // The second number is the row where the scene ends up: moving A from 0 to 1 gives
        // (0,1,A). QAbstractItemModel::beginMoveRows counts differently and would want 2 as the
        // destination of that move, so a model must convert it.
        QObject::connect(d, &TourDocument::sceneAboutToBeMoved, [=](int f, int t, const QString &s) {
            add("sceneAboutToBeMoved(" + num(f) + "," + num(t) + "," + name(s) + ")");
        });
        QObject::connect(d, &TourDocument::sceneMoved, [=](int f, int t, const QString &s) {
            add("sceneMoved(" + num(f) + "," + num(t) + "," + name(s) + ")");
        });
        QObject::connect(d, &TourDocument::sceneChanged, [=](const QString &s) { add("sceneChanged(" + name(s) + ")"); });
        // Node signals start with the id of the owning scene, because a node's row has meaning
        // only within its scene.
        QObject::connect(d, &TourDocument::nodeAboutToBeInserted, [=](const QString &s, int i) {
            add("nodeAboutToBeInserted(" + name(s) + "," + num(i) + ")");
        });
        QObject::connect(d, &TourDocument::nodeInserted, [=](const QString &s, int i, const QString &n) {
            add("nodeInserted(" + name(s) + "," + num(i) + "," + name(n) + ")");
        });
        QObject::connect(d, &TourDocument::nodeAboutToBeRemoved, [=](const QString &s, int i, const QString &n) {
            add("nodeAboutToBeRemoved(" + name(s) + "," + num(i) + "," + name(n) + ")");
        });
        QObject::connect(d, &TourDocument::nodeRemoved, [=](const QString &s, int i, const QString &n) {
            add("nodeRemoved(" + name(s) + "," + num(i) + "," + name(n) + ")");
        });
        QObject::connect(d, &TourDocument::nodeChanged, [=](const QString &s, const QString &n) {
            add("nodeChanged(" + name(s) + "," + name(n) + ")");
        });
    }

    // Copies the current properties and changes the title alone. Given the current title it yields
    // an identical set, which the "same properties" row uses.
    TourProperties titled(const QString &title) const
    {
        TourProperties properties = TourProperties::of(document.tour());
        properties.title = title;
        return properties;
    }
    // Works on a copy, so the document changes only when the result is handed to it. The copy
    // keeps its id, by which updateNode finds the node to replace. The lookup is in scene A, so
    // the id must belong to one of its nodes.
    Node retitled(const QString &nodeId, const QString &title) const
    {
        Node node = document.node(a, nodeId);
        node.setTitle(title);
        return node;
    }
    // Returns a changed copy of scene A and leaves the document alone. The commands need the old
    // and the new scene side by side, and these two differ in the name only.
    Scene renamed(const QString &name) const
    {
        Scene scene = document.scene(a);
        scene.setSceneName(name);
        return scene;
    }
    Scene turned(int north) const
    {
        Scene scene = document.scene(a);
        scene.setNorthOffsetLon(north);
        return scene;
    }
};

using Edit = std::function<void(Fixture &)>;

} // namespace

// Lets a std::function be a column of the test data. The macro specializes a Qt template, so it
// has to stand outside the unnamed namespace and before the first use of the type in addColumn or
// QFETCH.
Q_DECLARE_METATYPE(Edit)

class TourDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    void announces_data();
    void announces();
    void spiesSeeOneChangePerEdit();
};

void TourDocumentTest::announces_data()
{
    // A row holds a preparation that is not recorded, the edit that is, and the complete list of
    // signals that the edit must cause.
    QTest::addColumn<Edit>("before");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("expected");

    // A real function with an empty body, not a default Edit: announces calls it without a check,
    // and calling an empty std::function throws.
    const Edit nothing = [](Fixture &) {};
    const QString modified = QStringLiteral("modifiedChanged(true)");

    // The document's own calls.
    QTest::newRow("properties") << nothing << Edit([](Fixture &f) { f.document.setProperties(f.titled("New")); })
                                << QStringList{modified, "propertiesChanged"};
    // Setting equal properties must be silent, with neither propertiesChanged nor a modified mark.
    QTest::newRow("same properties")
        << nothing << Edit([](Fixture &f) { f.document.setProperties(f.titled(f.document.tour().title())); })
        << QStringList{};
    // Views hear of the new value, but the tour stays unmodified, since this flag does not count
    // as an edit.
    QTest::newRow("overwrite library files")
        << nothing << Edit([](Fixture &f) { f.document.setOverwriteLibraryFiles(!f.document.tour().overwriteLibraryFiles()); })
        << QStringList{"propertiesChanged"};
    // Without an index the scene is appended, and with A and B at 0 and 1 that is row 2. The
    // modified signal falls between the two halves.
    QTest::newRow("insert scene") << nothing << Edit([](Fixture &f) { f.document.insertScene(f.sceneC); })
                                  << QStringList{"sceneAboutToBeInserted(2)", modified, "sceneInserted(2,C)"};
    QTest::newRow("insert scene first") << nothing << Edit([](Fixture &f) { f.document.insertScene(f.sceneC, 0); })
                                        << QStringList{"sceneAboutToBeInserted(0)", modified, "sceneInserted(0,C)"};
    // A QVERIFY inside a lambda leaves just the lambda. The failure is recorded all the same, and
    // the test goes on to compare the log.
    QTest::newRow("remove scene") << nothing << Edit([](Fixture &f) { QVERIFY(f.document.removeScene(f.b)); })
                                  << QStringList{"sceneAboutToBeRemoved(1,B)", modified, "sceneRemoved(1,B)"};
    QTest::newRow("remove unknown scene")
        << nothing << Edit([](Fixture &f) { QVERIFY(!f.document.removeScene(f.sceneC.id())); }) << QStringList{};
    // The log still says A after the rename, because names are looked up by id in a table filled
    // before the edit.
    QTest::newRow("rename scene") << nothing << Edit([](Fixture &f) { f.document.setSceneName(f.a, "Hall"); })
                                  << QStringList{modified, "sceneChanged(A)"};
    QTest::newRow("scene north") << nothing << Edit([](Fixture &f) { f.document.setSceneNorthOffset(f.a, 9000); })
                                 << QStringList{modified, "sceneChanged(A)"};
    QTest::newRow("scene image") << nothing << Edit([](Fixture &f) { f.document.setSceneImagePath(f.b, "/b.jpg"); })
                                 << QStringList{modified, "sceneChanged(B)"};
    QTest::newRow("rename unknown scene")
        << nothing << Edit([](Fixture &f) { f.document.setSceneName(f.sceneC.id(), "Hall"); }) << QStringList{};
    QTest::newRow("move scene down") << nothing << Edit([](Fixture &f) { f.document.moveScene(f.a, 1); })
                                     << QStringList{"sceneAboutToBeMoved(0,1,A)", modified, "sceneMoved(0,1,A)"};
    // The target is the row the scene already has, so nothing may be announced, not even the first
    // half of a move.
    QTest::newRow("move scene nowhere") << nothing << Edit([](Fixture &f) { f.document.moveScene(f.a, 0); })
                                        << QStringList{};
    QTest::newRow("insert node") << nothing << Edit([](Fixture &f) { f.document.insertNode(f.b, f.node3); })
                                 << QStringList{"nodeAboutToBeInserted(B,0)", modified, "nodeInserted(B,0,n3)"};
    QTest::newRow("remove node") << nothing << Edit([](Fixture &f) { QVERIFY(f.document.removeNode(f.a, f.n1)); })
                                 << QStringList{"nodeAboutToBeRemoved(A,0,n1)", modified, "nodeRemoved(A,0,n1)"};
    // The node n1 exists, but in scene A. Scene id and node id have to match together.
    QTest::newRow("remove node of another scene")
        << nothing << Edit([](Fixture &f) { QVERIFY(!f.document.removeNode(f.b, f.n1)); }) << QStringList{};
    QTest::newRow("update node") << nothing
                                 << Edit([](Fixture &f) { f.document.updateNode(f.a, f.retitled(f.n2, "Door")); })
                                 << QStringList{modified, "nodeChanged(A,n2)"};
    // One tourReset stands for the whole change, with no signals for single scenes or nodes. The
    // tour was unmodified before and after, so modifiedChanged stays out too.
    QTest::newRow("reset") << nothing << Edit([](Fixture &f) { f.document.reset(); }) << QStringList{"tourReset"};
    QTest::newRow("replace") << nothing << Edit([](Fixture &f) { f.document.replace(Tour()); })
                             << QStringList{"tourReset"};
    QTest::newRow("modified") << nothing << Edit([](Fixture &f) { f.document.setModified(true); })
                              << QStringList{modified};
    // Setting the state it already has announces nothing.
    QTest::newRow("unmodified again") << nothing << Edit([](Fixture &f) { f.document.setModified(false); })
                                      << QStringList{};

    // Each command of the history: done, undone, and done again. The tour is modified
    // from the first push on, so only the first one says so.
    struct Command
    {
        // A plain C string, because QTest::addRow builds the row name with a printf format.
        const char *name;
        // A function and not a finished command: the document and the ids do not exist until a row
        // has built its fixture, and the undo stack takes ownership of what is pushed, so a
        // command cannot serve several rows.
        std::function<QUndoCommand *(Fixture &)> make;
        // Lists the signals without modifiedChanged, which the loop below adds for the first push
        // only.
        QStringList done;
        QStringList undone;
    };
    const QList<Command> commands{
        {"add scene", [](Fixture &f) { return SceneListCommand::adding(f.document, f.sceneC.id(), f.sceneC, "Add Scene"); },
         {"sceneAboutToBeInserted(2)", "sceneInserted(2,C)"},
         {"sceneAboutToBeRemoved(2,C)", "sceneRemoved(2,C)"}},
        {"delete scene", [](Fixture &f) { return SceneListCommand::deleting(f.document, f.a, f.a, "Delete Scene"); },
         {"sceneAboutToBeRemoved(0,A)", "sceneRemoved(0,A)"},
         {"sceneAboutToBeInserted(0)", "sceneInserted(0,A)"}},
        {"rename scene",
         [](Fixture &f) { return new ChangeSceneCommand(f.document, f.document.scene(f.a), f.renamed("Hall"), "Rename"); },
         {"sceneChanged(A)"},
         {"sceneChanged(A)"}},
        {"set north",
         [](Fixture &f) { return new ChangeSceneCommand(f.document, f.document.scene(f.a), f.turned(9000), "North"); },
         {"sceneChanged(A)"},
         {"sceneChanged(A)"}},
        {"add node", [](Fixture &f) { return NodeListCommand::adding(f.document, f.a, f.node3, "Add Node"); },
         {"nodeAboutToBeInserted(A,2)", "nodeInserted(A,2,n3)"},
         {"nodeAboutToBeRemoved(A,2,n3)", "nodeRemoved(A,2,n3)"}},
        {"delete node", [](Fixture &f) { return NodeListCommand::deleting(f.document, f.a, f.n1, "Delete Node"); },
         {"nodeAboutToBeRemoved(A,0,n1)", "nodeRemoved(A,0,n1)"},
         {"nodeAboutToBeInserted(A,0)", "nodeInserted(A,0,n1)"}},
        {"change node",
         [](Fixture &f) {
             // Old and new node are both read when the command is made, before it runs, so the old
             // one still has the title that undo restores.
             return new ChangeNodeCommand(f.document, f.a, f.document.node(f.a, f.n2), f.retitled(f.n2, "Door"), "Title");
         },
         {"nodeChanged(A,n2)"},
         {"nodeChanged(A,n2)"}},
        {"tour properties",
         [](Fixture &f) {
             // As with the node, the two states are taken before the push and differ in the title
             // alone.
             return new ChangeTourPropertiesCommand(f.document, TourProperties::of(f.document.tour()), f.titled("New"),
                                                    "Properties");
         },
         {"propertiesChanged"},
         {"propertiesChanged"}},
    };
    // Makes three rows from each command: do, undo and redo.
    for (const Command &command : commands) {
        // The rows run after this function has returned and its list of commands is gone, so the
        // lambdas must hold their own copy of the function.
        const auto make = command.make;
        // QUndoStack::push runs the command's redo at once, so pushing is already the edit.
        const Edit push = [make](Fixture &f) { f.history.push(make(f)); };
        // Leaves a command on the stack ready for redo, with the tour already modified.
        const Edit pushUndone = [make](Fixture &f) {
            f.history.push(make(f));
            f.history.undo();
        };
        // Copied because the redo row needs the list unchanged. For "add scene" the list has two
        // entries and the mark goes in at 1, between them; for "rename scene" it has one, and the
        // mark goes in at 0, in front.
        QStringList first = command.done;
        // The tour becomes modified while the change is made: after a row's "before"
        // half, before its "after" half.
        first.insert(first.count() > 1 ? 1 : 0, modified);
        QTest::addRow("%s: do", command.name) << nothing << push << first;
        // The push belongs to the preparation and is not logged. Undoing does not make the tour
        // unmodified again, so no modifiedChanged(false) is expected.
        QTest::addRow("%s: undo", command.name) << push << Edit([](Fixture &f) { f.history.undo(); }) << command.undone;
        QTest::addRow("%s: redo", command.name) << pushUndone << Edit([](Fixture &f) { f.history.redo(); }) << command.done;
    }
}

void TourDocumentTest::announces()
{
    QFETCH(Edit, before);
    QFETCH(Edit, edit);
    QFETCH(QStringList, expected);

    // Each row gets its own document and history, so rows cannot affect one another.
    Fixture fixture;
    before(fixture);
    // The order matters: recording starts after the preparation and before the edit, so the log
    // holds the signals of the edit alone.
    fixture.record();
    edit(fixture);
    // Compares the whole list, so a missing, extra or misplaced signal fails the row.
    QCOMPARE(fixture.log, expected);
}

// One rename is one change: a view that redraws on sceneChanged redraws once, and an
// item model reports one dataChanged.
void TourDocumentTest::spiesSeeOneChangePerEdit()
{
    Fixture f;
    QSignalSpy changed(&f.document, &TourDocument::sceneChanged);
    QSignalSpy modified(&f.document, &TourDocument::modifiedChanged);
    // The stack owns the command. Its old scene is a copy from the document and its new one
    // differs in the name alone.
    f.history.push(new ChangeSceneCommand(f.document, f.document.scene(f.a), f.renamed("Hall"), "Rename"));
    QCOMPARE(changed.count(), 1);
    // A spy stores one list of arguments per signal, so this is the first argument of the first
    // emission: the scene id.
    QCOMPARE(changed.first().first().toString(), f.a);
    QCOMPARE(f.document.scene(f.a).sceneName(), QString("Hall"));
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.first().first().toBool(), true);
    f.history.undo();
    // The spy keeps counting: one signal for the push and one for the undo.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.document.scene(f.a).sceneName(), QString("A"));
    // The north was left alone both ways.
    QCOMPARE(f.document.scene(f.a).northOffsetLon(), 0);
}

// Creates the fullest application object that the linked Qt modules offer.
QTEST_MAIN(TourDocumentTest)
#include "tst_tourdocument.moc"
