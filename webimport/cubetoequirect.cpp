#include "webimport/cubetoequirect.h"

#include "processing/backgroundjob.h"

#include <atomic>
#include <cmath>
#include <vector>

namespace {

const double Pi = 3.14159265358979323846;

struct FacePoint {
    int face;
    double x; // -1 at the left edge, 1 at the right
    double y; // -1 at the top edge, 1 at the bottom
};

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

inline int channelMix(QRgb a, QRgb b, QRgb c, QRgb d, double tx, double ty, int shift)
{
    const double top = ((a >> shift) & 0xff) * (1 - tx) + ((b >> shift) & 0xff) * tx;
    const double bottom = ((c >> shift) & 0xff) * (1 - tx) + ((d >> shift) & 0xff) * tx;
    return int(top * (1 - ty) + bottom * ty + 0.5);
}

QRgb bilinear(const QImage &face, double fx, double fy)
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

} // namespace

QImage equirectangularFromCube(const QVector<QImage> &faces, int width, int height,
                               const std::function<bool(int)> &report)
{
    if (faces.size() != 6 || width < 2 || height < 2)
        return QImage();
    QVector<QImage> sources;
    const int size = faces.at(0).width();
    for (const QImage &face : faces) {
        if (face.width() != size || face.height() != size || size <= 0)
            return QImage();
        sources.append(face.convertToFormat(QImage::Format_RGB32));
    }
    QImage result(width, height, QImage::Format_RGB32);
    if (result.isNull())
        return result;

    std::vector<double> sinLon(static_cast<size_t>(width));
    std::vector<double> cosLon(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double lon = (double(x) / (width - 1) - 0.5) * 2 * Pi;
        sinLon[size_t(x)] = std::sin(lon);
        cosLon[size_t(x)] = std::cos(lon);
    }

    std::atomic<int> nextRow{0};
    std::atomic<int> rowsDone{0};
    const auto work = [&](const BackgroundJob::StopFlag &stop) {
        for (int y = nextRow.fetch_add(1); y < height && !stop->load(); y = nextRow.fetch_add(1)) {
            const double lat = (0.5 - double(y) / (height - 1)) * Pi;
            const double up = std::sin(lat);
            const double across = std::cos(lat);
            QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const FacePoint p = facePoint(across * sinLon[size_t(x)], up, across * cosLon[size_t(x)]);
                // Pixel centres: pixel i covers the plane from 2i/size - 1 to 2(i+1)/size - 1.
                line[x] = bilinear(sources.at(p.face), (p.x + 1) / 2 * size - 0.5, (p.y + 1) / 2 * size - 0.5);
            }
            rowsDone.fetch_add(1);
        }
    };

    bool stopped = false;
    {
        BackgroundJob job(work, BackgroundJob::idealThreads());
        stopped = job.waitProcessingEvents([&]() { return report && report(rowsDone.load() * 100 / height); });
    }
    if (stopped)
        return QImage();
    return result;
}
