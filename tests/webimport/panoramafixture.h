#ifndef PANORAMAFIXTURE_H
#define PANORAMAFIXTURE_H

#include <QColor>
#include <QImage>

// Panoramas for import tests and the directions they are compared in. Directions
// follow the editor: longitude grows to the right from the middle column, latitude
// upwards from the horizon, and column x of a W-wide panorama looks at
// (x / (W - 1) - 1/2) * 360 degrees.
namespace PanoramaFixture {

// Smooth shading with detail at several scales, like a photograph, continuous across
// the seam and at the poles; seed makes each one different.
QImage photoLike(int width, int height, int seed);

// The colour the panorama shows in a direction (degrees), sampled bilinearly.
QColor colourAt(const QImage &panorama, double lon, double lat);

// Largest channel difference between the two panoramas over a grid of directions
// covering the whole sphere.
int largestDifference(const QImage &original, const QImage &rebuilt);

// Peak signal-to-noise ratio in dB of rebuilt against original, on the original's
// pixels, rebuilt sampled in the same directions.
double psnr(const QImage &original, const QImage &rebuilt);

} // namespace PanoramaFixture

#endif
