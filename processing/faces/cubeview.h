#ifndef CUBEVIEW_H
#define CUBEVIEW_H

#include <QImage>
#include <QVector>

// A flat picture of what a viewer shows looking from the cube's centre: `lon`
// degrees to the right of the panorama's middle, `lat` degrees up, `hfov` degrees
// wide. Faces come in the editor's order (front, right, back, left, up, down),
// square and of one size, oriented as the tiles of an exported tour. Each pixel is
// sampled bilinearly from the face its direction meets. A null image when the
// faces or the size are unusable.
QImage viewFromCube(const QVector<QImage> &faces, double lon, double lat, double hfov, int width, int height);

#endif
