#ifndef MARZIPANOREADER_H
#define MARZIPANOREADER_H

#include <QJsonObject>
#include <QString>

class TourFolder;
struct WebTour;

// Reads the APP_DATA object of a Marzipano tour: the mtour.js the editor exports
// (tiles in <id>/<level>/...) or the data.js of Marzipano's own tool (tiles in
// tiles/<id>/<level>/...). Angles there are radians with the pitch growing downwards.
bool readMarzipanoTour(const QJsonObject &data, const TourFolder &folder, WebTour &tour, QString &error);

#endif
