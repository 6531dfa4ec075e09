// Turning the view by dragging with the mouse.

// Route test mouse events through the window system layer so that a button pressed by
// QTest stays held for the following moves.
#define QTEST_QPA_MOUSE_HANDLING

#include "probeview.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(QVector<QPoint>)

class TestSceneViewDrag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drag_data();
    void drag();
    void eachDragStartsAtItsPress();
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

    // The widget is 400 by 400: a full width or height of drag is 500 degrees.
    QTest::newRow("half the width to the right turns right 250 degrees")
        << 0 << 0 << QPoint(100, 200) << QVector<QPoint>{QPoint(300, 200)} << true << 0 << -110000;
    QTest::newRow("to the left turns left")
        << 0 << 0 << QPoint(200, 200) << QVector<QPoint>{QPoint(160, 200)} << true << 0 << -50000;
    QTest::newRow("up raises the view, clamped")
        << 0 << 0 << QPoint(200, 200) << QVector<QPoint>{QPoint(200, 120)} << true << 60000 << 0;
    QTest::newRow("down lowers the view")
        << 0 << 0 << QPoint(200, 200) << QVector<QPoint>{QPoint(200, 216)} << true << -20000 << 0;
    QTest::newRow("from a turned view across the back")
        << 10000 << 170000 << QPoint(200, 200) << QVector<QPoint>{QPoint(240, 200)} << true
        << 10000 << -140000;
    QTest::newRow("diagonal")
        << -30000 << -20000 << QPoint(300, 300) << QVector<QPoint>{QPoint(220, 284)} << true
        << -10000 << -120000;
    QTest::newRow("later moves count from the press, not the last move")
        << 0 << 0 << QPoint(100, 200)
        << QVector<QPoint>{QPoint(200, 200), QPoint(250, 150), QPoint(300, 200)} << true
        << 0 << -110000;
    QTest::newRow("moving back to the press restores the view")
        << 5000 << 20000 << QPoint(100, 100)
        << QVector<QPoint>{QPoint(300, 300), QPoint(100, 100)} << true << 5000 << 20000;
    QTest::newRow("no button held changes nothing")
        << 5000 << 20000 << QPoint(100, 200) << QVector<QPoint>{QPoint(300, 200), QPoint(300, 50)}
        << false << 5000 << 20000;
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

QTEST_MAIN(TestSceneViewDrag)
#include "tst_sceneviewdrag.moc"
