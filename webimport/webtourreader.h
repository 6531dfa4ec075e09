#ifndef WEBTOURREADER_H
#define WEBTOURREADER_H

#include <QString>

struct WebTour;

// Finds and reads the configuration of a published tour. `path` is the tour's
// folder, its page or its configuration file (a file without one stands for its
// folder); that folder becomes the only place the import reads from (`root`). Recognised: the editor's mtour.js and
// ptour.js, the data.js of Marzipano's tool, Pannellum configurations as JSON files
// or as the object a page hands to pannellum.viewer. Nothing is ever run.
bool readWebTour(const QString &path, QString &root, WebTour &tour, QString &error);

#endif
