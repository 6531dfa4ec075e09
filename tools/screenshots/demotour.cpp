#include "demotour.h"

#include "model/floorplan.h"
#include "model/nodetype.h"
#include "model/tour.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const int panoramaWidth = 4096;
const int panoramaHeight = 2048;

// x of a longitude in degrees: 0 is the middle column, growing to the right.
int columnOf(double lon)
{
    return int((lon / 360.0 + 0.5) * panoramaWidth) % panoramaWidth;
}

void paintSky(QPainter &p, const QColor &top, const QColor &horizon)
{
    QLinearGradient sky(0, 0, 0, panoramaHeight / 2);
    sky.setColorAt(0, top);
    sky.setColorAt(1, horizon);
    p.fillRect(0, 0, panoramaWidth, panoramaHeight / 2, sky);
}

void paintHills(QPainter &p, const QColor &colour, double height, double phase)
{
    QPainterPath hills;
    const int horizon = panoramaHeight / 2;
    hills.moveTo(0, horizon);
    for (int x = 0; x <= panoramaWidth; x += 16) {
        const double t = 2 * M_PI * x / panoramaWidth;
        const double y = horizon - height * (0.55 + 0.25 * std::sin(3 * t + phase) + 0.2 * std::sin(7 * t + 2 * phase));
        hills.lineTo(x, y);
    }
    hills.lineTo(panoramaWidth, horizon);
    hills.closeSubpath();
    p.fillPath(hills, colour);
}

// A sign post at a compass direction, so a turned or mirrored view is easy to spot.
void paintSign(QPainter &p, double lon, const QString &text, const QColor &colour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(110);
    p.setFont(font);
    const int horizon = panoramaHeight / 2;
    // Drawn again a panorama's width to either side, so a sign on the seam is whole.
    const int column = columnOf(lon);
    for (int x : {column - panoramaWidth, column, column + panoramaWidth}) {
        p.fillRect(x - 6, horizon - 260, 12, 330, QColor(90, 70, 50));
        const QRect board(x - 150, horizon - 420, 300, 170);
        p.setPen(QPen(Qt::white, 8));
        p.setBrush(colour);
        p.drawRoundedRect(board, 18, 18);
        p.drawText(board, Qt::AlignCenter, text);
    }
}

} // namespace

bool writePanorama(const QString &fileName, bool garden)
{
    QImage image(panoramaWidth, panoramaHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int horizon = panoramaHeight / 2;
    if (garden) {
        paintSky(p, QColor(40, 110, 200), QColor(190, 220, 245));
        paintHills(p, QColor(70, 120, 90), 260, 1.3);
        paintHills(p, QColor(60, 140, 60), 140, 0.2);
        QLinearGradient grass(0, horizon, 0, panoramaHeight);
        grass.setColorAt(0, QColor(80, 150, 60));
        grass.setColorAt(1, QColor(40, 90, 30));
        p.fillRect(0, horizon, panoramaWidth, horizon, grass);
        // A path leading back to the house.
        for (int x : {columnOf(180), columnOf(180) + panoramaWidth}) {
            QPainterPath path;
            path.moveTo(x - 40, horizon);
            path.lineTo(x + 40, horizon);
            path.lineTo(x + 600, panoramaHeight);
            path.lineTo(x - 600, panoramaHeight);
            p.fillPath(path, QColor(200, 180, 140));
        }
    } else {
        // Walls with a warm light, a wooden floor and tall windows.
        QLinearGradient wall(0, 0, 0, horizon);
        wall.setColorAt(0, QColor(120, 90, 70));
        wall.setColorAt(1, QColor(235, 215, 180));
        p.fillRect(0, 0, panoramaWidth, horizon + 120, wall);
        for (int i = 0; i < 8; ++i) {
            const int x = i * panoramaWidth / 8 + 140;
            p.fillRect(x, horizon - 520, 240, 520, QColor(170, 210, 240));
            p.setPen(QPen(QColor(250, 250, 250), 14));
            p.setBrush(Qt::NoBrush);
            p.drawRect(x, horizon - 520, 240, 520);
            p.drawLine(x + 120, horizon - 520, x + 120, horizon);
        }
        QLinearGradient floor(0, horizon, 0, panoramaHeight);
        floor.setColorAt(0, QColor(160, 110, 70));
        floor.setColorAt(1, QColor(90, 55, 30));
        p.fillRect(0, horizon + 120, panoramaWidth, horizon - 120, floor);
        p.setPen(QPen(QColor(70, 45, 25), 4));
        for (int y = horizon + 160; y < panoramaHeight; y += 60)
            p.drawLine(0, y, panoramaWidth, y);
    }
    paintSign(p, 0, QStringLiteral("N"), QColor(200, 40, 40));
    paintSign(p, 90, QStringLiteral("E"), QColor(40, 140, 60));
    paintSign(p, 180, QStringLiteral("S"), QColor(40, 80, 200));
    paintSign(p, -90, QStringLiteral("W"), QColor(210, 150, 20));
    p.end();
    return image.save(fileName, nullptr, 90);
}

// The ground floor seen from above: the house with its hall and two rooms, and the
// garden behind it, so both scenes have their place on one plan.
bool writeFloorPlan(const QString &fileName)
{
    QImage image(600, 450, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 242));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(20, 14, 560, 136), QColor(170, 210, 150));
    p.setPen(QPen(QColor(120, 160, 100), 3, Qt::DashLine));
    p.drawRect(QRect(20, 14, 560, 136));
    const QColor wall(60, 50, 45);
    p.setPen(QPen(wall, 10, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    // The outer walls, with a door out to the garden.
    p.drawLine(40, 170, 290, 170);
    p.drawLine(350, 170, 560, 170);
    p.drawLine(560, 170, 560, 430);
    p.drawLine(560, 430, 40, 430);
    p.drawLine(40, 430, 40, 170);
    // The inner walls, each with a doorway.
    p.setPen(QPen(wall, 6, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(160, 170, 160, 260);
    p.drawLine(160, 320, 160, 430);
    p.drawLine(440, 170, 440, 260);
    p.drawLine(440, 320, 440, 430);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(QColor(90, 80, 70));
    p.drawText(QRect(40, 380, 120, 40), Qt::AlignCenter, QStringLiteral("Study"));
    p.drawText(QRect(440, 380, 120, 40), Qt::AlignCenter, QStringLiteral("Kitchen"));
    p.drawText(QRect(160, 380, 280, 40), Qt::AlignCenter, QStringLiteral("Hall"));
    p.setPen(QColor(60, 100, 50));
    p.drawText(QRect(20, 14, 200, 40), Qt::AlignCenter, QStringLiteral("Garden"));
    p.end();
    return image.save(fileName);
}

namespace {

Node makeNode(int type, const QString &title, double latDeg, double lonDeg)
{
    Node node;
    node.setType(type);
    node.setTitle(title);
    node.setLat(int(latDeg * 1000));
    node.setLon(int(lonDeg * 1000));
    return node;
}

} // namespace

bool writeDemoTour(const QString &folder, DemoTour *demo)
{
    QDir().mkpath(folder);
    demo->hallImage = folder + QStringLiteral("/Entrance Hall.jpg");
    demo->gardenImage = folder + QStringLiteral("/Garden.jpg");
    if (!writePanorama(demo->hallImage, false) || !writePanorama(demo->gardenImage, true))
        return false;

    Tour tour;
    tour.setTitle(QStringLiteral("Old Mill House"));
    tour.setAuthor(QStringLiteral("A. N. Other"));
    // A slow turn to the right, so that the Tour Properties picture shows the rotation
    // field filled in; the pictures of the published tours hold the view still.
    tour.setAutoRotateSpeed(3);

    Scene hall;
    hall.setSceneName(QStringLiteral("Entrance Hall"));
    hall.setImagePath(demo->hallImage);
    Scene garden;
    garden.setSceneName(QStringLiteral("Garden"));
    garden.setImagePath(demo->gardenImage);

    Node toGarden = makeNode(3, QString(), -8, 20);
    toGarden.setDestId(garden.id());
    toGarden.setArrivalLon(180000);
    hall.nodes().append(toGarden);
    Node info = makeNode(1, QStringLiteral("The old mill wheel"), 5, -35);
    info.setDescription(QStringLiteral("Built in 1820 and turned by the river until 1954."));
    hall.nodes().append(info);
    hall.nodes().append(makeNode(0, QStringLiteral("Welcome"), -20, -5));

    Node toHall = makeNode(19, QString(), -12, 180);
    toHall.setDestId(hall.id());
    garden.nodes().append(toHall);
    Node music = makeNode(12, QStringLiteral("Birdsong"), 10, 60);
    music.setUrl(QStringLiteral("birdsong.ogg"));
    garden.nodes().append(music);
    Node exit = makeNode(14, QStringLiteral("Leave the tour"), -5, -100);
    exit.setUrl(QStringLiteral("https://example.org/"));
    garden.nodes().append(exit);

    tour.scenes().append(hall);
    tour.scenes().append(garden);

    // Both scenes pinned on the ground floor; north is up on the drawing, and the
    // garden lies where the hall's link to it points.
    const QString planImage = folder + QStringLiteral("/Ground Floor.png");
    if (!writeFloorPlan(planImage))
        return false;
    FloorPlan plan;
    plan.setName(QStringLiteral("Ground Floor"));
    plan.setImagePath(planImage);
    plan.setPin(hall.id(), QPointF(0.40, 0.70));
    plan.setPin(garden.id(), QPointF(0.55, 0.16));
    tour.plans().append(plan);
    tour.setStartingScene(hall.id(), 0, 0);
    demo->project = folder + QStringLiteral("/Old Mill House.vtp");
    return tour.save(demo->project);
}
