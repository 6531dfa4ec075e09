#ifndef HOTSPOTICON_H
#define HOTSPOTICON_H

#include <QJsonObject>
#include <QString>
#include <QStringList>

class TourFolder;
struct WebHotspot;
struct WebTour;

// Reads the node's own icon that this editor's exports give a hotspot under
// "customIcon": {"image": name in the tour folder, "size": pixels}.
void readHotspotIcon(const QJsonObject &hotspot, WebHotspot &spot);

// Copies every distinct icon the tour's hotspots name into copyFolder/icons (one file
// per picture, named by its content's hash) and sets each hotspot's iconPath to
// finalFolder/icons/<file>, where the copy will be once copyFolder becomes
// finalFolder. An icon that cannot be read is left out, with a note: its node gets
// the built-in marker. False, with error set, only when a copy cannot be written.
bool copyHotspotIcons(const TourFolder &folder, WebTour &tour, const QString &copyFolder,
                      const QString &finalFolder, QStringList &notes, QString &error);

#endif
