// Hotspots in the window's viewer through real mouse events: a press on a marker
// picks its node, dragging the marker moves the node in one undoable step, the cursor
// and tool tip tell what lies under the mouse, and drags elsewhere turn the view.

// Route test mouse events through the window system layer so that a button pressed by
// QTest stays held for the following moves.
#define QTEST_QPA_MOUSE_HANDLING

#include "../viewer/probeview.h"
#include "displayframe.h"
#include "windowundertest.h"

#include <QAction>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolTip>

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979;

double focalLength(const QWidget *view)
{
    return view->height() / 2.0 / std::tan(35.0 * pi / 180.0);
}

// Where the viewer draws the direction (lat, lon) while it looks at (viewLat, viewLon).
QPoint drawnAt(const QWidget *view, double lat, double lon, double viewLat, double viewLon)
{
    auto rad = [](double d) { return d * pi / 180.0; };
    // Direction in the world, then turned into the camera's frame.
    const double x = std::cos(rad(lat)) * std::sin(rad(lon));
    const double y = std::sin(rad(lat));
    const double z = -std::cos(rad(lat)) * std::cos(rad(lon));
    const double c = std::cos(rad(viewLon)), s = std::sin(rad(viewLon));
    const double x1 = c * x + s * z, z1 = -s * x + c * z;
    const double cp = std::cos(rad(viewLat)), sp = std::sin(rad(viewLat));
    const double y2 = cp * y + sp * z1, z2 = -sp * y + cp * z1;
    const double f = focalLength(view);
    return QPoint(int(std::lround(view->width() / 2.0 + f * x1 / -z2)),
                  int(std::lround(view->height() / 2.0 - f * y2 / -z2)));
}

// Direction under a widget position, as latitude and longitude in degrees.
void pointedAt(const QWidget *view, const QPoint &p, double viewLat, double viewLon, double &lat, double &lon)
{
    auto rad = [](double d) { return d * pi / 180.0; };
    const double f = focalLength(view);
    const double x1 = p.x() - view->width() / 2.0, y2 = view->height() / 2.0 - p.y(), z2 = -f;
    const double cp = std::cos(rad(viewLat)), sp = std::sin(rad(viewLat));
    const double y = cp * y2 - sp * z2, z1 = sp * y2 + cp * z2;
    const double c = std::cos(rad(viewLon)), s = std::sin(rad(viewLon));
    const double x = c * x1 - s * z1, z = s * x1 + c * z1;
    const double length = std::sqrt(x * x + y * y + z * z);
    lat = std::asin(y / length) * 180.0 / pi;
    lon = std::atan2(x, -z) * 180.0 / pi;
}

} // namespace

class HotspotDragTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dragMovesTheNode_data();
    void dragMovesTheNode();
    void clickPicksTheNode();
    void dragElsewhereTurnsTheView();
    void cursorAndTitleTellWhatIsThere();

private:
    QString addNodeAt(int lat, int lon, const QString &title);
    SceneViewWidget *display() { return w->main().findChild<SceneViewWidget *>(QStringLiteral("display")); }
    QString undoText()
    {
        return w->main().findChild<QAction *>(QStringLiteral("action_Undo"))->text().remove(QLatin1Char('&'));
    }
    const Node &node(const QString &id) { return w->tour().sceneById(scene).nodeById(id); }

    WindowUnderTest *w = nullptr;
    QString scene;
};

void HotspotDragTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void HotspotDragTest::init()
{
    w = new WindowUnderTest;
    QVERIFY(w->ready());
    scene = w->importScene(QStringLiteral("yard.png"));
    QCOMPARE(w->currentSceneId(), scene);
}

void HotspotDragTest::cleanup()
{
    w->dialogs().questionAnswers << QMessageBox::Discard;
    delete w;
    w = nullptr;
}

// A node placed with the add button where the view looks, then titled.
QString HotspotDragTest::addNodeAt(int lat, int lon, const QString &title)
{
    display()->setView(lat, lon);
    w->main().findChild<QPushButton *>(QStringLiteral("nodeAdd_pushButton"))->click();
    const QString id = MainWindowTest::currentNodeId(w->main());
    auto *titleEdit = w->main().findChild<QLineEdit *>(QStringLiteral("nodetitle_lineEdit"));
    titleEdit->setText(title);
    emit titleEdit->editingFinished();
    return id;
}

void HotspotDragTest::dragMovesTheNode_data()
{
    QTest::addColumn<int>("nodeLat");
    QTest::addColumn<int>("nodeLon");
    QTest::addColumn<int>("viewLat");
    QTest::addColumn<int>("viewLon");
    QTest::addColumn<QPoint>("drag"); // pixels from the marker's centre

    QTest::newRow("along the horizon") << 0 << 0 << 0 << -20000 << QPoint(-90, 0);
    QTest::newRow("upward") << 0 << 10000 << 0 << 0 << QPoint(0, -70);
    QTest::newRow("diagonal, view raised") << 15000 << -30000 << 10000 << -20000 << QPoint(60, 45);
    QTest::newRow("across the back") << 0 << 175000 << 0 << 170000 << QPoint(120, 0);
}

void HotspotDragTest::dragMovesTheNode()
{
    QFETCH(int, nodeLat);
    QFETCH(int, nodeLon);
    QFETCH(int, viewLat);
    QFETCH(int, viewLon);
    QFETCH(QPoint, drag);

    SceneViewWidget *view = display();
    display()->setView(viewLat, viewLon);
    const QImage bare = displayFrame(view);
    const QString id = addNodeAt(nodeLat, nodeLon, QStringLiteral("Well"));
    // The other node is current, so the press below must pick the dragged one.
    addNodeAt(-40000, nodeLon + 90000, QStringLiteral("Bench"));
    display()->setView(viewLat, viewLon);
    const QString undoBefore = undoText();

    const QPoint press = drawnAt(view, nodeLat / 1000.0, nodeLon / 1000.0, viewLat / 1000.0, viewLon / 1000.0);
    const QRect marker = differenceBox(bare, displayFrame(view));
    QVERIFY2(marker.contains(press), "the press lands on the marker as drawn");

    const QPoint release = press + drag;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, press);
    QCOMPARE(MainWindowTest::currentNodeId(w->main()), id);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(view, press + drag * step / 4);
    // While dragging, the marker is drawn under the mouse and the view stays.
    const QImage moving = displayFrame(view);
    QCOMPARE(view->currentLat(), viewLat);
    QVERIFY2(differenceBox(bare, moving).contains(release), "the marker follows the mouse");
    QVERIFY2(!differenceBox(bare, moving).contains(press), "the marker left its old place");
    QCOMPARE(node(id).lat(), nodeLat);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, release);

    double pressLat, pressLon, releaseLat, releaseLon;
    pointedAt(view, press, viewLat / 1000.0, viewLon / 1000.0, pressLat, pressLon);
    pointedAt(view, release, viewLat / 1000.0, viewLon / 1000.0, releaseLat, releaseLon);
    double lonStep = releaseLon - pressLon;
    if (lonStep < -180.0)
        lonStep += 360.0;
    if (lonStep >= 180.0)
        lonStep -= 360.0;
    const int expectedLat = nodeLat + int(std::lround((releaseLat - pressLat) * 1000.0));
    int expectedLon = nodeLon + int(std::lround(lonStep * 1000.0));
    if (expectedLon >= 180000)
        expectedLon -= 360000;
    // A pixel of the 500-pixel view is about a tenth of a degree.
    const int tolerance = 150;
    QVERIFY2(std::abs(node(id).lat() - expectedLat) <= tolerance,
             qPrintable(QStringLiteral("lat %1, expected %2").arg(node(id).lat()).arg(expectedLat)));
    QVERIFY2(std::abs(node(id).lon() - expectedLon) <= tolerance,
             qPrintable(QStringLiteral("lon %1, expected %2").arg(node(id).lon()).arg(expectedLon)));
    QCOMPARE(display()->currentLat(), viewLat);
    QCOMPARE(MainWindowTest::currentNodeId(w->main()), id);
    QCOMPARE(undoText(), QStringLiteral("Undo Move Node"));

    w->main().findChild<QAction *>(QStringLiteral("action_Undo"))->trigger();
    QCOMPARE(node(id).lat(), nodeLat);
    QCOMPARE(node(id).lon(), nodeLon);
    QCOMPARE(undoText(), undoBefore);
    QCOMPARE(differenceBox(bare, displayFrame(view)).contains(press), true);
}

void HotspotDragTest::clickPicksTheNode()
{
    const QString well = addNodeAt(0, 0, QStringLiteral("Well"));
    const QString bench = addNodeAt(0, 30000, QStringLiteral("Bench"));
    display()->setView(0, 10000);
    QCOMPARE(MainWindowTest::currentNodeId(w->main()), bench);
    const QString undoBefore = undoText();

    SceneViewWidget *view = display();
    const QPoint at = drawnAt(view, 0, 0, 0, 10);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(view, at + QPoint(2, 1));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at + QPoint(2, 1));

    QCOMPARE(MainWindowTest::currentNodeId(w->main()), well);
    QCOMPARE(w->main().findChild<QLineEdit *>(QStringLiteral("nodetitle_lineEdit"))->text(), QStringLiteral("Well"));
    auto *list = w->main().findChild<QListView *>(QStringLiteral("node_listWidget"));
    QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(list->selectionModel()->selectedIndexes().first().data(Qt::UserRole).toString(), well);
    // A click moves nothing, and the view does not turn to the node.
    QCOMPARE(node(well).lat(), 0);
    QCOMPARE(node(well).lon(), 0);
    QCOMPARE(undoText(), undoBefore);
    QCOMPARE(view->currentLon(), 10000);
}

void HotspotDragTest::dragElsewhereTurnsTheView()
{
    const QString well = addNodeAt(0, 0, QStringLiteral("Well"));
    display()->setView(0, 0);
    const QString undoBefore = undoText();
    SceneViewWidget *view = display();
    // Well below the marker in the middle: the sky of the panorama.
    const QPoint from(view->width() / 2, view->height() / 2 + 100);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view, from + QPoint(40, 0));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, from + QPoint(40, 0));
    // The picture follows the mouse: dragged to the right, the view turns left, by the
    // angle the 40 pixels span and no more.
    QVERIFY2(view->currentLon() < 0 && view->currentLon() > -20000, qPrintable(QString::number(view->currentLon())));
    QCOMPARE(node(well).lon(), 0);
    QCOMPARE(undoText(), undoBefore);

    // A right-button drag on a marker turns the view as well.
    display()->setView(0, 0);
    const QPoint centre(view->width() / 2, view->height() / 2);
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, centre);
    QTest::mouseMove(view, centre + QPoint(40, 0));
    QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, centre + QPoint(40, 0));
    QVERIFY(view->currentLon() != 0);
    QCOMPARE(node(well).lon(), 0);
}

void HotspotDragTest::cursorAndTitleTellWhatIsThere()
{
    addNodeAt(0, 0, QStringLiteral("Old well"));
    display()->setView(0, 0);
    SceneViewWidget *view = display();
    const QPoint centre(view->width() / 2, view->height() / 2);
    const QPoint away(view->width() / 2, view->height() / 2 + 120);

    // A hover without a button held, delivered straight to the view.
    const auto hover = [view](const QPoint &at) {
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    };
    QCOMPARE(view->markerAt(centre), MainWindowTest::currentNodeId(w->main()));
    hover(centre);
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    hover(away);
    QCOMPARE(view->cursor().shape(), Qt::OpenHandCursor);

    QHelpEvent over(QEvent::ToolTip, centre, view->mapToGlobal(centre));
    QApplication::sendEvent(view, &over);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Old well"));
    QHelpEvent off(QEvent::ToolTip, away, view->mapToGlobal(away));
    QApplication::sendEvent(view, &off);
    QTRY_VERIFY(!QToolTip::isVisible());

    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(view, centre + QPoint(30, 0));
    QCOMPARE(view->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(30, 0));
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
}

QTEST_MAIN(HotspotDragTest)
#include "tst_hotspotdrag.moc"
