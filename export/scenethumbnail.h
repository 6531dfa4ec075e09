#ifndef SCENETHUMBNAIL_H
#define SCENETHUMBNAIL_H

#include "processing/resultcode.h"

#include <QString>

class Scene;
class Tour;

// The small picture a tour's scene gallery shows for a scene: its first view,
// cut from the preview strip the tile step wrote, as "thumbnail.jpg" in the scene
// folder. Nothing else is read, so it costs no extra input.
namespace SceneThumbnail {

constexpr int width = 320;
constexpr int height = 180;
constexpr double fieldOfView = 100;

QString fileName();
// Where the scene opens: the tour's first view for the starting scene, otherwise
// straight ahead of north. Longitude and latitude in degrees.
void firstView(const Tour &tour, const Scene &scene, double *lon, double *lat);
// Reads sceneFolder/preview.jpg (faces stacked in previewOrder) and writes the thumbnail.
ResultCode write(const QString &sceneFolder, const int previewOrder[6], double lon, double lat);

} // namespace SceneThumbnail

#endif
