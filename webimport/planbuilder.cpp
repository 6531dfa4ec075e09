/*
 * Moves a web tour's floor plans into the editor's Tour in two steps. copyPlanImages stores the
 * pictures and returns their paths, and buildPlans uses those paths to make the plans and pin
 * scenes to them. The path list links the two steps by position, so it must reach buildPlans with
 * its order and its gaps intact. Problems with a plan or a pin become notes and do not stop the
 * import.
 */
#include "webimport/planbuilder.h"

#include "model/tour.h"
#include "processing/files/wholefile.h"
#include "webimport/tourfolder.h"
#include "webimport/webtour.h"

#include <QBuffer>
#include <QImageReader>

#include <QHash>
#include <QSet>

#include <cmath>

QStringList copyPlanImages(const TourFolder &folder, const WebTour &web, const QString &stagingFolder,
                           const QString &finalFolder, QStringList &notes)
{
    QStringList paths;
    for (int i = 0; i < web.plans.size(); ++i) {
        const WebPlan &plan = web.plans.at(i);
        QByteArray bytes;
        QString error;
        QString suffix;
        if (folder.readText(plan.image, bytes, error)) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            // The format is found from the bytes, not from the file's name, so a PNG named
            // "map.jpg" is stored as png. Other formats leave the suffix empty, and the plan is
            // dropped.
            const QByteArray format = QImageReader(&buffer).format().toLower();
            if (format == "png" || format == "svg")
                suffix = QString::fromLatin1(format);
            else if (format == "jpeg" || format == "jpg")
                suffix = QStringLiteral("jpg");
        }
        const QString name = QStringLiteral("plan-%1.%2").arg(i + 1).arg(suffix);
        if (suffix.isEmpty()
            || WholeFile::write(stagingFolder + QLatin1Char('/') + name, bytes) != WholeFile::Written) {
            notes << QStringLiteral("the floor plan \"%1\" was left out: its image %2 cannot be read")
                         .arg(plan.name, folder.shown(plan.image));
            // The empty entry keeps later paths at their plans' positions.
            paths << QString();
            continue;
        }
        paths << finalFolder + QLatin1Char('/') + name;
    }
    return paths;
}

void buildPlans(const WebTour &web, const QStringList &imagePaths, Tour &tour, QStringList &notes)
{
    QHash<QString, int> sceneIndex;
    // Relies on the tour's scenes being in the same order as the web tour's. For a repeated id the
    // first scene is kept.
    for (int i = 0; i < web.scenes.size() && i < tour.sceneCount(); ++i) {
        if (!sceneIndex.contains(web.scenes.at(i).id))
            sceneIndex.insert(web.scenes.at(i).id, i);
    }
    QSet<QString> pinned;
    for (int i = 0; i < web.plans.size(); ++i) {
        const WebPlan &source = web.plans.at(i);
        if (imagePaths.value(i).isEmpty())
            continue;
        FloorPlan plan;
        plan.setName(source.name);
        plan.setImagePath(imagePaths.at(i));
        // North is stored in thousandths: 12.5 becomes 12500.
        plan.setNorth(int(std::lround(source.north * 1000.0)));
        for (const WebPlan::Pin &pin : source.pins) {
            const int index = sceneIndex.value(pin.scene, -1);
            if (index < 0) {
                notes << QStringLiteral("a pin on the floor plan \"%1\" names \"%2\", which the tour does not have")
                             .arg(source.name, pin.scene);
                continue;
            }
            // A scene stays on the first plan that pins it.
            const QString sceneId = tour.scene(index).id();
            // Holds within one plan too: a second pin for the same scene is ignored, and so is its
            // north.
            if (pinned.contains(sceneId))
                continue;
            // The scene's own north takes precedence; a pin's north only fills the gap.
            if (pin.hasNorth && !web.scenes.at(index).hasNorth)
                tour.scene(index).setNorthOffsetLon(int(std::lround(pin.north * 1000.0)));
            pinned.insert(sceneId);
            plan.setPin(sceneId, QPointF(pin.x, pin.y));
        }
        tour.plans().append(plan);
    }
}
