// Node markers, the selection marker and the compass, found by comparing frames drawn
// with and without them. Only where they are is checked, not what the pictures look
// like, so the test holds for any marker artwork.

#include "probeview.h"
#include "testpanorama.h"

#include "model/tourdocument.h"

#include <QtTest>

namespace {

Node makeNode(int type, int lat, int lon)
{
    Node node;
    node.setType(type);
    node.setLat(lat);
    node.setLon(lon);
    return node;
}

// One scene of a tour document, its nodes changed the way the editor changes them.
struct ShownNodes
{
    ShownNodes()
    {
        const Scene scene;
        sceneId = scene.id();
        document.insertScene(scene);
    }
    void append(const Node &node) { document.insertNode(sceneId, node); }
    void update(const Node &node) { document.updateNode(sceneId, node); }
    void clear()
    {
        const QList<Node> nodes = document.scene(sceneId).nodes();
        for (const Node &node : nodes)
            document.removeNode(sceneId, node.id());
    }

    TourDocument document;
    QString sceneId;
};

QString describeBox(const QRect &box)
{
    if (box.isNull())
        return QStringLiteral("no difference");
    return QStringLiteral("difference in x %1..%2, y %3..%4")
        .arg(box.left())
        .arg(box.right())
        .arg(box.top())
        .arg(box.bottom());
}

} // namespace

class TestSceneViewMarkers : public QObject
{
    Q_OBJECT

private:
    void showScene(ProbeView &view, const QList<Node> &nodes);
    // Shows the scene's nodes and follows them as they change.
    void showScene(ProbeView &view, ShownNodes &shown);

    TestPanorama *panorama = nullptr;

private slots:
    void initTestCase();
    void cleanupTestCase();

    void markerPosition_data();
    void markerPosition();
    void markersFollowTheNodes();
    void typesWithoutPictureDrawNoMarker();
    void selection();
    void compassLiesOnTheFloorAndTurnsWithNorth();
};

void TestSceneViewMarkers::showScene(ProbeView &view, const QList<Node> &nodes)
{
    view.setPanorama(nodes, *panorama);
}

void TestSceneViewMarkers::showScene(ProbeView &view, ShownNodes &shown)
{
    view.setPanorama(shown.document.scene(shown.sceneId).nodes(), *panorama);
    view.followNodes(&shown.document, shown.sceneId);
}

void TestSceneViewMarkers::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    panorama = new TestPanorama;
}

void TestSceneViewMarkers::cleanupTestCase()
{
    delete panorama;
}

void TestSceneViewMarkers::markerPosition_data()
{
    QTest::addColumn<int>("nodeLat");
    QTest::addColumn<int>("nodeLon");
    QTest::addColumn<int>("viewLat");
    QTest::addColumn<int>("viewLon");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<bool>("mustShow");

    // One radian spans 200 / tan(35°), about 285.6 pixels, so a node d degrees off the
    // view axis (in longitude at the horizon, or in latitude straight ahead) lies
    // 285.6 tan(d) pixels from the centre. A marker centred under the crosshair may be
    // hidden by it, so only its place is checked there.
    QTest::newRow("looked at: under the crosshair") << 0 << 90000 << 0 << 90000 << QPoint(200, 200) << false;
    QTest::newRow("looked at, high on the up face") << 60000 << 0 << 60000 << 0 << QPoint(200, 200) << false;
    QTest::newRow("right face, 20 degrees right of the view") << 0 << 90000 << 0 << 70000 << QPoint(304, 200) << true;
    QTest::newRow("right face, 20 degrees left of the view") << 0 << 90000 << 0 << 110000 << QPoint(96, 200) << true;
    QTest::newRow("right face, 20 degrees above the view") << 0 << 90000 << -20000 << 90000 << QPoint(200, 96) << true;
    QTest::newRow("up face between centre and front edge") << 60000 << 0 << 45000 << 0 << QPoint(200, 124) << true;
    QTest::newRow("down face, below the view") << -50000 << 180000 << -30000 << 180000 << QPoint(200, 304) << true;
    QTest::newRow("across the half-turn line") << 0 << 179000 << 0 << -170000 << QPoint(145, 200) << true;
}

void TestSceneViewMarkers::markerPosition()
{
    QFETCH(int, nodeLat);
    QFETCH(int, nodeLon);
    QFETCH(int, viewLat);
    QFETCH(int, viewLon);
    QFETCH(QPoint, expected);
    QFETCH(bool, mustShow);

    ShownNodes nodes;
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    showScene(view, nodes);
    view.setView(viewLat, viewLon);
    const QImage without = view.frame();
    nodes.append(makeNode(1, nodeLat, nodeLon));
    const QImage with = view.frame();

    // The marker is about 45 pixels across; allow for perspective off the axis.
    const QRect allowed(expected - QPoint(32, 32), QSize(65, 65));
    const QRect box = differenceBox(without, with);
    if (mustShow)
        QVERIFY2(!box.isNull(), "the marker does not show");
    QVERIFY2(box.isNull() || allowed.contains(box), qPrintable(describeBox(box)));
}

void TestSceneViewMarkers::markersFollowTheNodes()
{
    ShownNodes nodes;
    Node node = makeNode(3, 0, -20000);
    nodes.append(node);
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    showScene(view, nodes);
    view.setView(0, 0);
    const QImage one = view.frame();

    // Moving the node moves the marker without handing the scene in again.
    node.setLon(20000);
    nodes.update(node);
    const QImage moved = view.frame();
    const QRect box = differenceBox(one, moved);
    QVERIFY2(box.left() < 120 && box.right() > 280, qPrintable(describeBox(box)));

    nodes.clear();
    const QImage none = view.frame();
    nodes.append(makeNode(3, 0, 20000));
    QCOMPARE(differenceBox(moved, view.frame()), QRect());
    QVERIFY(!differenceBox(none, moved).isNull());
}

void TestSceneViewMarkers::typesWithoutPictureDrawNoMarker()
{
    ShownNodes nodes;
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    showScene(view, nodes);
    view.setView(0, 70000);
    const QImage without = view.frame();
    const Node first = makeNode(24, 0, 90000);
    nodes.append(first);
    nodes.append(makeNode(-1, 0, 90000));
    nodes.append(makeNode(1000, 0, 90000));
    QCOMPARE(differenceBox(without, view.frame()), QRect());
    // Their selection marker still shows where they are.
    view.setSelectedNode(first.id());
    const QRect box = differenceBox(without, view.frame());
    QVERIFY2(!box.isNull() && QRect(272, 168, 65, 65).contains(box), qPrintable(describeBox(box)));
}

void TestSceneViewMarkers::selection()
{
    // 20 degrees right of the view; the placeholder sits 20 degrees left of it at (0, 0).
    const Node node = makeNode(13, 0, 40000);
    // A placeholder node has an empty id: an empty selection must not pick it.
    QList<Node> nodes{node, Node(true)};
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    showScene(view, nodes);
    view.setView(0, 20000);
    const QImage unselected = view.frame();

    view.setSelectedNode(node.id());
    const QImage selected = view.frame();
    const QRect box = differenceBox(unselected, selected);
    QVERIFY2(box.isNull() || QRect(272, 168, 65, 65).contains(box), qPrintable(describeBox(box)));

    // Ids compare exactly: other case, unknown or empty selects nothing.
    for (const QString &id : {node.id().toUpper(), QStringLiteral("0123456789abcdef"), QString()}) {
        view.setSelectedNode(id);
        QCOMPARE(differenceBox(unselected, view.frame()), QRect());
    }

    // A new scene drops the selection.
    view.setSelectedNode(node.id());
    showScene(view, nodes);
    view.setView(0, 20000);
    QCOMPARE(differenceBox(unselected, view.frame()), QRect());
}

void TestSceneViewMarkers::compassLiesOnTheFloorAndTurnsWithNorth()
{
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    // Without a scene only the compass and the crosshair cover the background.
    view.setView(-60000, 0);
    const QImage north0 = view.frame();
    const QRect centre = crosshairArea(north0.size());
    QImage background(north0.size(), QImage::Format_RGB32);
    background.fill(clearGrey);
    QImage masked = north0;
    for (int y = centre.top(); y <= centre.bottom(); ++y)
        for (int x = centre.left(); x <= centre.right(); ++x)
            masked.setPixel(x, y, clearGrey.rgb());
    // The compass is 15 units wide, 19.5 below the camera: straight down is 30 degrees
    // below the centre of this view, about 165 pixels lower.
    const QRect box = differenceBox(background, masked, 4);
    QVERIFY2(!box.isNull() && box.top() > 200 - 40 && box.contains(QPoint(200, 365)), qPrintable(describeBox(box)));

    // Turned an eighth, a square picture no longer covers the same pixels.
    view.setNorthOffset(45000);
    QVERIFY(!differenceBox(north0, view.frame()).isNull());
    // It is drawn in the panorama's frame, its top towards north: north 30 degrees to
    // the left of the camera looks the same whether the camera or north was turned.
    // (Not 45 degrees: a square picture would look the same turned either way.)
    view.setNorthOffset(0);
    view.setView(-60000, 30000);
    const QImage turned = view.frame();
    view.setNorthOffset(-30000);
    view.setView(-60000, 0);
    // The two ways round multiply the rotations in another order: allow the odd edge
    // pixel to round differently.
    QVERIFY(countDifferences(turned, view.frame(), 40) < 50);
}

QTEST_MAIN(TestSceneViewMarkers)
#include "tst_sceneviewmarkers.moc"
