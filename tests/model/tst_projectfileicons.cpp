// Nodes' own icons in project files: kept with their path relative to the project and
// their size, left out entirely for nodes without one, and files written with them
// open anywhere (older projects load unchanged; unknown keys are passed over).

#include "model/tour.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own temporary folder, so no project file passes from one test to the next.
class TestProjectFileIcons : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests and points Qt's standard paths at test locations, away from the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void roundTrip();
    void nodesWithoutIconWriteNoIconKeys();
    void sizeOutOfRangeIsHeldToTheLimits_data();
    void sizeOutOfRangeIsHeldToTheLimits();
    void unknownKeysArePassedOver();
};

namespace {

// The tests rely on the node order: node 0 has an icon of size 48, node 1 has none. The paths are
// absolute below root, and no image file is created there, because only the paths are checked.
Tour tourWithIcons(const QString &root)
{
    Tour tour;
    tour.setTitle(QStringLiteral("Icons"));
    Scene scene;
    scene.setSceneName(QStringLiteral("Hall"));
    scene.setImagePath(root + QStringLiteral("/hall.jpg"));
    Node withIcon;
    withIcon.setTitle(QStringLiteral("Door"));
    withIcon.setIcon(root + QStringLiteral("/icons/door.svg"), 48);
    Node plain;
    plain.setTitle(QStringLiteral("Plain"));
    scene.nodes() << withIcon << plain;
    tour.scenes() << scene;
    return tour;
}

} // namespace

void TestProjectFileIcons::roundTrip()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString project = folder.filePath(QStringLiteral("tour.vtp"));
    Tour saved = tourWithIcons(folder.path());
    QVERIFY(saved.save(project));

    // Reading the file with a separate QSettings checks the stored form itself. A save and a load
    // that were wrong in the same way would otherwise cancel out.
    QSettings ini(project, QSettings::IniFormat);
    // Relative to the project, as the scenes' images are.
    QCOMPARE(ini.value(QStringLiteral("scene_0_node_0_iconImage")).toString(), QStringLiteral("icons/door.svg"));
    QCOMPARE(ini.value(QStringLiteral("scene_0_node_0_iconSize")).toInt(), 48);

    // The project folder moved with its icons keeps them.
    const QString moved = folder.filePath(QStringLiteral("moved"));
    // Only the project file is copied, not the icons. The loaded path must still point into the
    // new folder, so icons/door.svg becomes moved/icons/door.svg, which an absolute path in the
    // file could not give.
    QVERIFY(QDir().mkpath(moved));
    QVERIFY(QFile::copy(project, moved + QStringLiteral("/tour.vtp")));
    Tour loaded;
    QVERIFY(loaded.load(moved + QStringLiteral("/tour.vtp")));
    QCOMPARE(loaded.scene(0).nodeCount(), 2);
    const Node &door = loaded.scene(0).nodes().at(0);
    QCOMPARE(door.iconPath(), QDir::cleanPath(moved + QStringLiteral("/icons/door.svg")));
    QCOMPARE(door.iconSize(), 48);
    QCOMPARE(loaded.scene(0).nodes().at(1).iconPath(), QString());
    // The plain node has no size key in the file, so it must come back with the default size. The
    // cast gives both sides of the comparison the same type.
    QCOMPARE(loaded.scene(0).nodes().at(1).iconSize(), int(Node::DefaultIconSize));
    QVERIFY(!loaded.isModified());
}

void TestProjectFileIcons::nodesWithoutIconWriteNoIconKeys()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString project = folder.filePath(QStringLiteral("tour.vtp"));
    Tour tour = tourWithIcons(folder.path());
    QVERIFY(tour.save(project));
    QSettings ini(project, QSettings::IniFormat);
    QStringList iconKeys;
    // The search covers all keys, not just those of node 1, so an icon key written under an
    // unexpected name is caught too.
    for (const QString &key : ini.allKeys())
        if (key.contains(QLatin1String("icon")))
            iconKeys << key;
    // Sorting makes the comparison independent of the order in which the store lists its keys.
    iconKeys.sort();
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    QCOMPARE(iconKeys, (QStringList{QStringLiteral("scene_0_node_0_iconImage"),
                                    QStringLiteral("scene_0_node_0_iconSize")}));
}

void TestProjectFileIcons::sizeOutOfRangeIsHeldToTheLimits_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("loaded");
    // A null string stands for a file without the size key, the one case that gives the default. A
    // size that is present but too small goes to the minimum.
    QTest::newRow("absent") << QString() << int(Node::DefaultIconSize);
    QTest::newRow("zero") << QStringLiteral("0") << int(Node::MinIconSize);
    QTest::newRow("negative") << QStringLiteral("-40") << int(Node::MinIconSize);
    QTest::newRow("huge") << QStringLiteral("99999999") << int(Node::MaxIconSize);
    // Text that is no number converts to 0 in Qt, so it ends at the minimum just as a stored zero
    // does.
    QTest::newRow("text") << QStringLiteral("big") << int(Node::MinIconSize);
    QTest::newRow("in range") << QStringLiteral("100") << 100;
}

void TestProjectFileIcons::sizeOutOfRangeIsHeldToTheLimits()
{
    QFETCH(QString, stored);
    QFETCH(int, loaded);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString project = folder.filePath(QStringLiteral("tour.vtp"));
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is written by hand because these sizes have to reach the loader exactly as they
    // stand in the row.
    QByteArray text = "[General]\nnumScenes=1\nscene_0_id=0123456789abcdef0123456789abcdef\nscene_0_numNodes=1\n"
                      "scene_0_node_0_type=1\nscene_0_node_0_iconImage=pin.png\n";
    if (!stored.isNull())
        text += "scene_0_node_0_iconSize=" + stored.toUtf8() + "\n";
    file.write(text);
    // Closing flushes the buffered text, so the load below sees the whole file.
    file.close();
    Tour tour;
    QVERIFY(tour.load(project));
    // The icon path must come through whatever the size is: a bad size is corrected and does not
    // cost the node its icon.
    QCOMPARE(tour.scene(0).nodes().at(0).iconPath(), folder.filePath(QStringLiteral("pin.png")));
    QCOMPARE(tour.scene(0).nodes().at(0).iconSize(), loaded);
}

void TestProjectFileIcons::unknownKeysArePassedOver()
{
    // What a later version may add (plans, logos, more node fields) does not stop a
    // project from opening, and changes nothing the loader knows.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString project = folder.filePath(QStringLiteral("tour.vtp"));
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The unknown keys sit at project, scene and node level. The last one begins like the real
    // icon keys, so a loader that matched on the prefix alone would give the node an icon.
    file.write("[General]\nnumScenes=1\ntitle=Later\nplan_0_image=plans/ground.svg\nnumPlans=1\n"
               "scene_0_id=0123456789abcdef0123456789abcdef\nscene_0_sceneName=Hall\nscene_0_planX=0.5\n"
               "scene_0_numNodes=1\nscene_0_node_0_type=2\nscene_0_node_0_title=Exit\n"
               "scene_0_node_0_iconFuture=yes\n");
    file.close();
    Tour tour;
    QVERIFY(tour.load(project));
    QCOMPARE(tour.title(), QStringLiteral("Later"));
    QCOMPARE(tour.sceneCount(), 1);
    QCOMPARE(tour.scene(0).sceneName(), QStringLiteral("Hall"));
    QCOMPARE(tour.scene(0).nodeCount(), 1);
    QCOMPARE(tour.scene(0).nodes().at(0).type(), 2);
    QCOMPARE(tour.scene(0).nodes().at(0).iconPath(), QString());
}

QTEST_MAIN(TestProjectFileIcons)
#include "tst_projectfileicons.moc"
