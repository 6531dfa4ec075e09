// Writes the tour the browser tests export: three scenes whose faces are already on
// disk (512, 3000 and 200 pixels wide, the last two not 256 * 2^k), with a link, an
// info point and a start marker, saved as tour.vtp in the folder given,
// and the face colours as colours.json.
//
//   browsertour FOLDER

#include "exportfixture.h"
#include "model/nodetype.h"
#include "model/tour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

Node node(const char *type, int lat, int lon, const QString &title)
{
    return ExportFixture::node(ExportFixture::nodeTypeNamed(type), lat, lon, title);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: browsertour FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);

    struct SceneSpec {
        const char *name;
        const char *image;
        int faceSize;
    };
    const SceneSpec specs[] = {{"Living Room", "living.jpg", 512}, {"Big Hall", "hall.jpg", 3000},
                               {"Tiny", "tiny.jpg", 200}};
    Tour tour;
    tour.setTitle(QStringLiteral("Browser Tour"));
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
    info.setDescription(QStringLiteral("Warm\nand bright"));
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
