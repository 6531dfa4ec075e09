/*
 * Builds a tour whose pictures, positions and titles are computed from scene and node numbers, so
 * repeated runs get the same material. write() goes over the scenes twice: first to create them
 * with their panoramas, then to add the nodes, because a link needs the id of a scene that may
 * come later in the list. The base panorama is painted only when a file is missing, and each
 * scene's picture is a turned copy of it.
 */
#include "bigtourproject.h"

#include "model/node.h"
#include "model/nodetype.h"
#include "model/scene.h"
#include "model/tour.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace BigTourProject {

namespace {

// Gradients, a checker of large blocks and fine noise: detail like a photograph's,
// so decoding and encoding cost what they cost on real panoramas.
QImage basePanorama()
{
    QImage image(PanoramaWidth, PanoramaHeight, QImage::Format_RGB32);
    for (int y = 0; y < PanoramaHeight; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < PanoramaWidth; ++x) {
            // The low bits of each product depend only on the low bits of x or y, so the noise
            // would repeat every 16 pixels; the shift below folds higher bits into them.
            quint32 h = quint32(x) * 2654435761u ^ quint32(y) * 2246822519u;
            h ^= h >> 15;
            const int noise = int(h & 15);
            // Blocks are 128 pixels wide: at (130, 10) this is 1 ^ 0 = 1, at (130, 200) it is 1 ^
            // 1 = 0.
            const int checker = ((x / 128) ^ (y / 128)) & 1;
            line[x] = qRgb((x * 255 / PanoramaWidth + noise) & 255, ((y * 255 / PanoramaHeight) ^ (checker * 80)) & 255,
                           ((checker ? 190 : 50) + noise * 2) & 255);
        }
    }
    return image;
}

// Scene k sees the base panorama turned by k steps, so no two files are alike.
QImage turned(const QImage &base, int k)
{
    // 97 and 2048 share no factor, so a shift comes back only after 2048 scenes. For k = 22 it is
    // 2134 % 2048 = 86; the second drawing then fills the 86 columns the first leaves empty at the
    // right.
    const int shift = (k * 97) % PanoramaWidth;
    QImage image(base.size(), base.format());
    QPainter painter(&image);
    painter.drawImage(-shift, 0, base);
    painter.drawImage(PanoramaWidth - shift, 0, base);
    painter.end();
    return image;
}

// An unknown name gives type 0, not an error.
int typeNamed(const char *name)
{
    for (int type = 0; type < NodeTypeCount; ++type) {
        if (qstrcmp(nodeTypeName(type), name) == 0)
            return type;
    }
    return 0;
}

Node makeNode(const char *type, int index, const QString &title)
{
    Node node;
    node.setType(typeNamed(type));
    node.setLat(((index * 7919) % 120000) - 60000);
    node.setLon(((index * 36001) % 360000) - 180000);
    node.setTitle(title);
    return node;
}

} // namespace

bool write(const QString &folder, const QString &projectPath, int scenes)
{
    if (!QDir().mkpath(folder))
        return false;
    QImage base;
    Tour tour;
    tour.setTitle(QStringLiteral("Big Tour of %1 Scenes").arg(scenes));
    tour.setAuthor(QStringLiteral("bench_bigtour"));
    for (int k = 0; k < scenes; ++k) {
        const QString image = folder + QStringLiteral("/room%1.jpg").arg(k, 3, 10, QLatin1Char('0'));
        // An existing file is kept whatever it holds, so the folder must be emptied after a change
        // to the picture code.
        if (!QFileInfo::exists(image)) {
            if (base.isNull())
                base = basePanorama();
            if (!turned(base, k).save(image, "JPEG", 90))
                return false;
        }
        Scene scene;
        scene.setImagePath(image);
        scene.setSceneName(QStringLiteral("Room %1").arg(k, 3, 10, QLatin1Char('0')));
        scene.setNorthOffsetLon((k * 1000) % 360000);
        tour.scenes().append(scene);
    }
    static const char *const types[NodesPerScene] = {"wlink000", "blink090", "wlink180", "blink270", "wexit",
                                                     "winfo",    "binfo",    "wmedia",   "bmusic",   "wlink045"};
    for (int k = 0; k < scenes; ++k) {
        // References are taken only now that the list has stopped growing, as appending may move
        // its elements.
        Scene &scene = tour.scenes()[k];
        for (int n = 0; n < NodesPerScene; ++n) {
            Node node = makeNode(types[n], k * NodesPerScene + n, QStringLiteral("Spot %1.%2").arg(k).arg(n));
            // With 10 scenes, node 3 of scene 8 leads to (8 + 1 + 3) % 10 = 2. In a tour of one
            // scene, links lead back to it.
            if (node.isLink()) {
                // On to the next scenes, round the tour.
                node.setDestId(tour.scenes().at((k + 1 + n) % scenes).id());
                node.setArrivalLat((n * 3000) % 30000);
                node.setArrivalLon((n * 45000) % 360000 - 180000);
            } else if (node.isInfo()) {
                node.setDescription(QStringLiteral("About spot %1 of room %2.").arg(n).arg(k));
            } else {
                node.setUrl(QStringLiteral("media/room%1-%2").arg(k).arg(n));
            }
            scene.nodes().append(node);
        }
    }
    // first() needs a scene, so `scenes` must be at least 1.
    tour.setStartingScene(tour.scenes().first().id(), 0, 0);
    return tour.save(projectPath);
}

} // namespace BigTourProject
