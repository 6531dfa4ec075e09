// Drawing of the cube: which face shows where, which way round, without gaps, before
// and after a scene, and with a non-square widget.

#include "probeview.h"
#include "testpanorama.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct ColourProbe {
    QPoint point;
    QColor colour;
};

enum Face { Front, Right, Back, Left, Up, Down };

QColor bg(int face)
{
    return TestPanorama::background(face);
}

} // namespace

Q_DECLARE_METATYPE(ColourProbe)
Q_DECLARE_METATYPE(QVector<ColourProbe>)

class TestSceneViewCube : public QObject
{
    Q_OBJECT

private:
    void checkProbes(const QImage &frame, const QVector<ColourProbe> &probes);
    // Shows the test panorama in a widget of this size, looks at (lat, lon) and
    // checks the frame against the probes of the current data row.
    void checkViewFromData(const QSize &size);

private slots:
    void initTestCase();

    void clearSceneBeforeShownFails();
    void shadersBuild();
    void frameWithoutScene_data();
    void frameWithoutScene();

    void faceInViewDirection_data();
    void faceInViewDirection();
    void facesMeetTheRightWayRound_data();
    void facesMeetTheRightWayRound();
    void noGapAlongEdges_data();
    void noGapAlongEdges();

    void sceneHandedInBeforeShown();
    void sceneSurvivesAMoveToAnotherWindow();
    void emptyFaceDoesNotStopDrawing();
    void secondSceneKeepsCameraAndResetsState();
    void clearSceneRemovesFaces();
    void wideWidgetKeepsVerticalField_data();
    void wideWidgetKeepsVerticalField();
};

void TestSceneViewCube::checkProbes(const QImage &frame, const QVector<ColourProbe> &probes)
{
    for (const ColourProbe &probe : probes) {
        QVERIFY2(colourNear(frame.pixel(probe.point), probe.colour),
                 qPrintable(describePixel(frame, probe.point)
                            + QStringLiteral(", expected rgb(%1,%2,%3)")
                                  .arg(probe.colour.red())
                                  .arg(probe.colour.green())
                                  .arg(probe.colour.blue())));
    }
}

void TestSceneViewCube::checkViewFromData(const QSize &size)
{
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(QVector<ColourProbe>, probes);

    TestPanorama panorama;
    QList<Node> nodes;
    ProbeView view;
    QVERIFY(view.showAt(size));
    view.setPanorama(nodes, panorama);
    view.setView(lat, lon);
    checkProbes(view.frame(), probes);
}

void TestSceneViewCube::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestSceneViewCube::clearSceneBeforeShownFails()
{
    ProbeView view;
    QVERIFY(!view.clearScene());
}

void TestSceneViewCube::shadersBuild()
{
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    QCOMPARE(view.shaderErrorLog(), QString());
    QVERIFY(view.isVisible());
}

void TestSceneViewCube::frameWithoutScene_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");

    // Views that keep the compass on the floor out of sight.
    QTest::newRow("ahead") << 0 << 0;
    QTest::newRow("right") << 0 << 90000;
    QTest::newRow("up and back") << 30000 << -120000;
}

void TestSceneViewCube::frameWithoutScene()
{
    QFETCH(int, lat);
    QFETCH(int, lon);

    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setView(lat, lon);
    const QImage frame = view.frame();
    for (const QPoint &corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 399), QPoint(399, 399)})
        QVERIFY2(colourNear(frame.pixel(corner), clearGrey, 1), qPrintable(describePixel(frame, corner)));
    // Only the crosshair, fixed in the middle whatever the view, covers the background.
    const QRect centre = crosshairArea(frame.size());
    const int pixels = frame.width() * frame.height();
    const int area = centre.width() * centre.height();
    QCOMPARE(countColour(frame, clearGrey, 1, centre), pixels - area);
    QVERIFY(countColour(frame, clearGrey, 1, QRect()) < pixels - area / 20);
}

void TestSceneViewCube::faceInViewDirection_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<int>("face");

    QTest::newRow("front") << 0 << 0 << int(Front);
    QTest::newRow("right") << 0 << 90000 << int(Right);
    QTest::newRow("back") << 0 << 180000 << int(Back);
    QTest::newRow("left") << 0 << -90000 << int(Left);
    QTest::newRow("up, as far as allowed") << 60000 << 0 << int(Up);
    QTest::newRow("down, as far as allowed") << -60000 << 0 << int(Down);
    QTest::newRow("up, turned to the back") << 60000 << 180000 << int(Up);
    QTest::newRow("back, reached from the far side") << 0 << -180000 << int(Back);
}

void TestSceneViewCube::faceInViewDirection()
{
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(int, face);

    TestPanorama panorama;
    QList<Node> nodes;
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setPanorama(nodes, panorama);
    view.setView(lat, lon);
    const QImage frame = view.frame();
    // Around the centre, just clear of the crosshair.
    checkProbes(frame,
                {{QPoint(160, 200), bg(face)},
                 {QPoint(240, 200), bg(face)},
                 {QPoint(200, 164), bg(face)},
                 {QPoint(200, 236), bg(face)}});
}

void TestSceneViewCube::facesMeetTheRightWayRound_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<QVector<ColourProbe>>("probes");

    // Looking at the middle of an edge puts that edge through the centre of the
    // frame, horizontal for the up and down edges, vertical for the side ones. Each
    // face's bands show which of its image edges lies along the seam.
    QTest::newRow("up above front") << 45000 << 0
                                    << QVector<ColourProbe>{{QPoint(260, 100), bg(Up)},
                                                            {QPoint(260, 192), TestPanorama::bottomBand},
                                                            {QPoint(260, 208), TestPanorama::topBand},
                                                            {QPoint(260, 300), bg(Front)}};
    QTest::newRow("down below front") << -45000 << 0
                                      << QVector<ColourProbe>{{QPoint(260, 100), bg(Front)},
                                                              {QPoint(260, 192), TestPanorama::bottomBand},
                                                              {QPoint(260, 208), TestPanorama::topBand},
                                                              {QPoint(260, 300), bg(Down)}};
    QTest::newRow("left beside front") << 0 << -45000
                                       << QVector<ColourProbe>{{QPoint(100, 260), bg(Left)},
                                                               {QPoint(192, 260), bg(Left)},
                                                               {QPoint(208, 260), TestPanorama::leftBand},
                                                               {QPoint(300, 260), bg(Front)}};
    QTest::newRow("right beside front") << 0 << 45000
                                        << QVector<ColourProbe>{{QPoint(100, 260), bg(Front)},
                                                                {QPoint(192, 260), bg(Front)},
                                                                {QPoint(208, 260), TestPanorama::leftBand},
                                                                {QPoint(300, 260), bg(Right)}};
    QTest::newRow("back beside left") << 0 << -135000
                                      << QVector<ColourProbe>{{QPoint(100, 260), bg(Back)},
                                                              {QPoint(192, 260), bg(Back)},
                                                              {QPoint(208, 260), TestPanorama::leftBand},
                                                              {QPoint(300, 260), bg(Left)}};
    QTest::newRow("up above right") << 45000 << 90000
                                    << QVector<ColourProbe>{{QPoint(260, 100), bg(Up)},
                                                            {QPoint(260, 192), bg(Up)},
                                                            {QPoint(260, 208), TestPanorama::topBand},
                                                            {QPoint(260, 300), bg(Right)}};
    QTest::newRow("up above back") << 45000 << 180000
                                   << QVector<ColourProbe>{{QPoint(260, 100), bg(Up)},
                                                           {QPoint(260, 192), TestPanorama::topBand},
                                                           {QPoint(260, 208), TestPanorama::topBand},
                                                           {QPoint(260, 300), bg(Back)}};
}

void TestSceneViewCube::facesMeetTheRightWayRound()
{
    checkViewFromData(QSize(400, 400));
}

void TestSceneViewCube::noGapAlongEdges_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");

    // Every corner of the cube, every side edge and the up face seen whole enough to
    // show all four of its edges. Down-looking views stay clear of the compass.
    for (int lon : {45000, 135000, -135000, -45000}) {
        QTest::addRow("upper corner at %d", lon) << 20000 << lon;
        QTest::addRow("lower corner at %d", lon) << -20000 << lon;
        QTest::addRow("side edge at %d", lon) << 0 << lon;
        QTest::addRow("up face edges from %d", lon) << 60000 << lon;
    }
    QTest::newRow("corner dead on") << 35264 << 45000;
}

void TestSceneViewCube::noGapAlongEdges()
{
    QFETCH(int, lat);
    QFETCH(int, lon);

    TestPanorama panorama;
    QList<Node> nodes;
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setPanorama(nodes, panorama);
    view.setView(lat, lon);
    const QImage frame = view.frame();
    QCOMPARE(countColour(frame, clearGrey, 4, crosshairArea(frame.size())), 0);
}

void TestSceneViewCube::sceneHandedInBeforeShown()
{
    TestPanorama panorama;
    QList<Node> nodes;
    ProbeView view;
    view.setPanorama(nodes, panorama);
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setView(0, -90000);
    const QImage frame = view.frame();
    QVERIFY2(colourNear(frame.pixel(240, 200), bg(Left)), qPrintable(describePixel(frame, QPoint(240, 200))));
}

// A widget moved into another window gets a new OpenGL context: what the old one held
// (faces, markers, the shader program) is made again in the new one.
void TestSceneViewCube::sceneSurvivesAMoveToAnotherWindow()
{
    TestPanorama panorama;
    Node node;
    node.setLon(20000);
    QList<Node> nodes{node};
    QWidget host; // before the view: the view must go first
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setPanorama(nodes, panorama);
    view.setView(0, -30000);
    const QImage before = view.frame();
    // The faces fill the view: hardly any background shows.
    QVERIFY(countColour(before, clearGrey, 1, crosshairArea(before.size())) < before.width() * before.height() / 20);

    view.setParent(&host);
    view.move(0, 0);
    host.resize(400, 400);
    host.show();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QImage after = view.frame();
    QCOMPARE(after.size(), before.size());
    QCOMPARE(view.shaderErrorLog(), QString());
    QCOMPARE(countDifferences(before, after), 0);

    // And back out on its own: a third context, and the scene can still be cleared.
    view.setParent(nullptr);
    QVERIFY(view.showAt(QSize(400, 400)));
    QCOMPARE(countDifferences(before, view.frame()), 0);
    QVERIFY(view.clearScene());
}

void TestSceneViewCube::emptyFaceDoesNotStopDrawing()
{
    TestPanorama panorama;
    static_cast<QImage &>(panorama.faces[Back]) = QImage();
    QList<Node> nodes;
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setPanorama(nodes, panorama);
    view.setView(0, 180000);
    view.frame();
    // The faces that have pixels still show.
    view.setView(0, 135000);
    const QImage frame = view.frame();
    QVERIFY2(colourNear(frame.pixel(100, 200), bg(Right)), qPrintable(describePixel(frame, QPoint(100, 200))));
}

void TestSceneViewCube::secondSceneKeepsCameraAndResetsState()
{
    TestPanorama first;
    TestPanorama second(true);
    QList<Node> nodes;
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setPanorama(nodes, first);
    view.setView(20000, 90000);
    view.setNorthOffset(45000);

    QSignalSpy spy(&view, &SceneViewWidget::realBearingChanged);
    view.setPanorama(nodes, second);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(view.currentLat(), 0);
    QCOMPARE(view.currentLon(), 0);

    // The camera still looks right; every face now comes from the second scene.
    const QImage frame = view.frame();
    QVERIFY2(colourNear(frame.pixel(240, 200), TestPanorama::otherBackground(Right)),
             qPrintable(describePixel(frame, QPoint(240, 200))));
    QCOMPARE(countColour(frame, bg(Right), 24, QRect()), 0);

    // North was reset along with the angles.
    view.setView(0, 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 0);
}

void TestSceneViewCube::clearSceneRemovesFaces()
{
    TestPanorama panorama;
    // A node in sight: clearing must forget the node list along with the faces.
    Node node;
    node.setLon(20000);
    QList<Node> nodes{node};
    ProbeView view;
    QVERIFY(view.showAt(QSize(400, 400)));
    view.setPanorama(nodes, panorama);
    view.setView(0, 0);
    view.setNorthOffset(90000);
    QVERIFY(view.clearScene());

    const QImage frame = view.frame();
    const QRect centre = crosshairArea(frame.size());
    QCOMPARE(countColour(frame, clearGrey, 1, centre),
             frame.width() * frame.height() - centre.width() * centre.height());

    QSignalSpy spy(&view, &SceneViewWidget::realBearingChanged);
    view.setView(0, 0);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 0);
    // Clearing twice is harmless.
    QVERIFY(view.clearScene());
}

void TestSceneViewCube::wideWidgetKeepsVerticalField_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<QVector<ColourProbe>>("probes");

    // 800 by 400 with a 70 degree vertical field: one radian spans 200 / tan(35°),
    // about 285.6 pixels, across as well as down. The front-right edge at 45 degrees
    // lands near x = 400 + 285.6; the front-up edge, seen from 20 degrees up, near
    // y = 200 - 285.6 tan(25°), about 67.
    QTest::newRow("across") << 0 << 0
                            << QVector<ColourProbe>{{QPoint(660, 200), bg(Front)},
                                                    {QPoint(705, 200), TestPanorama::leftBand},
                                                    {QPoint(760, 200), bg(Right)}};
    QTest::newRow("down") << 20000 << 0
                          << QVector<ColourProbe>{{QPoint(400, 25), bg(Up)},
                                                  {QPoint(400, 57), TestPanorama::bottomBand},
                                                  {QPoint(400, 77), TestPanorama::topBand},
                                                  {QPoint(400, 150), bg(Front)}};
}

void TestSceneViewCube::wideWidgetKeepsVerticalField()
{
    checkViewFromData(QSize(800, 400));
}

QTEST_MAIN(TestSceneViewCube)
#include "tst_sceneviewcube.moc"
