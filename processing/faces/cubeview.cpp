#include "processing/faces/cubeview.h"

#include <cmath>

namespace {

const double Pi = 3.14159265358979323846;

struct FacePoint {
    int face;
    double x; // -1 at the left edge, 1 at the right
    double y; // -1 at the top edge, 1 at the bottom
};

// The face a direction meets, with right, up and forward as seen from the front face.
FacePoint facePoint(double right, double up, double forward)
{
    const double ar = std::fabs(right);
    const double au = std::fabs(up);
    const double af = std::fabs(forward);
    if (af >= ar && af >= au)
        return forward > 0 ? FacePoint{0, right / af, -up / af} : FacePoint{2, -right / af, -up / af};
    if (ar >= au)
        return right > 0 ? FacePoint{1, -forward / ar, -up / ar} : FacePoint{3, forward / ar, -up / ar};
    return up > 0 ? FacePoint{4, right / au, forward / au} : FacePoint{5, right / au, -forward / au};
}

int mix(QRgb a, QRgb b, QRgb c, QRgb d, double tx, double ty, int shift)
{
    const double top = ((a >> shift) & 0xff) * (1 - tx) + ((b >> shift) & 0xff) * tx;
    const double bottom = ((c >> shift) & 0xff) * (1 - tx) + ((d >> shift) & 0xff) * tx;
    return int(top * (1 - ty) + bottom * ty + 0.5);
}

QRgb sample(const QImage &face, double fx, double fy)
{
    const int last = face.width() - 1;
    fx = qBound(0.0, fx, double(last));
    fy = qBound(0.0, fy, double(last));
    const int x0 = int(fx);
    const int y0 = int(fy);
    const int x1 = qMin(x0 + 1, last);
    const int y1 = qMin(y0 + 1, last);
    const double tx = fx - x0;
    const double ty = fy - y0;
    const QRgb *row0 = reinterpret_cast<const QRgb *>(face.constScanLine(y0));
    const QRgb *row1 = reinterpret_cast<const QRgb *>(face.constScanLine(y1));
    const QRgb a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
    return qRgb(mix(a, b, c, d, tx, ty, 16), mix(a, b, c, d, tx, ty, 8), mix(a, b, c, d, tx, ty, 0));
}

} // namespace

QImage viewFromCube(const QVector<QImage> &faces, double lon, double lat, double hfov, int width, int height)
{
    if (faces.size() != 6 || width <= 0 || height <= 0 || !(hfov > 0 && hfov < 180))
        return QImage();
    const int size = faces.at(0).width();
    QVector<QImage> sources;
    for (const QImage &face : faces) {
        if (size <= 0 || face.width() != size || face.height() != size)
            return QImage();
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
    const double halfWidth = std::tan(hfov * Pi / 360);
    const double halfHeight = halfWidth * height / width;

    for (int py = 0; py < height; ++py) {
        QRgb *line = reinterpret_cast<QRgb *>(view.scanLine(py));
        const double v = (1 - 2 * (py + 0.5) / height) * halfHeight;
        for (int px = 0; px < width; ++px) {
            const double u = (2 * (px + 0.5) / width - 1) * halfWidth;
            double d[3];
            for (int i = 0; i < 3; ++i)
                d[i] = forward[i] + u * right[i] + v * up[i];
            const FacePoint p = facePoint(d[0], d[1], d[2]);
            // Pixel i covers the face plane from 2i/size - 1 to 2(i+1)/size - 1.
            line[px] = sample(sources.at(p.face), (p.x + 1) / 2 * size - 0.5, (p.y + 1) / 2 * size - 0.5);
        }
    }
    return view;
}
