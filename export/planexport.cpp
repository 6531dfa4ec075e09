/*
 * Turns the tour's floor plans into image files plus the JSON array that describes them. For each
 * plan the image is loaded and its format detected, the bytes are stored under a name derived from
 * them, and the pins are resolved against the tour's scenes before the entry is appended. An
 * unusable image costs only its own plan and a warning, while a failed write ends the whole run.
 */
#include "export/planexport.h"

#include "export/libraryfiles.h"
#include "model/tour.h"
#include "processing/files/realfolder.h"
#include "processing/files/wholefile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonObject>
#include <QSet>

namespace {

// The image's bytes and the suffix its content (not its name) calls for, or an
// empty suffix when it is no plan image a browser can show.
QString readPlanImage(const QString &path, QByteArray &bytes)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > PlanExport::MaxImageSize || !file.open(QIODevice::ReadOnly))
        return QString();
    // Asks for one byte beyond the limit, 33554433 in all, so a file that grew after the size
    // check above is still noticed instead of being cut short.
    bytes = file.read(PlanExport::MaxImageSize + 1);
    if (bytes.size() > PlanExport::MaxImageSize || file.error() != QFileDevice::NoError)
        return QString();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader gets a buffer without a file name, so the format comes from the bytes alone: a
    // JPEG named "plan.png" ends up with the suffix "jpg".
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return QString();
    const QByteArray format = reader.format().toLower();
    if (format == "png")
        return QStringLiteral("png");
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("jpg");
    if (format == "svg")
        return QStringLiteral("svg");
    return QString();
}

} // namespace

ResultCode PlanExport::write(const Tour &tour, const QString &outputFolder, QJsonArray &plans,
                             QStringList &warnings, QString *failure)
{
    // The array is emptied first, while warnings are appended to what the caller already has.
    // After WriteFailed the array holds just the plans finished before the failure.
    plans = QJsonArray();
    QSet<QString> written;
    for (const FloorPlan &plan : tour.plans()) {
        QByteArray bytes;
        const QString suffix = readPlanImage(plan.imagePath(), bytes);
        if (suffix.isEmpty()) {
            warnings << QStringLiteral("The floor plan \"%1\" was left out: its image %2 is missing or is no PNG, "
                                       "JPEG or SVG image.")
                            .arg(plan.name(), QDir::toNativeSeparators(plan.imagePath()));
            continue;
        }
        // Sixteen hex digits are the first 64 bits of the hash. The name is relative with a
        // forward slash because it also goes into the JSON as the image's address.
        const QString name = QStringLiteral("plans/")
            + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16))
            + QLatin1Char('.') + suffix;
        if (!written.contains(name)) {
            // A link planted at "plans" is replaced by a real folder, never followed.
            if (!RealFolder::make(outputFolder, QStringLiteral("plans")))
                return WriteFailed;
            const QString target = outputFolder + QLatin1Char('/') + name;
            const WholeFile::Status status = WholeFile::write(target, bytes);
            if (status != WholeFile::Written) {
                if (status == WholeFile::DiskFull && failure)
                    *failure = diskFullMessage(target);
                return WriteFailed;
            }
            written.insert(name);
        }

        QJsonArray pins;
        for (const PlanPin &pin : plan.pins()) {
            // A pin whose scene the tour does not know is dropped, but the plan and its other pins
            // stay.
            const Scene &scene = tour.sceneById(pin.sceneId);
            if (!scene.isValid())
                continue;
            // Angles are kept in thousandths of a degree; dividing by 1000.0 keeps the fraction,
            // so 90500 becomes 90.5.
            pins.append(QJsonObject{{QStringLiteral("scene"), scene.exportId()},
                                    {QStringLiteral("x"), pin.position.x()},
                                    {QStringLiteral("y"), pin.position.y()},
                                    {QStringLiteral("north"), scene.northOffsetLon() / 1000.0}});
        }
        plans.append(QJsonObject{{QStringLiteral("name"), plan.name()},
                                 {QStringLiteral("image"), name},
                                 {QStringLiteral("north"), plan.north() / 1000.0},
                                 {QStringLiteral("pins"), pins}});
    }
    return Success;
}
