// The editor's viewer shows the logo over the tripod as the exported tours do: on the
// floor, the right way round when facing north, and shown again when it changes.

#include "displayframe.h"
#include "mainwindowaccess.h"
#include "shownwindow.h"
#include "model/tourproperties.h"
#include "viewer/sceneviewwidget.h"

#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QColor red(230, 20, 20);
const QColor green(20, 200, 20);
const QColor blue(20, 20, 230);
const QColor grey(128, 128, 128);

bool near(QRgb pixel, const QColor &colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 40 && qAbs(qGreen(pixel) - colour.green()) < 40
        && qAbs(qBlue(pixel) - colour.blue()) < 40;
}

QString described(const QImage &frame, const QPoint &point)
{
    const QRgb p = frame.pixel(point);
    return QStringLiteral("(%1, %2) is rgb(%3, %4, %5)")
        .arg(point.x())
        .arg(point.y())
        .arg(qRed(p))
        .arg(qGreen(p))
        .arg(qBlue(p));
}

// Where a direction `below` degrees under the view's centre lands, looking 60 degrees
// down with the viewer's 70-degree vertical field.
int rowBelowCentre(int height, double below)
{
    const double rad = 3.14159265358979323846 / 180.0;
    return int(height / 2.0 + std::tan(below * rad) / std::tan(35.0 * rad) * height / 2.0);
}

} // namespace

class TestLogoView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void editorShowsTheLogo();
};

void TestLogoView::editorShowsTheLogo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString image = dir.filePath("floor.png");
    QImage panorama(512, 256, QImage::Format_RGB32);
    panorama.fill(grey);
    QVERIFY(panorama.save(image));
    const QString logo = dir.filePath("logo.png");
    QImage picture(200, 200, QImage::Format_ARGB32);
    picture.fill(blue);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 100, 100, red);
        painter.fillRect(100, 0, 100, 100, green);
    }
    QVERIFY(picture.save(logo));

    const std::unique_ptr<MainWindow> window(showMainWindow());
    QString id;
    MainWindowTest::editTour(*window, [&](Tour &tour) {
        Scene scene;
        scene.setSceneName(QStringLiteral("Floor"));
        scene.setImagePath(image);
        scene.setNorthOffsetLon(90000);
        tour.scenes() << scene;
        id = scene.id();
        tour.setLogo(logo, 30);
    });
    MainWindowTest::changeScene(*window, id);
    QCOMPARE(MainWindowTest::currentSceneId(*window), id);
    auto *view = window->findChild<SceneViewWidget *>(QStringLiteral("display"));
    QVERIFY(view);

    // The viewer looks down 60 degrees at most: the floor's centre lies 30 degrees
    // under the view's centre.
    view->setView(-60000, 90000);
    QImage frame = displayFrame(view);
    const int cx = frame.width() / 2;
    const int north = rowBelowCentre(frame.height(), 25); // 5 degrees north of the floor's centre
    const int south = rowBelowCentre(frame.height(), 32); // 2 degrees south
    const int nadir = rowBelowCentre(frame.height(), 30);
    QVERIFY2(near(frame.pixel(cx - 20, north), red), qPrintable(described(frame, {cx - 20, north})));
    QVERIFY2(near(frame.pixel(cx + 20, north), green), qPrintable(described(frame, {cx + 20, north})));
    QVERIFY2(near(frame.pixel(cx, south), blue), qPrintable(described(frame, {cx, south})));

    // Facing longitude 0, north and the logo's top lie to the right.
    view->setView(-60000, 0);
    frame = displayFrame(view);
    const int above = rowBelowCentre(frame.height(), 28);
    QVERIFY2(near(frame.pixel(cx + 20, above), red), qPrintable(described(frame, {cx + 20, above})));
    QVERIFY2(near(frame.pixel(cx + 20, south), green), qPrintable(described(frame, {cx + 20, south})));
    QVERIFY2(near(frame.pixel(cx - 20, nadir), blue), qPrintable(described(frame, {cx - 20, nadir})));

    // Taken away in Tour Properties (an undoable edit): the faces are shown again
    // without it, the view kept.
    TourProperties properties = TourProperties::of(MainWindowTest::tour(*window));
    properties.logoPath.clear();
    MainWindowTest::document(*window).setProperties(properties);
    QTRY_VERIFY_WITH_TIMEOUT(near(displayFrame(view).pixel(cx - 20, nadir), grey), 60000);
    QCOMPARE(view->currentLon(), 0);
    QCOMPARE(view->currentLat(), -60000);
}

QTEST_MAIN(TestLogoView)
#include "tst_logoview.moc"
