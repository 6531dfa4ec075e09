#include "webimport/cubetoequirect.h"

#include "processing/backgroundjob.h"
#include "processing/faces/cubesampling.h"

#include <atomic>
#include <cmath>
#include <vector>

namespace {

using CubeSampling::bilinear;
using CubeSampling::FacePoint;
using CubeSampling::facePoint;
using CubeSampling::Pi;

// Longitude of column x and latitude of row y, in radians.
double columnLongitude(int x, int width)
{
    return (double(x) / (width - 1) - 0.5) * 2 * Pi;
}

double rowLatitude(int y, int height)
{
    return (0.5 - double(y) / (height - 1)) * Pi;
}

// The latitudes a face reaches, with a degree to spare so no pixel on an edge is
// missed: the side faces lie within 45 degrees of the horizon, the up and down faces
// beyond 35.26.
void latitudeRange(int face, double &low, double &high)
{
    const double degree = Pi / 180;
    if (face < 4) {
        low = -46 * degree;
        high = 46 * degree;
    } else if (face == 4) {
        low = 34 * degree;
        high = Pi / 2;
    } else {
        low = -Pi / 2;
        high = -34 * degree;
    }
}

} // namespace

QImage equirectangularFromCube(const QVector<QImage> &faces, int width, int height,
                               const std::function<bool(int)> &report)
{
    if (faces.size() != 6 || width < 2 || height < 2)
        return QImage();
    EquirectangularBuilder builder(width, height);
    if (builder.isNull())
        return QImage();
    for (int i = 0; i < 6; ++i) {
        const bool drawn = builder.addFace(
            i, faces.at(i), [&report, i](int percent) { return report && report((i * 100 + percent) / 6); });
        if (!drawn)
            return QImage();
    }
    return builder.take();
}

EquirectangularBuilder::EquirectangularBuilder(int width, int height)
{
    if (width >= 2 && height >= 2)
        m_result = QImage(width, height, QImage::Format_RGB32);
    if (!m_result.isNull())
        m_result.fill(Qt::black);
}

QImage EquirectangularBuilder::take()
{
    QImage result = m_result;
    m_result = QImage();
    return result;
}

bool EquirectangularBuilder::addFace(int index, const QImage &face, const std::function<bool(int)> &report)
{
    const int size = face.width();
    if (m_result.isNull() || index < 0 || index > 5 || size <= 0 || face.height() != size
        || (m_faceSize > 0 && size != m_faceSize))
        return false;
    m_faceSize = size;
    const QImage source = face.convertToFormat(QImage::Format_RGB32);
    if (source.isNull())
        return false;
    const int width = m_result.width();
    const int height = m_result.height();

    double low = 0, high = 0;
    latitudeRange(index, low, high);
    // Rows run from the north pole (row 0) down.
    const int firstRow = qBound(0, int(std::floor((0.5 - high / Pi) * (height - 1))), height - 1);
    const int lastRow = qBound(0, int(std::ceil((0.5 - low / Pi) * (height - 1))), height - 1);
    // A side face covers the 90 degrees of longitude around its centre (plus a degree
    // on each side); the up and down faces go all the way round.
    std::vector<int> columns;
    std::vector<double> sinLon;
    std::vector<double> cosLon;
    const double centre = index == 1 ? Pi / 2 : index == 2 ? Pi : index == 3 ? -Pi / 2 : 0;
    for (int x = 0; x < width; ++x) {
        const double lon = columnLongitude(x, width);
        if (index < 4) {
            const double away = std::fabs(std::remainder(lon - centre, 2 * Pi));
            if (away > 46 * Pi / 180)
                continue;
        }
        columns.push_back(x);
        sinLon.push_back(std::sin(lon));
        cosLon.push_back(std::cos(lon));
    }

    const int rows = lastRow - firstRow + 1;
    // Taken once, here: the threads write into the rows without touching the image.
    uchar *const pixels = m_result.bits();
    const qsizetype bytesPerLine = m_result.bytesPerLine();
    std::atomic<int> nextRow{firstRow};
    std::atomic<int> rowsDone{0};
    const auto work = [&](const BackgroundJob::StopFlag &stop) {
        for (int y = nextRow.fetch_add(1); y <= lastRow && !stop->load(); y = nextRow.fetch_add(1)) {
            const double lat = rowLatitude(y, height);
            const double up = std::sin(lat);
            const double across = std::cos(lat);
            QRgb *line = reinterpret_cast<QRgb *>(pixels + qptrdiff(y) * bytesPerLine);
            for (size_t k = 0; k < columns.size(); ++k) {
                const FacePoint p = facePoint(across * sinLon[k], up, across * cosLon[k]);
                if (p.face != index)
                    continue;
                // Pixel centres: pixel i covers the plane from 2i/size - 1 to 2(i+1)/size - 1.
                line[columns[k]] = bilinear(source, (p.x + 1) / 2 * size - 0.5, (p.y + 1) / 2 * size - 0.5);
            }
            rowsDone.fetch_add(1);
        }
    };

    bool stopped = false;
    {
        BackgroundJob job(work, BackgroundJob::idealThreads());
        stopped = job.waitProcessingEvents([&]() { return report && report(rowsDone.load() * 100 / rows); });
    }
    return !stopped;
}
