/*
 * Exercises Scene on its own: its id, its modified mark, its export name, and how it finds and
 * removes nodes. The setter tests are table driven: addSetterRows supplies an enum value as an int
 * and the two callWith helpers turn it into a setter call, so one test body covers three setters.
 * A scene constructed with true is a placeholder, invalid and without an id, and a failed node
 * lookup is expected to hand back a node with the same two traits. The tests build their own
 * scenes, so they share no state and need no order.
 */
#include "model/scene.h"

#include <QtTest>

namespace {

enum Setter { ImagePath, SceneName, NorthOffsetLon };

// Passes the setter the value the scene already holds. The data stays the same, so a mark seen
// afterwards comes from the call itself and not from a comparison.
void callWithCurrentValue(Scene &scene, int setter)
{
    switch (setter) {
    case ImagePath:
        scene.setImagePath(scene.imagePath());
        break;
    case SceneName:
        scene.setSceneName(scene.sceneName());
        break;
    case NorthOffsetLon:
        scene.setNorthOffsetLon(scene.northOffsetLon());
        break;
    }
}

// The values must differ from a placeholder's empty strings and 0. Otherwise
// placeholderIgnoresSetters would pass even if the placeholder had stored them.
void callWithNewValue(Scene &scene, int setter)
{
    switch (setter) {
    case ImagePath:
        scene.setImagePath(QStringLiteral("/photos/hall.jpg"));
        break;
    case SceneName:
        scene.setSceneName(QStringLiteral("Hall"));
        break;
    case NorthOffsetLon:
        scene.setNorthOffsetLon(90000);
        break;
    }
}

void addSetterRows()
{
    // The column is int, so the rows cast the enum to match it, and QFETCH has to ask for the same
    // type and name.
    QTest::addColumn<int>("setter");
    QTest::newRow("imageFolder") << int(ImagePath);
    QTest::newRow("sceneName") << int(SceneName);
    QTest::newRow("northOffsetLon") << int(NorthOffsetLon);
}

Node nodeWithId(const QString &id, const QString &title)
{
    Node node;
    node.setId(id);
    node.setTitle(title);
    return node;
}

void verifyPlaceholder(Node &node)
{
    QVERIFY(!node.isValid());
    QVERIFY(node.id().isEmpty());
}

} // namespace

class TestScene : public QObject
{
    Q_OBJECT

private slots:
    void newScene();
    void exportId_data();
    void exportId();
    // Qt Test calls a slot ending in _data before its namesake to fill the table. Both setter
    // tests use the same rows, so a new setter is added once.
    void settersMarkEveryCall_data() { addSetterRows(); }
    void settersMarkEveryCall();
    void placeholderIgnoresSetters_data() { addSetterRows(); }
    void placeholderIgnoresSetters();
    void nodeLookups();
    void removeNode();
    void modifiedFollowsNodes();
};

void TestScene::newScene()
{
    const Scene scene;
    QVERIFY(scene.isValid());
    QCOMPARE(scene.id().size(), 32);
    QVERIFY(!scene.isModified());
    QCOMPARE(scene.nodeCount(), 0);
    QVERIFY(Scene().id() != scene.id());

    const Scene placeholder(true);
    QVERIFY(!placeholder.isValid());
    QVERIFY(placeholder.id().isEmpty());
    QVERIFY(!placeholder.isModified());
}

void TestScene::exportId_data()
{
    QTest::addColumn<QString>("sceneName");
    QTest::addColumn<QString>("exportId");

    // Spaces, tabs, colons, slashes and backslashes are dropped with nothing put in their place,
    // so "Hall: East/West" gives "HallEastWest". Different names can therefore share an export id,
    // and a name of separators alone gives an empty one.
    QTest::newRow("space") << "Living Room"
                           << "LivingRoom";
    QTest::newRow("colon and slash") << "Hall: East/West"
                                     << "HallEastWest";
    QTest::newRow("tab and backslash") << "a\tb\\c d"
                                       << "abcd";
    QTest::newRow("nothing else changes") << "Über.Bad-2_(x)"
                                          << "Über.Bad-2_(x)";
    QTest::newRow("only separators") << " :/\\\t"
                                     << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestScene::exportId()
{
    QFETCH(QString, sceneName);
    Scene scene;
    scene.setSceneName(sceneName);
    QTEST(scene.exportId(), "exportId");
    QCOMPARE(scene.sceneName(), sceneName);
}

void TestScene::settersMarkEveryCall()
{
    QFETCH(int, setter);
    Scene scene;
    callWithCurrentValue(scene, setter);
    QVERIFY(scene.isModified());
    // Without this the mark from the first call would satisfy the second check.
    scene.clearModified();
    callWithNewValue(scene, setter);
    QVERIFY(scene.isModified());
}

void TestScene::placeholderIgnoresSetters()
{
    QFETCH(int, setter);
    Scene placeholder(true);
    callWithNewValue(placeholder, setter);
    placeholder.setId(QStringLiteral("0123456789abcdef"));
    QVERIFY(!placeholder.isModified());
    QVERIFY(placeholder.id().isEmpty());
    QVERIFY(placeholder.imagePath().isEmpty());
    QVERIFY(placeholder.sceneName().isEmpty());
    QCOMPARE(placeholder.northOffsetLon(), 0);
}

void TestScene::nodeLookups()
{
    Scene scene;
    scene.nodes() << nodeWithId(QStringLiteral("aaaaaaaaaa"), QStringLiteral("first"))
                  << nodeWithId(QStringLiteral("bbbbbbbbbb"), QStringLiteral("second"));

    QCOMPARE(scene.node(1).title(), QStringLiteral("second"));
    QCOMPARE(scene.nodeById(QStringLiteral("aaaaaaaaaa")).title(), QStringLiteral("first"));
    // Ids match exactly.
    verifyPlaceholder(scene.nodeById(QStringLiteral("AAAAAAAAAA")));
    verifyPlaceholder(scene.nodeById(QString()));
    verifyPlaceholder(scene.node(-1));
    // With two nodes the valid indexes are 0 and 1, so 2 is the first one past the end.
    verifyPlaceholder(scene.node(2));

    // A lookup hands out the stored node itself, not a copy.
    scene.nodeById(QStringLiteral("bbbbbbbbbb")).setLat(42);
    QCOMPARE(scene.nodes().at(1).lat(), 42);

    // Writing through the placeholder changes nothing anyone can see.
    scene.node(5).setTitle(QStringLiteral("ghost"));
    QVERIFY(scene.node(5).title().isEmpty());
}

void TestScene::removeNode()
{
    Scene scene;
    scene.nodes() << nodeWithId(QStringLiteral("aaaaaaaaaa"), QStringLiteral("first"))
                  << nodeWithId(QStringLiteral("dddddddddd"), QStringLiteral("dup 1"))
                  << nodeWithId(QStringLiteral("dddddddddd"), QStringLiteral("dup 2"));

    scene.clearModified();
    QVERIFY(!scene.removeNode(QStringLiteral("zzzzzzzzzz")));
    QCOMPARE(scene.nodeCount(), 3);
    QVERIFY(!scene.isModified());

    QVERIFY(scene.removeNode(QStringLiteral("dddddddddd")));
    QCOMPARE(scene.nodeCount(), 2);
    // Of two nodes with the same id the first goes: "dup 1" leaves index 1 and "dup 2" moves there
    // from 2.
    QCOMPARE(scene.node(1).title(), QStringLiteral("dup 2"));
    QVERIFY2(scene.isModified(), "a removed node has to reach the next save");
}

void TestScene::modifiedFollowsNodes()
{
    Scene scene;
    scene.nodes() << Node();
    QVERIFY2(scene.isModified(), "a new node is a change");
    scene.clearModified();
    QVERIFY(!scene.isModified());
    // Clearing has to reach the nodes, because a marked node makes its scene count as modified, as
    // the setLon call below shows.
    QVERIFY(!scene.node(0).isModified());

    scene.node(0).setLon(1);
    QVERIFY(scene.isModified());
}

QTEST_APPLESS_MAIN(TestScene)
#include "tst_scene.moc"
