#ifndef CUBESAMPLING_H
#define CUBESAMPLING_H

#include <QImage>

#include <cmath>

// Looking up a direction on the cube: which face it meets and where, and the colour
// there. Shared by everything that reads faces back into other projections (the
// gallery pictures of an export, panoramas rebuilt from published tours), so that
// they all agree with the editor's face orientation.
namespace CubeSampling {

constexpr double Pi = 3.14159265358979323846;

struct FacePoint {
    int face;
    double x; // -1 at the left edge, 1 at the right
    double y; // -1 at the top edge, 1 at the bottom
};

// The face a direction meets, with right, up and forward as seen from the front face.
inline FacePoint facePoint(double right, double up, double forward)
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

inline int channelMix(QRgb a, QRgb b, QRgb c, QRgb d, double tx, double ty, int shift)
{
    const double top = ((a >> shift) & 0xff) * (1 - tx) + ((b >> shift) & 0xff) * tx;
    const double bottom = ((c >> shift) & 0xff) * (1 - tx) + ((d >> shift) & 0xff) * tx;
    return int(top * (1 - ty) + bottom * ty + 0.5);
}

// Bilinear colour of a square RGB32 face at pixel coordinates (fx, fy), clamped to
// its edges.
inline QRgb bilinear(const QImage &face, double fx, double fy)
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
    return qRgb(channelMix(a, b, c, d, tx, ty, 16), channelMix(a, b, c, d, tx, ty, 8),
                channelMix(a, b, c, d, tx, ty, 0));
}

} // namespace CubeSampling

#endif // CUBESAMPLING_H
