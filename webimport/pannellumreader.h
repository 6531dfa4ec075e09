#ifndef PANNELLUMREADER_H
#define PANNELLUMREADER_H

#include <QJsonObject>
#include <QString>
#include <QStringList>

struct WebTour;

// Reads a Pannellum configuration: one scene, or a tour of "default" and "scenes".
// `sceneOrder` lists the scenes' keys as the text writes them, an order the parsed
// object loses. `editorExport` marks the ptour.js the editor writes, whose info texts
// join a title and a description with " - ", are never markup, and whose
// "northoffset" is the longitude of north rather than the viewer's bearing of the
// centre.
bool readPannellumTour(const QJsonObject &config, const QStringList &sceneOrder, bool editorExport, WebTour &tour,
                       QString &error);

#endif
