// Markers under the mouse: which node a position of the view hits, the signals of a
// press and of a drag on a marker, and presses that still turn the view.

// Route test mouse events through the window system layer so that a button pressed by
// QTest stays held for the following moves.
#define QTEST_QPA_MOUSE_HANDLING

#include "probeview.h"
#include "testpanorama.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

Node makeNode(int lat, int lon)
{
    Node node;
    node.setLat(lat);
    node.setLon(lon);
    return node;
}

} // namespace

class TestSceneViewPicking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void markerUnderPosition_data();
    void markerUnderPosition();
    void nearestCentreWinsWhereMarkersOverlap();
    void nothingToPickWithoutScene();
    void pressAndDragSignals();
    void clickPicksWithoutMoving();

private:
    // Shows the nodes at 400 by 400 with the view at (lat, lon).
    bool show(ProbeView &view, const QList<Node> &nodes, int lat, int lon)
    {
        if (!view.showAt(QSize(400, 400)))
            return false;
        view.setPanorama(nodes, *panorama);
        view.setView(lat, lon);
        return true;
    }

    TestPanorama *panorama = nullptr;
};

void TestSceneViewPicking::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    panorama = new TestPanorama;
}

void TestSceneViewPicking::cleanupTestCase()
{
    delete panorama;
}

void TestSceneViewPicking::markerUnderPosition_data()
{
    QTest::addColumn<int>("nodeLat");
    QTest::addColumn<int>("nodeLon");
    QTest::addColumn<int>("viewLat");
    QTest::addColumn<int>("viewLon");
    QTest::addColumn<QPoint>("drawnAt");

    // In the 400-pixel view one radian spans about 285.6 pixels, so a node d degrees off
    // the view axis lies 285.6 tan(d) pixels from the centre; a marker is about 9
    // degrees (some 45 pixels) wide.
    QTest::newRow("looked at") << 0 << 90000 << 0 << 90000 << QPoint(200, 200);
    QTest::newRow("20 degrees right") << 0 << 90000 << 0 << 70000 << QPoint(304, 200);
    QTest::newRow("20 degrees above") << 0 << 90000 << -20000 << 90000 << QPoint(200, 96);
    QTest::newRow("up face") << 60000 << 0 << 45000 << 0 << QPoint(200, 124);
    QTest::newRow("down face") << -50000 << 180000 << -30000 << 180000 << QPoint(200, 304);
    QTest::newRow("across the half-turn line") << 0 << 179000 << 0 << -170000 << QPoint(145, 200);
}

void TestSceneViewPicking::markerUnderPosition()
{
    QFETCH(int, nodeLat);
    QFETCH(int, nodeLon);
    QFETCH(int, viewLat);
    QFETCH(int, viewLon);
    QFETCH(QPoint, drawnAt);

    ProbeView view;
    // A second node straight behind the camera is never hit through the front.
    const QList<Node> nodes{makeNode(nodeLat, nodeLon), makeNode(-nodeLat, nodeLon + 180000)};
    QVERIFY(show(view, nodes, viewLat, viewLon));

    QCOMPARE(view.markerAt(drawnAt), nodes[0].id());
    QCOMPARE(view.markerAt(drawnAt + QPoint(15, -15)), nodes[0].id());
    QCOMPARE(view.markerAt(drawnAt + QPoint(40, 0)), QString());
    QCOMPARE(view.markerAt(drawnAt + QPoint(0, 40)), QString());
}

void TestSceneViewPicking::nearestCentreWinsWhereMarkersOverlap()
{
    ProbeView view;
    const QList<Node> nodes{makeNode(0, 0), makeNode(0, 4000)};
    QVERIFY(show(view, nodes, 0, 0));
    QCOMPARE(view.markerAt(QPoint(200, 200)), nodes[0].id());
    QCOMPARE(view.markerAt(QPoint(220, 200)), nodes[1].id());
}

void TestSceneViewPicking::nothingToPickWithoutScene()
{
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    QCOMPARE(view.markerAt(QPoint(200, 200)), QString());
    const QList<Node> nodes{makeNode(0, 0)};
    view.setPanorama(nodes, *panorama);
    QVERIFY(view.clearScene());
    QCOMPARE(view.markerAt(QPoint(200, 200)), QString());
}

void TestSceneViewPicking::pressAndDragSignals()
{
    ProbeView view;
    const QList<Node> nodes{makeNode(0, 20000)};
    QVERIFY(show(view, nodes, 0, 0));
    QSignalSpy picked(&view, &SceneViewWidget::nodePicked);
    QSignalSpy dragged(&view, &SceneViewWidget::nodeDragged);
    QSignalSpy turned(&view, &SceneViewWidget::realBearingChanged);

    // 20 degrees right of the centre: 285.6 tan(20) = 104 pixels.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(304, 200));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toString(), nodes[0].id());
    QTest::mouseMove(&view, QPoint(250, 200));
    QTest::mouseMove(&view, QPoint(200, 200));
    QCOMPARE(dragged.count(), 0);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));

    QCOMPARE(dragged.count(), 1);
    QCOMPARE(dragged.first().at(0).toString(), nodes[0].id());
    QVERIFY2(qAbs(dragged.first().at(1).toInt()) <= 100, "stays on the horizon");
    QVERIFY2(qAbs(dragged.first().at(2).toInt()) <= 150, "dropped under the crosshair");
    // The view did not turn, and the node list is left to its owner.
    QCOMPARE(turned.count(), 0);
    QCOMPARE(view.currentLon(), 0);
    QCOMPARE(nodes[0].lon(), 20000);
}

void TestSceneViewPicking::clickPicksWithoutMoving()
{
    ProbeView view;
    const QList<Node> nodes{makeNode(0, 0)};
    QVERIFY(show(view, nodes, 0, 0));
    QSignalSpy picked(&view, &SceneViewWidget::nodePicked);
    QSignalSpy dragged(&view, &SceneViewWidget::nodeDragged);

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QTest::mouseMove(&view, QPoint(202, 201));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(202, 201));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(dragged.count(), 0);
    QCOMPARE(view.currentLon(), 0);
}

QTEST_MAIN(TestSceneViewPicking)
#include "tst_sceneviewpicking.moc"
