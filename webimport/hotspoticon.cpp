/*
 * Brings the icons that a tour's hotspots name into the import in two stages. While a tour is
 * parsed, readHotspotIcon notes an icon's name and size on the hotspot. copyHotspotIcons then
 * walks the scenes, loads each named picture through the tour folder, writes it under a hash of
 * its bytes and gives the hotspot its final path. Hotspots without an icon name pass through both
 * stages untouched.
 */
#include "webimport/hotspoticon.h"

#include "model/nodeicon.h"
#include "model/node.h"
#include "webimport/jsonfields.h"
#include "webimport/tourfolder.h"
#include "webimport/webtour.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

void readHotspotIcon(const QJsonObject &hotspot, WebHotspot &spot)
{
    const QJsonObject icon = hotspot.value(QStringLiteral("customIcon")).toObject();
    const QString name = JsonFields::text(icon, QStringLiteral("image"));
    if (name.isEmpty())
        return;
    spot.iconName = name;
    // The bounds are applied to the double, before the cast, so a huge number in the file cannot
    // overflow the int. A missing size gives the default.
    spot.iconSize = int(qBound(double(Node::MinIconSize),
                               JsonFields::number(icon, QStringLiteral("size"), Node::DefaultIconSize),
                               double(Node::MaxIconSize)));
}

namespace {

// The picture's bytes, when the tour's name for it is safe, names a regular file
// inside the tour folder and holds a PNG or SVG icon.
NodeIcon::Format readIcon(const TourFolder &folder, const QString &name, QByteArray &bytes, QString &why)
{
    const QString path = folder.resolve(name, why);
    if (path.isEmpty())
        return NodeIcon::Unreadable;
    return NodeIcon::read(path, &bytes, &why);
}

} // namespace

bool copyHotspotIcons(const TourFolder &folder, WebTour &tour, const QString &copyFolder,
                      const QString &finalFolder, QStringList &notes, QString &error)
{
    QHash<QString, QString> copied; // tour's name -> final path, "" when unusable
    for (WebScene &scene : tour.scenes) {
        for (WebHotspot &spot : scene.hotspots) {
            if (spot.iconName.isEmpty())
                continue;
            // A failed name is remembered too, as an empty path, so ten hotspots sharing one bad
            // icon cause one read attempt and one note.
            if (!copied.contains(spot.iconName)) {
                QByteArray bytes;
                QString why;
                const NodeIcon::Format format = readIcon(folder, spot.iconName, bytes, why);
                if (format == NodeIcon::Unreadable) {
                    notes << QStringLiteral("the icon \"%1\" cannot be used (%2); its nodes get the built-in marker")
                                 .arg(spot.iconName, why);
                    copied.insert(spot.iconName, QString());
                    continue;
                }
                // Sixteen hex digits are the first eight bytes of the hash. Two names for the same
                // picture in the same format lead to one file, and the second finds it already
                // there.
                const QString file =
                    QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16))
                    + QLatin1Char('.') + NodeIcon::suffixOf(format);
                const QString target = copyFolder + QStringLiteral("/icons/") + file;
                // The copy folder is the import's own new folder: nothing else is in it.
                if (!QFileInfo::exists(target)) {
                    QFile out(target);
                    // The folder is made before the open, which needs it. The flush brings out
                    // write errors still hidden in QFile's buffer, such as a full disk.
                    if (!QDir().mkpath(copyFolder + QStringLiteral("/icons"))
                        || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size()
                        || !out.flush()) {
                        error = QStringLiteral("cannot write \"%1\"").arg(target);
                        return false;
                    }
                }
                copied.insert(spot.iconName, finalFolder + QStringLiteral("/icons/") + file);
            }
            spot.iconPath = copied.value(spot.iconName);
        }
    }
    return true;
}
