// Node editing through the real window: markers drawn by the viewer, the node list,
// the detail widgets, links between scenes and the project file.

#include "../viewer/probeview.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "displayframe.h"
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "shownwindow.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Blue differs from the ground by 60 in green and 140 in blue, more than the tolerance of 40 given
// to colourNear in markerFollowsTheNode. The second ground tells a second scene's picture from the
// first.
const QColor ground(40, 120, 60);
const QColor feature(30, 60, 200);
const QColor otherGround(200, 120, 40);

// An equirectangular picture of even ground with one blue block, 45 degrees across,
// centred at longitude 45 on the horizon.
QString makePanorama(const QString &folder, const QString &name, const QColor &background)
{
    // At 128 pixels for 360 degrees a pixel spans 2.8125 degrees. The block's columns 72 to 87
    // start 8 pixels right of the middle, so they run from longitude 22.5 to 67.5, and rows 24 to
    // 39 lie evenly about the horizon at row 32.
    QImage image(128, 64, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.fillRect(72, 24, 16, 16, feature);
    // The painter has to let go of the image before the image is saved.
    painter.end();
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// Where the viewer draws a point on the horizon `degrees` to the right of the view's
// centre: its vertical field is 70 degrees.
QPoint horizonPoint(const QWidget *view, double degrees)
{
    // The focal length in pixels follows from half the height being seen under 35 degrees. For a
    // view 400 high it is 200 / tan 35 = 285.6, and a point 20 degrees to the right lands 285.6 *
    // tan 20 = 104 pixels from the middle.
    const double pi = 3.14159265358979;
    const double focal = view->height() / 2.0 / std::tan(35.0 * pi / 180.0);
    return QPoint(view->width() / 2 + int(std::lround(focal * std::tan(degrees * pi / 180.0))), view->height() / 2);
}

// Words for a failed comparison of two frames. A null box means the frames were equal; otherwise
// the edges given are inclusive, as QRect counts them.
QString describeBox(const QRect &box)
{
    return box.isNull() ? QStringLiteral("no difference")
                        : QStringLiteral("difference in x %1..%2, y %3..%4")
                              .arg(box.left())
                              .arg(box.right())
                              .arg(box.top())
                              .arg(box.bottom());
}

} // namespace

// QtTest calls the private slots by name, in the order declared. It runs init and cleanup around
// each test, and around each row of a test that has a _data slot, so no window state passes from
// one row to the next. The helpers below the slots are not slots, or they would be run as tests.
class NodeEditingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void markerFollowsTheNode();
    void newNodeTakesTheView();
    void arrivalDegrees_data();
    void arrivalDegrees();
    void typingADescriptionKeepsItsOrder();
    void linkedScenes();
    void goShowsTheExportedArrivalView_data();
    void goShowsTheExportedArrivalView();
    void goWithoutDestinationStays();
    void goToOwnSceneReloadsIt();
    void fieldsSurviveTheProjectFile();
    void fieldsFollowTheDocument();
    void nothingStartsDuringLongWork();

private:
    void import(const QString &name, const QColor &background = ground);
    const Node &node(const QString &id);
    void typeInto(const char *lineEdit, const QString &text);
    // Finds a child by object name and type, and gives null when either does not match. The
    // callers use the result unchecked, so the names here have to follow the object names in the
    // window.
    template <typename T> T *widget(const char *name) { return window->findChild<T *>(QLatin1String(name)); }
    SceneViewWidget *display() { return widget<SceneViewWidget>("display"); }
    QListView *nodeList() { return widget<QListView>("node_listWidget"); }
    // A row past the end gives an invalid index, whose data reads as an empty string. Check the
    // row count before trusting an empty title.
    QModelIndex nodeRow(int row) { return nodeList()->model()->index(row, 0); }
    QString currentNodeId() { return MainWindowTest::currentNodeId(*window); }

    // Shared by all tests and removed with the test object. Pictures of earlier tests stay in it,
    // and the rows of a data-driven test write the same file name again.
    QTemporaryDir dir;
    // Made in init and deleted in cleanup, so both pointers are valid only while a test runs.
    MainWindow *window = nullptr;
    ModalWatcher *watcher = nullptr;
};

void NodeEditingTest::initTestCase()
{
    // Sends the standard locations to Qt's test folders, so the user's own settings and data are
    // left alone. It has to come before the first window is made in init.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
}

void NodeEditingTest::init()
{
    window = showMainWindow();
    watcher = new ModalWatcher;
}

void NodeEditingTest::cleanup()
{
    // With the watcher gone first, no tick can run while the window is torn down. After
    // nothingStartsDuringLongWork its onTick still refers to local variables of a function that
    // has returned.
    delete watcher;
    watcher = nullptr;
    delete window;
    window = nullptr;
}

// Adds a scene the way a user does, by the button and the file dialog. The new scene becomes the
// one on show, so after two imports the tests work in the second, which has index 1.
void NodeEditingTest::import(const QString &name, const QColor &background)
{
    // The answer is queued before the click, because the dialog is opened and answered while
    // click() is still running.
    watcher->fileAnswers << makePanorama(dir.path(), name, background);
    widget<QPushButton>("addscene_pushButton")->click();
    // Loading goes on after the click returns, so the scene can be relied on only once the work
    // has ended. A failed check leaves this helper, not the test that called it.
    QVERIFY(MainWindowTest::waitForWork(*window));
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
}

// Searches every scene, not just the one on show, since linkedScenes asks about a node after
// moving to another scene. The result refers into the tour; tests that need the old values later
// take a copy.
const Node &NodeEditingTest::node(const QString &id)
{
    const Tour &tour = MainWindowTest::tour(*window);
    for (const Scene &scene : tour.scenes()) {
        if (scene.nodeById(id).isValid())
            return scene.nodeById(id);
    }
    // A reference must outlive the call, so an id that is not found is answered with what the tour
    // returns for null ids, not with a local Node.
    return tour.sceneById(QString()).nodeById(QString());
}

// Replaces the field's text as a user would. The selection makes the first key overwrite the old
// text, and Return commits the new one. An empty text would send no key and leave the old one
// standing.
void NodeEditingTest::typeInto(const char *lineEdit, const QString &text)
{
    auto *edit = widget<QLineEdit>(lineEdit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void NodeEditingTest::markerFollowsTheNode()
{
    import(QStringLiteral("feature.png"));
    SceneViewWidget *view = display();
    // The view will look at longitude 25 and the block's centre is at 45, hence 20 degrees to the
    // right.
    const QPoint marker = horizonPoint(view, 20);

    // Looking at the blue block; a frame of the spot 20 degrees to its left, bare.
    view->setView(0, 25000);
    const QImage bare = displayFrame(view);
    // Proves the geometry before any marker exists: if the block were not drawn at this point, the
    // later checks of the marker's place would mean nothing.
    QVERIFY2(colourNear(bare.pixel(marker), feature, 40), qPrintable(describePixel(bare, marker)));
    view->setView(0, 45000);
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString id = currentNodeId();
    QVERIFY(node(id).isValid());
    QCOMPARE(nodeList()->model()->rowCount(), 1);

    // Turned away, the marker stands on the block.
    view->setView(0, 25000);
    const QImage withMarker = displayFrame(view);
    const QRect box = differenceBox(bare, withMarker);
    // The marker is about 45 pixels across in a view 400 pixels high.
    const int half = view->height() * 32 / 400;
    // One pixel more than twice the half width keeps the square centred on the marker's point. In
    // a view 400 high that is 65 by 65 pixels, room for the marker but not for one drawn at a
    // wrong angle.
    const QRect allowed(marker - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1));
    QVERIFY2(!box.isNull() && allowed.contains(box), qPrintable(describeBox(box)));

    // Picking the node in the list turns the view back to face it.
    view->setView(-30000, 160000);
    QTest::mouseClick(nodeList()->viewport(), Qt::LeftButton, {}, nodeList()->visualRect(nodeRow(0)).center());
    QCOMPARE(currentNodeId(), id);
    QCOMPARE(view->currentLat(), 0);
    QCOMPARE(view->currentLon(), 45000);

    // Another type, another marker, in the same place.
    widget<QComboBox>("nodetype_comboBox")->setCurrentIndex(13);
    QCOMPARE(node(id).type(), 13);
    view->setView(0, 25000);
    const QImage otherMarker = displayFrame(view);
    // Compared with the first marker's frame, not the bare one: a null box here would mean that
    // the new type is drawn just like the old.
    const QRect changed = differenceBox(withMarker, otherMarker);
    QVERIFY2(!changed.isNull() && allowed.contains(changed), qPrintable(describeBox(changed)));

    // Deleted, it is gone from the model, the list and the picture.
    QVERIFY(widget<QPushButton>("nodeDelete_pushButton")->isEnabled());
    widget<QPushButton>("nodeDelete_pushButton")->click();
    QCOMPARE(MainWindowTest::tour(*window).scene(0).nodeCount(), 0);
    QCOMPARE(nodeList()->model()->rowCount(), 0);
    QVERIFY(currentNodeId().isEmpty());
    QVERIFY(!widget<QPushButton>("nodeDelete_pushButton")->isEnabled());
    QVERIFY(!widget<QAction>("action_Delete_Node")->isEnabled());
    // The view still stands where the bare frame was taken, so any pixel left over from the marker
    // would show as a difference.
    QCOMPARE(differenceBox(bare, displayFrame(view)), QRect());
}

void NodeEditingTest::newNodeTakesTheView()
{
    // Without a scene there is nowhere to put a node.
    QVERIFY(!widget<QGroupBox>("nodelist_groupBox")->isEnabled());
    QVERIFY(!widget<QAction>("action_Add_Node")->isEnabled());
    // Triggering a disabled action does nothing, and no node may become current.
    widget<QAction>("action_Add_Node")->trigger();
    QVERIFY(currentNodeId().isEmpty());

    import(QStringLiteral("view.png"));
    // Angles are in thousandths of a degree: latitude 12 and longitude 34. The two values differ,
    // so a swap of them would be noticed.
    display()->setView(12000, 34000);
    widget<QAction>("action_Add_Node")->trigger();
    const Node &added = node(currentNodeId());
    QCOMPARE(added.lat(), 12000);
    QCOMPARE(added.lon(), 34000);
    QCOMPARE(added.type(), 1);
    QVERIFY(added.title().isEmpty());
    QCOMPARE(nodeList()->model()->rowCount(), 1);
    QVERIFY(nodeRow(0).data().toString().isEmpty());
    QVERIFY(nodeList()->selectionModel()->isSelected(nodeRow(0)));
    QVERIFY(widget<QAction>("action_Delete_Node")->isEnabled());

    // Move Node puts it where the view now looks.
    display()->setView(-5000, -100000);
    widget<QPushButton>("nodeSet_pushButton")->click();
    // The node is not looked up again: the reference taken after the Add must show the move, so
    // the same node has changed and no second one was made.
    QCOMPARE(added.lat(), -5000);
    QCOMPARE(added.lon(), -100000);
}

void NodeEditingTest::arrivalDegrees_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("fraction") << "45.5" << 45500 << "45.5";
    // This is -0.9 thousandths, which has to be cut to 0; rounding would store -1. The text must
    // come back as 0, without a minus sign.
    QTest::newRow("below a millidegree") << "-0.0009" << 0 << "0";
    QTest::newRow("not a number") << "north" << 0 << "0";
    QTest::newRow("negative") << "-12.25" << -12250 << "-12.25";
    // Far beyond any angle: held at the largest value rather than overflowing.
    QTest::newRow("huge") << "1e12" << std::numeric_limits<int>::max() << "2.14748e+06";
}

void NodeEditingTest::arrivalDegrees()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);

    import(QStringLiteral("arrival.png"));
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString id = currentNodeId();
    {
        // Both angles start at 1 degree, so the rows that expect 0 prove that the typed text was
        // stored and not merely that nothing happened.
        Node arriving = node(id);
        arriving.setArrivalLat(1000);
        arriving.setArrivalLon(1000);
        MainWindowTest::document(*window).updateNode(MainWindowTest::currentSceneId(*window), arriving);
    }

    typeInto("node_arrivalLat_lineEdit", typed);
    QCOMPARE(node(id).arrivalLat(), stored);
    QCOMPARE(widget<QLineEdit>("node_arrivalLat_lineEdit")->text(), shown);
    typeInto("node_arrivalLon_lineEdit", typed);
    QCOMPARE(node(id).arrivalLon(), stored);
    QCOMPARE(widget<QLineEdit>("node_arrivalLon_lineEdit")->text(), shown);
}

void NodeEditingTest::typingADescriptionKeepsItsOrder()
{
    import(QStringLiteral("describe.png"));
    widget<QPushButton>("nodeAdd_pushButton")->click();
    auto *box = widget<QPlainTextEdit>("nodedescription_plainTextEdit");
    // Every key stores the text and refreshes the widgets; the cursor stays put.
    QTest::keyClicks(box, QStringLiteral("Stairs up"));
    // Typing at the front tells a kept cursor from one thrown to either end. If each refresh sent
    // it to the end, the result would be "Stairs upOld "; if to the start, the letters would come
    // out reversed.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, QStringLiteral("Old "));
    QCOMPARE(node(currentNodeId()).description(), QStringLiteral("Old Stairs up"));
    QCOMPARE(box->toPlainText(), QStringLiteral("Old Stairs up"));
}

void NodeEditingTest::linkedScenes()
{
    import(QStringLiteral("hall.png"));
    import(QStringLiteral("garden.png"), otherGround);
    const Tour &tour = MainWindowTest::tour(*window);
    const Scene &hall = tour.scene(0);
    const Scene &garden = tour.scene(1);
    // A north of 100 degrees makes any use of it visible later: added to the arrival of 300 it
    // would give 40, subtracted it would give -160, and neither is the expected -60.
    MainWindowTest::document(*window).setSceneNorthOffset(hall.id(), 100000);
    auto *destinations = widget<QComboBox>("nodedestination_comboBox");
    auto *types = widget<QComboBox>("nodetype_comboBox");

    // In the garden (on show): a link to the hall, arriving 300 degrees from north.
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString toHall = currentNodeId();
    // The destination box lists the scenes in tour order, so 0 is the hall and 1 the garden.
    destinations->setCurrentIndex(0);
    types->setCurrentIndex(5);
    typeInto("node_arrivalLon_lineEdit", QStringLiteral("300"));
    QCOMPARE(node(toHall).destId(), hall.id());
    // The link had no title, so it took the name of its destination.
    QCOMPARE(node(toHall).title(), QStringLiteral("hall"));
    QCOMPARE(node(toHall).type(), 5);
    QCOMPARE(node(toHall).arrivalLon(), 300000);
    QCOMPARE(nodeRow(0).data().toString(), QStringLiteral("hall"));

    widget<QPushButton>("nodeGo_pushButton")->click();
    MainWindowTest::waitForWork(*window);
    QCOMPARE(MainWindowTest::currentSceneId(*window), hall.id());
    // The node that was followed belongs to the garden, so none is current after the move.
    QVERIFY(currentNodeId().isEmpty());
    QCOMPARE(display()->currentLat(), 0);
    // The stored 300 degrees, as the exported tours open it: the hall's north plays
    // no part, and the view shows it the short way round.
    QCOMPARE(display()->currentLon(), -60000);

    // And back: a titled link keeps its own title.
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString toGarden = currentNodeId();
    // The title is typed before the destination is chosen; in the other order the link would first
    // have taken the garden's name.
    typeInto("nodetitle_lineEdit", QStringLiteral("To the garden"));
    destinations->setCurrentIndex(1);
    types->setCurrentIndex(9);
    typeInto("node_arrivalLon_lineEdit", QStringLiteral("-20"));
    QCOMPARE(node(toGarden).title(), QStringLiteral("To the garden"));
    QCOMPARE(node(toGarden).destId(), garden.id());

    widget<QPushButton>("nodeGo_pushButton")->click();
    MainWindowTest::waitForWork(*window);
    QCOMPARE(MainWindowTest::currentSceneId(*window), garden.id());
    QCOMPARE(display()->currentLon(), -20000);
    QCOMPARE(nodeList()->model()->rowCount(), 1);
    // The row carries the node's id under UserRole, which shows that the garden's own link is
    // listed again and not the one just made in the hall.
    QCOMPARE(nodeRow(0).data(Qt::UserRole).toString(), toHall);

    // Clearing the destination box leaves the chosen destination in place.
    MainWindowTest::showNode(*window, toHall);
    destinations->setCurrentIndex(-1);
    QCOMPARE(node(toHall).destId(), hall.id());
    // The box itself returns to the hall too, so what it shows agrees with the stored destination.
    QCOMPARE(destinations->currentIndex(), 0);
}

void NodeEditingTest::goShowsTheExportedArrivalView_data()
{
    QTest::addColumn<int>("north");
    QTest::addColumn<int>("arrivalLat");
    QTest::addColumn<int>("arrivalLon");
    // Angles are in thousandths of a degree. The rows mix positive, negative and zero norths with
    // arrivals on both sides of the horizon, so a wrong sign or an added north shows up in at
    // least one of them.
    QTest::newRow("north at 90, looking back and up") << 90000 << 10000 << 180000;
    QTest::newRow("north at 100, past half a turn") << 100000 << 0 << 300000;
    QTest::newRow("no north, down and left") << 0 << -30000 << -90000;
    QTest::newRow("north at -45, straight ahead") << -45000 << 20000 << 0;
}

// Go to Destination shows the view both exported tours open the destination at.
void NodeEditingTest::goShowsTheExportedArrivalView()
{
    QFETCH(int, north);
    QFETCH(int, arrivalLat);
    QFETCH(int, arrivalLon);
    import(QStringLiteral("from.png"));
    import(QStringLiteral("to.png"), otherGround);
    const Tour &tour = MainWindowTest::tour(*window);
    // On show: "to", with a link back to "from", whose north is set.
    MainWindowTest::document(*window).setSceneNorthOffset(tour.scene(0).id(), north);
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString id = currentNodeId();
    widget<QComboBox>("nodetype_comboBox")->setCurrentIndex(3);
    widget<QComboBox>("nodedestination_comboBox")->setCurrentIndex(0);
    {
        Node arriving = node(id);
        arriving.setArrivalLat(arrivalLat);
        arriving.setArrivalLon(arrivalLon);
        MainWindowTest::document(*window).updateNode(MainWindowTest::currentSceneId(*window), arriving);
    }
    // A copy, taken once the arrival is stored, so that both exporters describe the very link that
    // Go then follows.
    const Node link = node(id);
    const QJsonObject pannellum = PannellumExport::hotspot(tour, link);
    const QJsonObject marzipano = MarzipanoExport::hotspot(tour, link).value("initialViewParameters").toObject();

    widget<QPushButton>("nodeGo_pushButton")->click();
    MainWindowTest::waitForWork(*window);
    QCOMPARE(MainWindowTest::currentSceneId(*window), tour.scene(0).id());
    const int lat = display()->currentLat();
    const int lon = display()->currentLon();
    // Longitudes name the same direction when they differ by whole turns.
    auto sameDirection = [](double a, double b) { return std::fmod(std::fabs(a - b) + 0.5, 360000.0) <= 1.0; };
    QCOMPARE(lat, int(std::lround(pannellum.value("targetPitch").toDouble() * 1000)));
    QVERIFY2(sameDirection(lon, pannellum.value("targetYaw").toDouble() * 1000), qPrintable(QString::number(lon)));
    // Marzipano's angles are radians and its pitch grows downwards.
    const double radiansToMilli = 180000 / 3.141592654;
    // The pitch has the opposite sign, so the two are added: a latitude of 10000 goes with about
    // -0.17453 radians, or -10000 after scaling, and the sum is near 0.
    QVERIFY(std::fabs(lat + marzipano.value("pitch").toDouble() * radiansToMilli) <= 1.0);
    QVERIFY2(sameDirection(lon, marzipano.value("yaw").toDouble() * radiansToMilli), qPrintable(QString::number(lon)));
}

void NodeEditingTest::goWithoutDestinationStays()
{
    import(QStringLiteral("stay.png"));
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString id = currentNodeId();
    // Turned away from where the node was added, so that a jump to the node or to a default view
    // would be noticed.
    display()->setView(10000, 20000);
    widget<QPushButton>("nodeGo_pushButton")->click();
    MainWindowTest::waitForWork(*window);
    QCOMPARE(currentNodeId(), id);
    QCOMPARE(display()->currentLon(), 20000);
    QCOMPARE(display()->currentLat(), 10000);
}

void NodeEditingTest::goToOwnSceneReloadsIt()
{
    import(QStringLiteral("loop.png"));
    const Scene &scene = MainWindowTest::tour(*window).scene(0);
    // Two nodes, so that a reload that lost, doubled or reordered them would show in the
    // comparison below. The second is the current one and gets the link.
    widget<QPushButton>("nodeAdd_pushButton")->click();
    widget<QPushButton>("nodeAdd_pushButton")->click();
    widget<QComboBox>("nodedestination_comboBox")->setCurrentIndex(0);
    typeInto("node_arrivalLon_lineEdit", QStringLiteral("90"));
    // A copy by value, which keeps the nodes as they were before the scene is loaded again.
    const QList<Node> before = scene.nodes();

    widget<QPushButton>("nodeGo_pushButton")->click();
    MainWindowTest::waitForWork(*window);
    QCOMPARE(MainWindowTest::currentSceneId(*window), scene.id());
    QVERIFY(currentNodeId().isEmpty());
    QCOMPARE(display()->currentLon(), 90000);
    QCOMPARE(scene.nodeCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(scene.node(i).id(), before.at(i).id());
        QCOMPARE(scene.node(i).destId(), before.at(i).destId());
        QCOMPARE(scene.node(i).lon(), before.at(i).lon());
    }
    QCOMPARE(nodeList()->model()->rowCount(), 2);
}

void NodeEditingTest::fieldsSurviveTheProjectFile()
{
    import(QStringLiteral("saved.png"));
    import(QStringLiteral("target.png"), otherGround);
    const Tour &tour = MainWindowTest::tour(*window);
    display()->setView(15000, -60000);
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString id = currentNodeId();
    // The title comes before the destination, as a typed title is kept when a scene is chosen.
    typeInto("nodetitle_lineEdit", QStringLiteral("Gate"));
    widget<QComboBox>("nodedestination_comboBox")->setCurrentIndex(0);
    widget<QComboBox>("nodetype_comboBox")->setCurrentIndex(14);
    typeInto("node_arrivalLat_lineEdit", QStringLiteral("-7.5"));
    // Uses all three decimals that a thousandth of a degree can hold, so a digit lost in typing,
    // saving or loading would show.
    typeInto("node_arrivalLon_lineEdit", QStringLiteral("123.456"));
    QTest::keyClicks(widget<QPlainTextEdit>("nodedescription_plainTextEdit"), QStringLiteral("Old gate"));
    typeInto("nodeUrl_lineEdit", QStringLiteral("https://example.org/gate"));
    // This second node exists only to be saved once and then deleted.
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString dropped = currentNodeId();

    const QString file = dir.path() + QStringLiteral("/fields.vtp");
    QVERIFY(MainWindowTest::document(*window).save(file));
    // A node deleted after a save is gone from the next one too.
    QCOMPARE(currentNodeId(), dropped);
    widget<QAction>("action_Delete_Node")->trigger();
    QVERIFY(tour.isModified());
    QVERIFY(MainWindowTest::document(*window).save(file));

    // A separate Tour, read from the file alone, so nothing still held by the window can make the
    // checks pass.
    Tour loaded;
    QVERIFY(loaded.load(file));
    // The nodes were added in the second scene, the one on show after the imports.
    const Scene &scene = loaded.scene(1);
    QCOMPARE(scene.nodeCount(), 1);
    const Node &gate = scene.nodes().at(0);
    QCOMPARE(gate.id(), id);
    QCOMPARE(gate.title(), QStringLiteral("Gate"));
    QCOMPARE(gate.type(), 14);
    QCOMPARE(gate.lat(), 15000);
    QCOMPARE(gate.lon(), -60000);
    QCOMPARE(gate.destId(), tour.scene(0).id());
    QCOMPARE(gate.arrivalLat(), -7500);
    QCOMPARE(gate.arrivalLon(), 123456);
    QCOMPARE(gate.description(), QStringLiteral("Old gate"));
    QCOMPARE(gate.url(), QStringLiteral("https://example.org/gate"));
}

// The list and the fields show what the document holds the moment it changes, however
// it changed (an undo, a step shown elsewhere), with nobody asking them to refresh.
void NodeEditingTest::fieldsFollowTheDocument()
{
    import(QStringLiteral("follow.png"));
    TourDocument &document = MainWindowTest::document(*window);
    const QString sceneId = MainWindowTest::currentSceneId(*window);
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString id = currentNodeId();
    // Counted after the Add, so its step is included. The direct updateNode is expected to add
    // none, which is why the single undo at the end takes back the Add and the node with it.
    const int steps = MainWindowTest::undoStack(*window).count();

    Node changed = node(id);
    changed.setTitle(QStringLiteral("Gate"));
    changed.setDescription(QStringLiteral("The old gate"));
    changed.setUrl(QStringLiteral("https://example.org/gate"));
    changed.setType(13);
    changed.setArrivalLat(45500);
    // Goes straight to the document, past the widgets, so they can show the new values only by
    // following its change.
    document.updateNode(sceneId, changed);
    QCOMPARE(widget<QLineEdit>("nodetitle_lineEdit")->text(), QStringLiteral("Gate"));
    QCOMPARE(widget<QPlainTextEdit>("nodedescription_plainTextEdit")->toPlainText(), QStringLiteral("The old gate"));
    QCOMPARE(widget<QLineEdit>("nodeUrl_lineEdit")->text(), QStringLiteral("https://example.org/gate"));
    QCOMPARE(widget<QComboBox>("nodetype_comboBox")->currentIndex(), 13);
    QCOMPARE(widget<QLineEdit>("node_arrivalLat_lineEdit")->text(), QStringLiteral("45.5"));
    QCOMPARE(nodeRow(0).data().toString(), QStringLiteral("Gate"));
    // Showing it made no step of its own.
    QCOMPARE(MainWindowTest::undoStack(*window).count(), steps);

    // Undone, the new node is gone from the list, and no node is edited any more.
    MainWindowTest::undoStack(*window).undo();
    QCOMPARE(nodeList()->model()->rowCount(), 0);
    QVERIFY(currentNodeId().isEmpty());
    QVERIFY(widget<QLineEdit>("nodetitle_lineEdit")->text().isEmpty());
    QVERIFY(!widget<QGroupBox>("nodedetails_groupBox")->isEnabled());
    QVERIFY(!widget<QPushButton>("nodeDelete_pushButton")->isEnabled());
}

void NodeEditingTest::nothingStartsDuringLongWork()
{
    import(QStringLiteral("busy.png"));
    widget<QPushButton>("nodeAdd_pushButton")->click();
    const QString id = currentNodeId();
    const Scene &scene = MainWindowTest::tour(*window).scene(0);
    Node linked = node(id);
    // With a destination set, Go has somewhere to lead. Following a link to the own scene clears
    // the current node, as goToOwnSceneReloadsIt shows, so the check of the current id would catch
    // it.
    linked.setDestId(scene.id());
    MainWindowTest::document(*window).updateNode(scene.id(), linked);
    // Moves the view off the node's latitude of 0, so that a Move Node let through would store
    // 5000.
    display()->setView(5000, 5000);

    int dialogs = 0;
    // Counts a properties dialog that opens in spite of the running work and closes it at once, so
    // that a modal one ends in a failed check and does not block the test. Hidden windows are
    // passed over, as topLevelWidgets lists them too.
    watcher->onTick = [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->objectName() == QLatin1String("TourPropertiesDialog")) {
                ++dialogs;
                top->close();
            }
        }
    };
    // Only marks work as running, so the clicks meet the busy state without depending on how long
    // a real job takes.
    MainWindowTest::setWorkRunning(*window, true);
    widget<QPushButton>("nodeAdd_pushButton")->click();
    widget<QPushButton>("nodeSet_pushButton")->click();
    widget<QPushButton>("nodeDelete_pushButton")->click();
    widget<QPushButton>("nodeGo_pushButton")->click();
    widget<QAction>("action_Properties")->trigger();
    MainWindowTest::setWorkRunning(*window, false);

    QCOMPARE(scene.nodeCount(), 1);
    QCOMPARE(node(id).lat(), 0);
    // The count alone could not tell an Add followed by a Delete from neither, as both leave one
    // node. The current id can, because an Add makes its new node current.
    QCOMPARE(currentNodeId(), id);
    QCOMPARE(display()->currentLon(), 5000);
    QCOMPARE(dialogs, 0);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included after it; without that the test would not link.
QTEST_MAIN(NodeEditingTest)
#include "tst_nodeediting.moc"
