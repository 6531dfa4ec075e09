// Turning the view by dragging with the mouse: the grabbed point follows the cursor,
// as in the exported tours; the classic drag keeps the editor's earlier feel.

// Route test mouse events through the window system layer so that a button pressed by
// QTest stays held for the following moves.
#define QTEST_QPA_MOUSE_HANDLING

#include "probeview.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(QVector<QPoint>)

class TestSceneViewDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drag_data();
    void drag();
    void eachDragStartsAtItsPress();
    void grab_data();
    void grab();
    void grabbedMarkerStaysUnderTheCursor();
};

void TestSceneViewDrag::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestSceneViewDrag::drag_data()
{
    QTest::addColumn<int>("startLat");
    QTest::addColumn<int>("startLon");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QVector<QPoint>>("moves");
    QTest::addColumn<bool>("buttonHeld");
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");

    // The classic drag. The widget is 400 by 400: a full width or height of drag is
    // 500 degrees.
    QTest::newRow("half the width to the right turns right 250 degrees")
        << 0 << 0 << QPoint(100, 200) << QVector<QPoint>{QPoint(300, 200)} << true << 0 << -110000;
    QTest::newRow("to the left turns left")
        << 0 << 0 << QPoint(200, 200) << QVector<QPoint>{QPoint(160, 200)} << true << 0 << -50000;
    QTest::newRow("up raises the view, clamped")
        << 0 << 0 << QPoint(200, 200) << QVector<QPoint>{QPoint(200, 120)} << true << 60000 << 0;
    QTest::newRow("down lowers the view")
        << 0 << 0 << QPoint(200, 200) << QVector<QPoint>{QPoint(200, 216)} << true << -20000 << 0;
    QTest::newRow("from a turned view across the back")
        << 10000 << 170000 << QPoint(200, 200) << QVector<QPoint>{QPoint(240, 200)} << true << 10000 << -140000;
    QTest::newRow("diagonal") << -30000 << -20000 << QPoint(300, 300) << QVector<QPoint>{QPoint(220, 284)} << true
                              << -10000 << -120000;
    QTest::newRow("later moves count from the press, not the last move")
        << 0 << 0 << QPoint(100, 200) << QVector<QPoint>{QPoint(200, 200), QPoint(250, 150), QPoint(300, 200)} << true
        << 0 << -110000;
    QTest::newRow("moving back to the press restores the view")
        << 5000 << 20000 << QPoint(100, 100) << QVector<QPoint>{QPoint(300, 300), QPoint(100, 100)} << true << 5000
        << 20000;
    QTest::newRow("no button held changes nothing")
        << 5000 << 20000 << QPoint(100, 200) << QVector<QPoint>{QPoint(300, 200), QPoint(300, 50)} << false << 5000
        << 20000;
}

void TestSceneViewDrag::drag()
{
    QFETCH(int, startLat);
    QFETCH(int, startLon);
    QFETCH(QPoint, press);
    QFETCH(QVector<QPoint>, moves);
    QFETCH(bool, buttonHeld);
    QFETCH(int, lat);
    QFETCH(int, lon);

    ProbeView view;
    view.setClassicDrag(true);
    view.setMouseTracking(true);
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setView(startLat, startLon);

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, press);
    if (!buttonHeld)
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, press);
    QSignalSpy spy(&view, &SceneViewWidget::realBearingChanged);
    for (const QPoint &move : moves)
        QTest::mouseMove(&view, move);

    QCOMPARE(view.currentLat(), lat);
    QCOMPARE(view.currentLon(), lon);
    if (buttonHeld) {
        QCOMPARE(spy.count(), moves.size());
        QCOMPARE(spy.last().at(0).toInt(), lat);
        QCOMPARE(spy.last().at(1).toInt(), lon < 0 ? lon + 360000 : lon);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, moves.last());
    } else {
        QCOMPARE(spy.count(), 0);
    }
}

void TestSceneViewDrag::eachDragStartsAtItsPress()
{
    ProbeView view;
    view.setClassicDrag(true);
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setView(0, 0);

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QTest::mouseMove(&view, QPoint(240, 200));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(240, 200));
    QCOMPARE(view.currentLon(), 50000);

    // A second drag continues from where the first one left the camera.
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(&view, QPoint(50, 10));
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(50, 10));
    QCOMPARE(view.currentLon(), 100000);
}

namespace {
// The angle between the middle of a 400-pixel view (70 degrees high) and a point
// `offset` pixels from it, in millidegrees.
double offAxis(double offset)
{
    const double focal = 200.0 / std::tan(35.0 * M_PI / 180.0);
    return std::atan(offset / focal) * 180000.0 / M_PI;
}
} // namespace

void TestSceneViewDrag::grab_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");

    // From a level view looking at longitude 0, along the middle lines: the picture
    // moves with the cursor, so a drag to the right turns the view to the left.
    QTest::newRow("right turns left") << QPoint(200, 200) << QPoint(240, 200) << 0.0 << -offAxis(40);
    QTest::newRow("left turns right") << QPoint(200, 200) << QPoint(150, 200) << 0.0 << offAxis(50);
    QTest::newRow("across the middle") << QPoint(100, 200) << QPoint(300, 200) << 0.0 << -2.0 * offAxis(100);
    QTest::newRow("down raises the view") << QPoint(200, 200) << QPoint(200, 240) << offAxis(40) << 0.0;
    QTest::newRow("up lowers the view") << QPoint(200, 200) << QPoint(200, 130) << -offAxis(70) << 0.0;
}

void TestSceneViewDrag::grab()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, move);
    QFETCH(double, lat);
    QFETCH(double, lon);

    ProbeView view;
    QVERIFY(!view.isClassicDrag());
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setView(0, 0);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(&view, move);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, move);
    QVERIFY2(qAbs(view.currentLat() - lat) < 5, qPrintable(QString::number(view.currentLat())));
    QVERIFY2(qAbs(view.currentLon() - lon) < 5, qPrintable(QString::number(view.currentLon())));

    // Back to the press point: back to the view it started from.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, move);
    QTest::mouseMove(&view, press);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, press);
    QVERIFY(qAbs(view.currentLat()) < 5);
    QVERIFY(qAbs(view.currentLon()) < 5);
}

// Anywhere in the picture, turned and tilted: the marker grabbed (with the right
// button, which turns the view rather than moving the node) ends under the cursor.
void TestSceneViewDrag::grabbedMarkerStaysUnderTheCursor()
{
    const TestPanorama panorama;
    Node spot;
    spot.setLat(-20000);
    spot.setLon(150000);
    // The view reads the list on every repaint: it lives as long as the view.
    const QList<Node> nodes{spot};
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setPanorama(nodes, panorama);
    view.setView(-20000, 150000);
    const QPoint centre(200, 200);
    QCOMPARE(view.markerAt(centre), spot.id());

    const QVector<QPoint> targets{QPoint(330, 260), QPoint(60, 90), QPoint(250, 60)};
    QPoint at = centre;
    for (const QPoint &target : targets) {
        QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseMove(&view, (at + target) / 2);
        QTest::mouseMove(&view, target);
        QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, target);
        // The marker is about 45 pixels wide: 10 pixels off its centre is still on it,
        // and so it is on every side of the cursor.
        for (const QPoint &off : {QPoint(-10, 0), QPoint(10, 0), QPoint(0, -10), QPoint(0, 10)})
            QVERIFY2(view.markerAt(target + off) == spot.id(),
                     qPrintable(QStringLiteral("%1,%2").arg(target.x() + off.x()).arg(target.y() + off.y())));
        at = target;
    }
    QCOMPARE(view.markerAt(centre), QString());
}

QTEST_MAIN(TestSceneViewDrag)
#include "tst_sceneviewdrag.moc"
