#ifndef PLANEXPORT_H
#define PLANEXPORT_H

#include "processing/resultcode.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

class Tour;

// The floor plans of an exported tour. Each plan image is copied once into "plans/",
// named by a hash of its content (two plans drawn on one image share the file), and
// described for the page:
//   {"name", "image": "plans/<hash>.<png|jpg|svg>", "north": degrees clockwise from
//    the image's up, "pins": [{"scene": export id, "x", "y": 0 .. 1, "north": the
//    scene's north longitude in degrees}]}
// A plan whose image is missing or is no PNG, JPEG or SVG is left out and named in
// *warnings. WriteFailed (with *failure set on a full disk) when a copy cannot be
// written.
namespace PlanExport {

// Plan images larger than this are no drawing of a floor; they are left out.
constexpr qint64 MaxImageSize = 32 * 1024 * 1024;

ResultCode write(const Tour &tour, const QString &outputFolder, QJsonArray &plans, QStringList &warnings,
                 QString *failure);

} // namespace PlanExport

#endif
