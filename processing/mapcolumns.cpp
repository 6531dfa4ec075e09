/*
 * Computes which point of an equirectangular source each pixel of a cube face samples, for a front
 * face and for one centred on the vertical axis. The constructor tabulates what depends on k
 * alone; compute() combines that with each column's b and packs both results through
 * encodeSourcePoint.
 */
#include "processing/mapcolumns.h"

#include "processing/maptranslation.h"

#include <cmath>

namespace {

// The map contents depend on these exact ten-digit values, not on the true
// pi/4, pi/2 and pi: changing them would silently invalidate every cached map.
const double QuarterPi = 0.7853981635;
const double HalfPi = 1.570796327;
const double Pi = 3.141592654;

// Turns a longitude/latitude pair into the source pixel and its hundredths, stored
// big-endian as the map files keep them.
inline uchar *encodeSourcePoint(uchar *p, double longitude, double latitude, double widthSpan,
                                double heightSpan)
{
    double u = longitude / Pi;
    double v = latitude / HalfPi;
    while (v < -1) {
        v += 2;
        u += 1;
    }
    while (v > 1) {
        v -= 2;
        u += 1;
    }
    while (u < -1)
        u += 2;
    // The axis longitude can reach about 3/2 pi, so u can be 1.5, which wraps to -0.5, the same
    // direction.
    while (u > 1)
        u -= 2;
    const double x = (0.5 * u + 0.5) * widthSpan;
    const double y = (0.5 * v + 0.5) * heightSpan;
    const double xWhole = std::trunc(x);
    const double yWhole = std::trunc(y);
    const int column = int(xWhole);
    const int row = int(yWhole);
    p[0] = uchar(column >> 8);
    p[1] = uchar(column);
    p[2] = uchar(row >> 8);
    p[3] = uchar(row);
    // The fraction is cut, not rounded: x = 1000.257 is stored as bytes 3 and 232 with 25
    // hundredths.
    p[4] = uchar(int((x - xWhole) * 100));
    p[5] = uchar(int((y - yWhole) * 100));
    return p + MapTranslation::EntryBytes;
}

} // namespace

MapColumns::MapColumns(int width, int height, int faceSize)
    : m_size(faceSize)
    , m_widthSpan(width - 1)
    , m_heightSpan(height - 1)
    , m_c(std::cos(QuarterPi))
    , m_s(std::sin(QuarterPi))
    , m_rowA(size_t(qMax(0, faceSize)))
    , m_rowASquared(size_t(qMax(0, faceSize)))
{
    // Offsets run from -m_s to just below m_s; for size 4 they are -1, -0.5, 0 and 0.5 times m_s.
    for (int k = 0; k < m_size; ++k) {
        m_rowA[size_t(k)] = (double(k) / m_size - 0.5) * 2 * m_s;
        m_rowASquared[size_t(k)] = m_rowA[size_t(k)] * m_rowA[size_t(k)];
    }
}

qint64 MapColumns::columnBytes() const
{
    return qint64(m_size) * MapTranslation::EntryBytes;
}

// Both outputs are filled from their start, whatever first is, and each needs room for count times
// columnBytes().
void MapColumns::compute(int first, int count, uchar *faceOut, uchar *axisOut) const
{
    const double c = m_c;
    for (int j = first; j < first + count; ++j) {
        const double b = (double(j) / m_size - 0.5) * 2 * m_s;
        const double frontLongitude = std::atan2(b, c);
        const double cosFrontLongitude = std::cos(frontLongitude);
        const double bSquared = b * b;
        for (int k = 0; k < m_size; ++k) {
            const double a = m_rowA[size_t(k)];
            const double frontLatitude = std::atan2(cosFrontLongitude * a, c);
            // At the face centre a and b are 0, so the latitude is -HalfPi and the source row 0.
            const double axisLatitude = std::atan2(std::sqrt(m_rowASquared[size_t(k)] + bSquared), c) - HalfPi;
            const double axisLongitude = std::atan2(-a, b) + HalfPi;
            faceOut = encodeSourcePoint(faceOut, frontLongitude, frontLatitude, m_widthSpan, m_heightSpan);
            axisOut = encodeSourcePoint(axisOut, axisLongitude, axisLatitude, m_widthSpan, m_heightSpan);
        }
    }
}
