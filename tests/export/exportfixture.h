#ifndef EXPORTFIXTURE_H
#define EXPORTFIXTURE_H

#include "model/tour.h"

#include <QByteArray>

#include <memory>

#include <QColor>
#include <QString>
#include <QStringList>

class JobProgress;
class TourExport;

// Scenes whose full-size faces are already on disk, so an export loads them instead of
// building them from a panorama. Each face is a solid colour with bands along its
// top, bottom and left image edges, so a viewer that shows a face turned or mirrored can
// be caught.
namespace ExportFixture {

QColor faceColour(int sceneIndex, int face);
extern const QColor topBand;
extern const QColor leftBand;
extern const QColor bottomBand;

// Writes the six face files that belong to imagePath, and their stamp (the image
// itself need not exist).
bool writeFaces(const QString &imagePath, int size, int sceneIndex);

Scene scene(const QString &name, const QString &imagePath);

// A tour of one scene named "Hall B", for hotspots that link to it.
Tour tourWithTarget();

// The node type row with this short name ("wlink090"), or -1.
int nodeTypeNamed(const char *name);
Node node(int type, int lat, int lon, const QString &title = QString());

// The exporter of one viewer, Marzipano's or Pannellum's, reading the viewer libraries
// in `library`.
std::unique_ptr<TourExport> exporterFor(bool marzipano, const Tour &tour, const QString &library,
                                        JobProgress &progress);

// A run of a program to its end (at most `milliseconds`, five minutes unless told):
// exit code (-1 when it crashed or did not end), standard output and standard error.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};
Run runProgram(const QString &program, const QStringList &arguments, int milliseconds = 300000);

// Small files, with their folders created.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path); // empty when missing

} // namespace ExportFixture

#endif
