// Writes the tour the browser tests export: three scenes whose faces are already on
// disk (512, 3000 and 200 pixels wide, the last two not 256 * 2^k), with a link, an
// info point and a start marker, saved as tour.vtp in the folder given,
// and the face colours as colours.json.
// With --hostile: a small tour whose every visible text is markup, script or a
// string-closing quote, with addresses of every kind, saved as hostile.vtp.
// With --logo: one grey scene built from a real panorama, north at longitude 90, and a
// logo over the tripod (red top left, green top right, blue below), saved as logo.vtp.
// With --icons: two scenes whose nodes show pictures of their own (a PNG, an SVG
// under a title that is markup, and one whose file is gone), saved as icons.vtp.
// With --plans: four scenes, three of them pinned on two floor plans, saved as plans.vtp.
//
//   browsertour FOLDER [--hostile | --logo | --icons | --plans]

#include "exportfixture.h"
#include "model/nodetype.h"
#include "model/tour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

Node node(const char *type, int lat, int lon, const QString &title)
{
    return ExportFixture::node(ExportFixture::nodeTypeNamed(type), lat, lon, title);
}

// Each text sets window.pwned if it ever runs as script, closes quotes and strings
// it sits in, and carries tags that must show literally.
QString hostile(const char *what)
{
    return QStringLiteral("%1 <b>bold</b> \"q\" 'a' & co </script><script>window.pwned='%1 script'</script>"
                          "<img src=x onerror=\"window.pwned='%1 img'\">")
        .arg(QString::fromLatin1(what));
}

int writeHostileTour(const QString &folder)
{
    // The starting scene with every kind of node, a scene whose name is the page's
    // title placeholder and one whose name is the prototype of every object.
    const QString names[] = {
        QStringLiteral("Hall \"one\" <b>1</b> & <i>x</i> <img src=x onerror=\"window.pwned='scene'\">"),
        QStringLiteral("$TITLE$"), QStringLiteral("__proto__")};
    Tour tour;
    tour.setTitle(hostile("title") + QStringLiteral(" $TITLE$ $MPSCENESLIST$"));
    tour.setAuthor(hostile("author") + QStringLiteral(" $& $' $$"));
    // Scenes change at once, without a fade.
    tour.setSceneFade(0);
    for (int i = 0; i < 3; ++i) {
        const QString image = folder + QStringLiteral("/images/hostile%1.jpg").arg(i);
        if (!ExportFixture::writeFaces(image, 256, i))
            return 1;
        tour.scenes().append(ExportFixture::scene(names[i], image));
    }
    Scene &hall = tour.scene(0);

    Node info = node("winfo", 0, -40000, hostile("info"));
    info.setDescription(hostile("description") + QStringLiteral("\nsecond line"));
    info.setUrl(QStringLiteral("javascript:window.pwned='info address'"));
    Node untitled = node("wlink000", 0, 0, QString());
    untitled.setDestId(tour.scene(1).id());
    Node toProto = node("blink090", 0, 40000, hostile("link"));
    toProto.setDestId(tour.scene(2).id());
    toProto.setArrivalLat(-15000);
    toProto.setArrivalLon(30000);
    Node nowhere = node("wexit", 0, 80000, QString());
    Node picture = node("wmedia", -20000, -20000, hostile("media"));
    picture.setDescription(hostile("media text"));
    picture.setUrl(QStringLiteral("picture.jpg"));
    Node dataMedia = node("bmedia", -20000, 20000, QStringLiteral("data media"));
    dataMedia.setUrl(QStringLiteral("data:text/html,<script>window.pwned='data address'</script>"));
    Node music = node("wmusic", 20000, -20000, hostile("music"));
    music.setUrl(QStringLiteral("sound.wav"));
    Node scriptMusic = node("wmusic", 20000, 20000, QStringLiteral("script music"));
    scriptMusic.setUrl(QStringLiteral(" JaVa\tScRiPt:window.pwned='music address'"));
    hall.nodes() << info << untitled << toProto << nowhere << picture << dataMedia << music << scriptMusic
                 << node("start", 0, 0, QStringLiteral("Start"));

    Node back = node("wexit", 0, 180000, QString());
    back.setDestId(hall.id());
    tour.scene(2).nodes() << back;

    tour.setStartingScene(hall.id(), 20000, 45000);
    const QString project = folder + QStringLiteral("/hostile.vtp");
    if (!tour.save(project)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(project));
        return 1;
    }
    std::printf("%s\n", qPrintable(project));
    return 0;
}

int writeLogoTour(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/images"));
    QImage panorama(1024, 512, QImage::Format_RGB32);
    panorama.fill(qRgb(128, 128, 128));
    const QString image = folder + QStringLiteral("/images/floor.png");
    QImage logo(200, 200, QImage::Format_ARGB32);
    logo.fill(qRgb(20, 20, 230));
    {
        QPainter painter(&logo);
        painter.fillRect(0, 0, 100, 100, QColor(230, 20, 20));
        painter.fillRect(100, 0, 100, 100, QColor(20, 200, 20));
    }
    const QString logoFile = folder + QStringLiteral("/logo.png");
    if (!panorama.save(image) || !logo.save(logoFile))
        return 1;
    Tour tour;
    tour.setTitle(QStringLiteral("Logo Tour"));
    tour.setAutoRotate(0);
    tour.setAutoRotateSpeed(0);
    // Looked at as soon as it shows: no fade may still be under way.
    tour.setSceneFade(0);
    Scene scene = ExportFixture::scene(QStringLiteral("Floor"), image);
    scene.setNorthOffsetLon(90000);
    tour.scenes().append(scene);
    tour.setStartingScene(scene.id(), 0, 0);
    tour.setLogo(logoFile, 30);
    const QString project = folder + QStringLiteral("/logo.vtp");
    if (!tour.save(project)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(project));
        return 1;
    }
    std::printf("%s\n", qPrintable(project));
    return 0;
}

int writeIconTour(const QString &folder)
{
    Tour tour;
    tour.setTitle(QStringLiteral("Icon Tour"));
    // Looked at as soon as it shows: no fade may still be under way.
    tour.setSceneFade(0);
    for (int i = 0; i < 2; ++i) {
        const QString image = folder + QStringLiteral("/images/icons%1.jpg").arg(i);
        if (!ExportFixture::writeFaces(image, 256, i))
            return 1;
        tour.scenes().append(ExportFixture::scene(QStringLiteral("Icon Room %1").arg(i), image));
    }
    // A square of two colours, so that a picture drawn turned or squeezed shows.
    QImage pin(32, 32, QImage::Format_ARGB32);
    pin.fill(QColor(250, 20, 200));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            pin.setPixelColor(x, y, QColor(20, 240, 20));
    const QString pinPath = folder + QStringLiteral("/pictures/pin.png");
    QDir().mkpath(folder + QStringLiteral("/pictures"));
    const QString arrowPath = folder + QStringLiteral("/pictures/arrow.svg");
    QFile arrow(arrowPath);
    if (!pin.save(pinPath) || !arrow.open(QIODevice::WriteOnly)
        || arrow.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                       "<path d='M5 0L10 10H0z' fill='#ff8000'/></svg>")
            <= 0)
        return 1;
    arrow.close();

    Node info = node("winfo", 10000, -40000, QStringLiteral("Pin"));
    info.setIcon(pinPath, 64);
    Node link = node("wlink090", 0, 40000, QStringLiteral("<img src=x onerror=\"window.pwned='icon'\"> & \"Go\""));
    link.setDestId(tour.scene(1).id());
    link.setIcon(arrowPath, 48);
    Node lost = node("winfo", 0, 120000, QStringLiteral("Lost"));
    lost.setIcon(folder + QStringLiteral("/pictures/gone.png"), 80);
    tour.scene(0).nodes() << info << link << lost;
    Node back = node("wexit", 0, 180000, QStringLiteral("Back"));
    back.setDestId(tour.scene(0).id());
    back.setIcon(pinPath, 32);
    tour.scene(1).nodes() << back;
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    const QString project = folder + QStringLiteral("/icons.vtp");
    if (!tour.save(project)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(project));
        return 1;
    }
    std::printf("%s\n", qPrintable(project));
    return 0;
}

// Two floor plans: "Ground floor" (a PNG, north to the right) holding the first two
// scenes, the second turned by its own north, and "Upper floor" (an SVG) holding the
// third; the fourth scene is on no plan. The second scene's name is markup.
int writePlanTour(const QString &folder)
{
    const QString names[] = {QStringLiteral("Entrance"), QStringLiteral("Hall <b>one</b> & co"),
                             QStringLiteral("Attic"), QStringLiteral("Garden")};
    Tour tour;
    tour.setTitle(QStringLiteral("Plan Tour"));
    tour.setSceneFade(0);
    for (int i = 0; i < 4; ++i) {
        const QString image = folder + QStringLiteral("/images/plan%1.jpg").arg(i);
        if (!ExportFixture::writeFaces(image, 256, i))
            return 1;
        tour.scenes().append(ExportFixture::scene(names[i], image));
    }
    tour.scene(1).setNorthOffsetLon(30000);
    QImage drawing(200, 100, QImage::Format_RGB32);
    drawing.fill(QColor(240, 240, 220));
    if (!drawing.save(folder + QStringLiteral("/ground.png")))
        return 1;
    QFile svg(folder + QStringLiteral("/upper.svg"));
    if (!svg.open(QIODevice::WriteOnly)
        || svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                     "<rect width=\"100\" height=\"100\" fill=\"#ddeeff\"/></svg>\n")
            <= 0)
        return 1;
    svg.close();
    FloorPlan ground;
    ground.setName(QStringLiteral("Ground floor"));
    ground.setImagePath(folder + QStringLiteral("/ground.png"));
    ground.setNorth(90000);
    ground.setPin(tour.scene(0).id(), QPointF(0.25, 0.5));
    ground.setPin(tour.scene(1).id(), QPointF(0.75, 0.5));
    FloorPlan upper;
    upper.setName(QStringLiteral("Upper <i>floor</i>"));
    upper.setImagePath(folder + QStringLiteral("/upper.svg"));
    upper.setPin(tour.scene(2).id(), QPointF(0.5, 0.5));
    tour.plans() << ground << upper;
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    const QString project = folder + QStringLiteral("/plans.vtp");
    if (!tour.save(project)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(project));
        return 1;
    }
    std::printf("%s\n", qPrintable(project));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool hostileTour = argc == 3 && QByteArray(argv[2]) == "--hostile";
    const bool logoTour = argc == 3 && QByteArray(argv[2]) == "--logo";
    const bool iconTour = argc == 3 && QByteArray(argv[2]) == "--icons";
    const bool planTour = argc == 3 && QByteArray(argv[2]) == "--plans";
    if (argc != 2 && !hostileTour && !logoTour && !iconTour && !planTour) {
        std::fprintf(stderr, "usage: browsertour FOLDER [--hostile | --logo | --icons | --plans]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    if (hostileTour)
        return writeHostileTour(folder);
    if (logoTour)
        return writeLogoTour(folder);
    if (iconTour)
        return writeIconTour(folder);
    if (planTour)
        return writePlanTour(folder);

    struct SceneSpec {
        const char *name;
        const char *image;
        int faceSize;
    };
    const SceneSpec specs[] = {
        {"Living Room", "living.jpg", 512}, {"Big Hall", "hall.jpg", 3000}, {"Tiny", "tiny.jpg", 200}};
    Tour tour;
    tour.setTitle(QStringLiteral("Browser Tour"));
    // An idle view turns 30 degrees a second to the right after 1.5 s; scenes fade
    // over 1.5 s, which is neither viewer's own fade.
    tour.setAutoRotateSpeed(30);
    tour.setAutoRotate(1500);
    tour.setSceneFade(1500);
    int index = 0;
    for (const SceneSpec &spec : specs) {
        const QString image = folder + QStringLiteral("/images/") + QString::fromLatin1(spec.image);
        if (!ExportFixture::writeFaces(image, spec.faceSize, index++)) {
            std::fprintf(stderr, "cannot write the faces of %s\n", spec.name);
            return 1;
        }
        tour.scenes().append(ExportFixture::scene(QString::fromLatin1(spec.name), image));
    }

    // A link turned 90 degrees to the right, down and to the right of the front,
    // arriving in the hall looking at its left face a little upwards.
    Node link = node("wlink090", -10000, 60000, QStringLiteral("To the hall"));
    link.setDestId(tour.scene(1).id());
    link.setArrivalLat(20000);
    link.setArrivalLon(-90000);
    Node info = node("winfo", 10000, -60000, QStringLiteral("Fireplace"));
    info.setDescription(QStringLiteral("Warm\nand <br/> & bright"));
    tour.scene(0).nodes() << link << info << node("start", 0, 0, QStringLiteral("Start"));

    Node back = node("bexit", 0, 180000, QStringLiteral("Back"));
    back.setDestId(tour.scene(0).id());
    tour.scene(1).nodes() << back;

    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    const QString project = folder + QStringLiteral("/tour.vtp");
    if (!tour.save(project)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(project));
        return 1;
    }
    // The colours the faces were painted with, for the test that looks at them.
    QJsonObject colours;
    auto rgb = [](const QColor &c) { return QJsonArray{c.red(), c.green(), c.blue()}; };
    QJsonArray sceneColours;
    for (int s = 0; s < tour.sceneCount(); ++s) {
        QJsonArray faces;
        for (int face = 0; face < 6; ++face)
            faces.append(rgb(ExportFixture::faceColour(s, face)));
        sceneColours.append(faces);
    }
    colours.insert(QStringLiteral("scenes"), sceneColours);
    colours.insert(QStringLiteral("topBand"), rgb(ExportFixture::topBand));
    colours.insert(QStringLiteral("bottomBand"), rgb(ExportFixture::bottomBand));
    colours.insert(QStringLiteral("leftBand"), rgb(ExportFixture::leftBand));
    QFile file(folder + QStringLiteral("/colours.json"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(colours).toJson()) <= 0) {
        std::fprintf(stderr, "cannot write colours.json\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(project));
    return 0;
}
