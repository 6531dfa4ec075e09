/*
 * Renders a perspective view by sending a ray through the centre of each output pixel and taking
 * the colour where it meets the cube. The faces are checked and converted and the camera's axes
 * worked out once; then facePoint and bilinear do the work for each pixel.
 */
#include "processing/faces/cubeview.h"

#include "processing/faces/cubesampling.h"

#include <cmath>

using CubeSampling::bilinear;
using CubeSampling::FacePoint;
using CubeSampling::facePoint;
using CubeSampling::Pi;

QImage viewFromCube(const QVector<QImage> &faces, double lon, double lat, double hfov, int width, int height)
{
    // Written as a negation so that a NaN angle is refused too.
    if (faces.size() != 6 || width <= 0 || height <= 0 || !(hfov > 0 && hfov < 180))
        return QImage();
    const int size = faces.at(0).width();
    QVector<QImage> sources;
    for (const QImage &face : faces) {
        if (size <= 0 || face.width() != size || face.height() != size)
            return QImage();
        // bilinear reads the scan lines as 32-bit pixels, so other formats must be converted
        // first.
        sources.append(face.convertToFormat(QImage::Format_RGB32));
    }
    QImage view(width, height, QImage::Format_RGB32);
    if (view.isNull())
        return view;

    // The camera's axes in the cube's right, up, forward frame.
    const double yaw = lon * Pi / 180;
    const double pitch = lat * Pi / 180;
    const double forward[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const double right[3] = {std::cos(yaw), 0, -std::sin(yaw)};
    const double up[3] = {-std::sin(yaw) * std::sin(pitch), std::cos(pitch), -std::cos(yaw) * std::sin(pitch)};
    // Half the angle, in radians: 90 degrees gives 1, and an 800 x 400 view then has a halfHeight
    // of 0.5.
    const double halfWidth = std::tan(hfov * Pi / 360);
    const double halfHeight = halfWidth * height / width;

    for (int py = 0; py < height; ++py) {
        QRgb *line = reinterpret_cast<QRgb *>(view.scanLine(py));
        const double v = (1 - 2 * (py + 0.5) / height) * halfHeight;
        for (int px = 0; px < width; ++px) {
            const double u = (2 * (px + 0.5) / width - 1) * halfWidth;
            double d[3];
            // The direction is not normalised; facePoint divides by its largest component, so the
            // length cancels out.
            for (int i = 0; i < 3; ++i)
                d[i] = forward[i] + u * right[i] + v * up[i];
            const FacePoint p = facePoint(d[0], d[1], d[2]);
            // Pixel i covers the face plane from 2i/size - 1 to 2(i+1)/size - 1.
            line[px] = bilinear(sources.at(p.face), (p.x + 1) / 2 * size - 0.5, (p.y + 1) / 2 * size - 0.5);
        }
    }
    return view;
}
