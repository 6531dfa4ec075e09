#ifndef FALLBACKFACES_H
#define FALLBACKFACES_H

#include "export/scenetiles.h"
#include "processing/resultcode.h"

#include <QString>

// Whole cube faces for a browser without WebGL. Pannellum then draws the six faces
// named by its fallback path ("fallback/f.jpg" … "fallback/d.jpg" in the scene
// folder) instead of the tiles. They are stitched from the tiles of the largest
// level at most 1024 pixels wide: 1024 pixels, or the whole face when it is smaller.
namespace FallbackFaces {

constexpr int maxSize = 1024;

// The fallback path of a scene, for the viewer configuration.
QString path();
// The number of the level folder the faces are stitched from; 0 when there is none.
int level(const SceneTiles &tiles);
// Reads that level's tiles below sceneFolder and writes the six faces.
ResultCode write(const QString &sceneFolder, const SceneTiles &tiles);

} // namespace FallbackFaces

#endif
