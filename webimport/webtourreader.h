#ifndef WEBTOURREADER_H
#define WEBTOURREADER_H

#include <QString>

struct WebTour;

// Finds and reads the configuration of a published tour. `path` is the tour's
// folder, its page or its configuration file (a file without one stands for its
// folder); that folder becomes the only place the import reads from (`root`). Recognised: the editor's mtour.js and
// ptour.js, the data.js of Marzipano's tool (or its sample's "var data"), Pannellum
// configurations as JSON files, as the object a page or a script it loads hands to
// pannellum.viewer, or as the config file the page names. The configuration is searched
// for in code only and read as data (see ScriptObject); nothing is ever run. Values
// left out because they are script are listed in tour.leftOut.
bool readWebTour(const QString &path, QString &root, WebTour &tour, QString &error);

#endif
