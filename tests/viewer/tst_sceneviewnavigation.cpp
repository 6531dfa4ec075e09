// Camera angles set from outside: wrapping and clamping, the angles read back, and the
// bearing reported relative to north.

#include "viewer/sceneviewwidget.h"

#include <QSignalSpy>
#include <QtTest>

#include <climits>

// Each test builds a fresh SceneViewWidget and judges it by two outputs: the realBearingChanged
// signal, caught by a QSignalSpy, and the angles that currentLat and currentLon read back. Qt Test
// calls the slot ending in _data first and then runs its partner once per row.
class TestSceneViewNavigation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setView_data();
    void setView();
    void setNorthOffset_data();
    void setNorthOffset();
    void anglesStartAtZero();
};

void TestSceneViewNavigation::initTestCase()
{
    // In test mode QStandardPaths points at separate folders, so whatever is stored through it
    // stays out of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestSceneViewNavigation::setView_data()
{
    QTest::addColumn<int>("north");
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<int>("viewLat"); // millidegrees, as currentLat reads them
    QTest::addColumn<int>("viewLon"); // millidegrees, as currentLon reads them
    QTest::addColumn<int>("bearing"); // as emitted; the latitude emitted is viewLat

    // Bearing is longitude minus north, brought into one turn: -34000 - 0 + 360000 = 326000.
    QTest::newRow("plain") << 0 << 12000 << -34000 << 12000 << -34000 << 326000;
    // Longitude runs from -180000 up to but not including 180000, so both names of this direction
    // read back as one.
    QTest::newRow("half turn wraps to the negative side") << 0 << 0 << 180000 << 0 << -180000 << 180000;
    QTest::newRow("just past the negative half turn") << 0 << 0 << -180001 << 0 << 179999 << 179999;
    QTest::newRow("one and a half turns") << 0 << 0 << 540000 << 0 << -180000 << 180000;
    QTest::newRow("negative half turn stays") << 0 << 0 << -180000 << 0 << -180000 << 180000;
    QTest::newRow("latitude clamped up") << 0 << 90000 << 0 << 60000 << 0 << 0;
    QTest::newRow("latitude clamped down") << 0 << -75000 << 0 << -60000 << 0 << 0;
    QTest::newRow("latitude at the limit") << 0 << 60000 << 0 << 60000 << 0 << 0;
    QTest::newRow("north a quarter turn right") << 90000 << 0 << 0 << 0 << 0 << 270000;
    QTest::newRow("north a quarter turn left") << -90000 << 0 << 0 << 0 << 0 << 90000;
    QTest::newRow("looking north") << 90000 << 0 << 90000 << 0 << 90000 << 0;
    QTest::newRow("north past a full turn") << 450000 << 0 << 0 << 0 << 0 << 270000;
    QTest::newRow("bearing just short of a turn") << 1 << 0 << 0 << 0 << 0 << 359999;
    // INT_MAX is 2147483647; 5965 full turns take off 2147400000 and leave 83647. Adding half a
    // turn before wrapping would overflow an int.
    QTest::newRow("largest longitude") << 0 << 0 << INT_MAX << 0 << 83647 << 83647;
    QTest::newRow("smallest longitude") << 0 << INT_MIN << INT_MIN << -60000 << -83648 << 276352;
    // 179999 minus INT_MIN does not fit in an int, so the offset has to be reduced or widened
    // before the subtraction. Without its whole turns INT_MIN is -83648, and 179999 + 83648 =
    // 263647.
    QTest::newRow("extreme north") << INT_MIN << 0 << 179999 << 0 << 179999 << 263647;
}

void TestSceneViewNavigation::setView()
{
    QFETCH(int, north);
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(int, viewLat);
    QFETCH(int, viewLon);
    QFETCH(int, bearing);

    SceneViewWidget view;
    view.setNorthOffset(north);
    // setNorthOffset emits the signal too, so the spy is attached after it; otherwise the count
    // below would be 2.
    QSignalSpy spy(&view, &SceneViewWidget::realBearingChanged);
    view.setView(lat, lon);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), viewLat);
    QCOMPARE(spy.at(0).at(1).toInt(), bearing);
    // Degrees are held as floats, so reading back may lose a millidegree.
    QVERIFY2(qAbs(view.currentLat() - viewLat) <= 1, qPrintable(QString::number(view.currentLat())));
    QVERIFY2(qAbs(view.currentLon() - viewLon) <= 1, qPrintable(QString::number(view.currentLon())));
}

void TestSceneViewNavigation::setNorthOffset_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<int>("north");
    QTest::addColumn<int>("bearing");

    QTest::newRow("no offset") << 30000 << 45000 << 0 << 45000;
    QTest::newRow("north to the right") << 0 << 0 << 90000 << 270000;
    QTest::newRow("north to the left") << -10000 << 0 << -90000 << 90000;
    QTest::newRow("looking north") << 0 << 90000 << 90000 << 0;
    // 0 - (-360000) is exactly 360000, which stays, while 370000 in the next row comes back to
    // 10000.
    QTest::newRow("exactly a full turn is kept") << 0 << 0 << -360000 << 360000;
    QTest::newRow("beyond a full turn") << 0 << 0 << -370000 << 10000;
    QTest::newRow("several turns negative") << 0 << 10000 << 1170000 << 280000;
    QTest::newRow("latitude passes through") << 60000 << -90000 << 0 << 270000;
}

// The rows keep to whole degrees inside the limits, so lat and lon are their own expected values.
// A float holds whole degrees exactly, which is why the angles are compared here without a
// tolerance.
void TestSceneViewNavigation::setNorthOffset()
{
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(int, north);
    QFETCH(int, bearing);

    SceneViewWidget view;
    view.setView(lat, lon);
    QSignalSpy spy(&view, &SceneViewWidget::realBearingChanged);
    view.setNorthOffset(north);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), lat);
    QCOMPARE(spy.at(0).at(1).toInt(), bearing);
    // The camera itself does not move.
    QCOMPARE(view.currentLat(), lat);
    QCOMPARE(view.currentLon(), lon);
}

void TestSceneViewNavigation::anglesStartAtZero()
{
    SceneViewWidget view;
    QCOMPARE(view.currentLat(), 0);
    QCOMPARE(view.currentLon(), 0);
    QSignalSpy spy(&view, &SceneViewWidget::realBearingChanged);
    // A zero offset on an untouched view is still expected to emit once.
    view.setNorthOffset(0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QCOMPARE(spy.at(0).at(1).toInt(), 0);
}

QTEST_MAIN(TestSceneViewNavigation)
#include "tst_sceneviewnavigation.moc"
