#ifndef PLANBUILDER_H
#define PLANBUILDER_H

#include <QStringList>

class QString;
class Tour;
class TourFolder;
struct WebTour;

// Copies each plan's image from the tour's folder into stagingFolder as
// "plan-<n>.<png|jpg|svg>" and returns, per plan, the path it will have once the
// staging folder has become finalFolder; "" (with a note) for an image that is
// missing, unsafe to read or no PNG, JPEG or SVG image.
QStringList copyPlanImages(const TourFolder &folder, const WebTour &web, const QString &stagingFolder,
                           const QString &finalFolder, QStringList &notes);

// Puts the published tour's floor plans into the tour buildTour made: plan i with the
// image at imagePaths[i] (an empty path leaves the plan out), its pins on the scenes
// they name. The tour's scenes are those of web.scenes, in the same order.
void buildPlans(const WebTour &web, const QStringList &imagePaths, Tour &tour, QStringList &notes);

#endif
