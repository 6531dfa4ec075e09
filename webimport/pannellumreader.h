#ifndef PANNELLUMREADER_H
#define PANNELLUMREADER_H

#include <QJsonObject>
#include <QString>

struct WebTour;

// Reads a Pannellum configuration: one scene, or a tour of "default" and "scenes".
// `json` is the configuration's text, which keeps the order of the scenes that the
// parsed object loses. `editorExport` marks the ptour.js the editor writes, whose
// info texts join a title and a description with " - " and whose "northoffset" is
// the longitude of north rather than the viewer's bearing of the centre.
bool readPannellumTour(const QJsonObject &config, const QString &json, bool editorExport,
                       WebTour &tour, QString &error);

#endif
