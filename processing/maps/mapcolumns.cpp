#include "processing/maps/mapcolumns.h"

#include "processing/maps/mapentry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The map contents depend on these exact ten-digit values, not on the true
// pi/4, pi/2 and pi: changing them would silently invalidate every cached map.
const double QuarterPi = 0.7853981635;
const double HalfPi = 1.570796327;
const double Pi = 3.141592654;

// The true angles, for estimating atan only.
const double TrueHalfPi = 1.57079632679489661923;
const double TruePi = 3.14159265358979323846;

// An estimated angle is within 1e-15 radians of the one the map computes, which
// moves a source coordinate by less than 1e-10 pixels even on the widest source.
// Only an estimate this close to a pixel border (or to the longitude wrap) is
// left undecided and computed the map's way.
const double PixelBorder = 1e-6;
const double WrapBorder = 1e-9;
// The latitude terms (both at most 1) of the map and of a row border differ by
// less than 1e-13 for the same latitude; closer than this the entry is computed.
const double TermBorder = 1e-9;
// No latitude of either map reaches this far (they stay within 45 and 55 degrees).
const double UnreachedLatitude = 1.2;

struct SourcePoint {
    double x;
    double y;
};

// The expressions of the maps, shared by the map files and the faces computed
// without them: the same operations in the same order give the same bits.

inline double frontLongitude(double b, double c)
{
    return std::atan2(b, c);
}

inline double frontLatitude(double cosFrontLongitude, double a, double c)
{
    return std::atan2(cosFrontLongitude * a, c);
}

inline double axisLatitude(double aSquared, double bSquared, double c)
{
    return std::atan2(std::sqrt(aSquared + bSquared), c) - HalfPi;
}

inline double axisLongitude(double a, double b)
{
    return std::atan2(-a, b) + HalfPi;
}

// A longitude/latitude pair as a point of the source, in pixels.
inline SourcePoint sourcePoint(double longitude, double latitude, double widthSpan, double heightSpan)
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
    while (u > 1)
        u -= 2;
    return {(0.5 * u + 0.5) * widthSpan, (0.5 * v + 0.5) * heightSpan};
}

// The source pixel and its hundredths, stored big-endian as the map files keep them.
inline uchar *encodeSourcePoint(uchar *p, const SourcePoint &point)
{
    const double xWhole = std::trunc(point.x);
    const double yWhole = std::trunc(point.y);
    const int column = int(xWhole);
    const int row = int(yWhole);
    p[0] = uchar(column >> 8);
    p[1] = uchar(column);
    p[2] = uchar(row >> 8);
    p[3] = uchar(row);
    p[4] = uchar(int((point.x - xWhole) * 100));
    p[5] = uchar(int((point.y - yWhole) * 100));
    return p + MapEntry::StoredBytes;
}

inline int wholePixel(double coordinate)
{
    return int(std::trunc(coordinate));
}

// The whole pixel of an estimated coordinate, when no border lies near it.
inline bool settled(double estimate, int &whole)
{
    // Truncation is rounding down here, both ends being at least 0.
    const double lowEnd = estimate - PixelBorder;
    if (!(lowEnd >= 0))
        return false;
    const int low = int(lowEnd);
    if (int(estimate + PixelBorder) != low)
        return false;
    whole = low;
    return true;
}

// Moves `row` to the source row whose border terms enclose `term`; false when a
// border is too near to be sure.
inline bool findRow(const std::vector<double> &borders, double term, int &row)
{
    while (term >= borders[size_t(row) + 1])
        ++row;
    while (term < borders[size_t(row)])
        --row;
    return term - borders[size_t(row)] > TermBorder && borders[size_t(row) + 1] - term > TermBorder;
}

// sourcePoint's longitude wrap on an estimated u; false when u comes too close
// to a wrap for the estimate to decide it.
inline bool wrapEstimate(double &u)
{
    for (;;) {
        if (std::abs(u + 1) < WrapBorder || std::abs(u - 1) < WrapBorder)
            return false;
        if (u < -1)
            u += 2;
        else if (u > 1)
            u -= 2;
        else
            return true;
    }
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
    for (int k = 0; k < m_size; ++k) {
        m_rowA[size_t(k)] = columnCoordinate(k);
        m_rowASquared[size_t(k)] = m_rowA[size_t(k)] * m_rowA[size_t(k)];
    }
    for (size_t i = 0; i < m_atanCentres.size(); ++i)
        m_atanCentres[i] = std::atan(double(i) / 8);
    m_faceRowBorders = rowBorders(FaceMap);
    m_axisRowBorders = rowBorders(AxisMap);
}

// Row m of the source begins at v = 2m / (H - 1) - 1, that is where the face
// map's latitude atan(term / c) reaches v * HalfPi, and where the axis map's
// atan(sqrt(term) / c) - HalfPi does. Entry m is the term there; entry 0 and
// the last are infinite, and so are the borders no latitude reaches.
std::vector<double> MapColumns::rowBorders(Kind kind) const
{
    const int lastRow = qMax(0, int(m_heightSpan));
    std::vector<double> borders(size_t(lastRow) + 2, std::numeric_limits<double>::infinity());
    borders.front() = -std::numeric_limits<double>::infinity();
    for (int m = 1; m <= lastRow; ++m) {
        const double latitude = kind == FaceMap ? HalfPi * (2.0 * m / lastRow - 1) : 2.0 * m * HalfPi / lastRow;
        if (latitude <= -UnreachedLatitude)
            borders[size_t(m)] = -std::numeric_limits<double>::infinity();
        else if (latitude < UnreachedLatitude) {
            const double tangent = m_c * std::tan(latitude);
            borders[size_t(m)] = kind == FaceMap ? tangent : tangent * tangent;
        }
    }
    return borders;
}

qint64 MapColumns::columnBytes() const
{
    return qint64(m_size) * MapEntry::StoredBytes;
}

// Rows and columns of a face share one coordinate on the face plane.
double MapColumns::columnCoordinate(int j) const
{
    return (double(j) / m_size - 0.5) * 2 * m_s;
}

void MapColumns::compute(int first, int count, uchar *faceOut, uchar *axisOut) const
{
    const double c = m_c;
    for (int j = first; j < first + count; ++j) {
        const double b = columnCoordinate(j);
        const double longitude = frontLongitude(b, c);
        const double cosLongitude = std::cos(longitude);
        const double bSquared = b * b;
        for (int k = 0; k < m_size; ++k) {
            const double a = m_rowA[size_t(k)];
            const double latitude = frontLatitude(cosLongitude, a, c);
            const SourcePoint front = sourcePoint(longitude, latitude, m_widthSpan, m_heightSpan);
            const SourcePoint axis = sourcePoint(
                axisLongitude(a, b), axisLatitude(m_rowASquared[size_t(k)], bSquared, c), m_widthSpan, m_heightSpan);
            faceOut = encodeSourcePoint(faceOut, front);
            axisOut = encodeSourcePoint(axisOut, axis);
        }
    }
}

// atan(t) within 1e-15 for 0 <= t <= 1: reduced to within 1/16 of a multiple of
// 1/8, whose atan is known; the series of the rest is cut where its terms fall
// below 1e-17.
double MapColumns::estimateAtan(double t) const
{
    const int i = int(t * 8 + 0.5);
    const double centre = i * 0.125;
    const double d = (t - centre) / (1 + t * centre);
    const double d2 = d * d;
    const double series =
        d * (1 + d2 * (-1.0 / 3 + d2 * (1.0 / 5 + d2 * (-1.0 / 7 + d2 * (1.0 / 9 + d2 * (-1.0 / 11))))));
    return m_atanCentres[size_t(i)] + series;
}

// atan2(y, x) within 1e-15 for any x but 0.
double MapColumns::estimateAtan2(double y, double x) const
{
    const double ay = std::abs(y);
    const double ax = std::abs(x);
    double angle = ay <= ax ? estimateAtan(ay / ax) : TrueHalfPi - estimateAtan(ax / ay);
    if (x < 0)
        angle = TruePi - angle;
    return std::signbit(y) ? -angle : angle;
}

void MapColumns::sourcePixels(Kind kind, int j, const int *rows, int count, int *xs, int *ys) const
{
    if (count <= 0)
        return;
    const double c = m_c;
    const double b = columnCoordinate(j);
    if (kind == FaceMap) {
        const double longitude = frontLongitude(b, c);
        const double cosLongitude = std::cos(longitude);
        // Latitudes of the face map stay within 45 degrees, so the longitude never
        // wraps and the source column is the same in every row.
        const int x = wholePixel(sourcePoint(longitude, 0.0, m_widthSpan, m_heightSpan).x);
        const std::vector<double> &borders = m_faceRowBorders;
        int row = int(std::upper_bound(borders.begin(), borders.end() - 1, cosLongitude * m_rowA[size_t(rows[0])])
                      - borders.begin())
            - 1;
        for (int r = 0; r < count; ++r) {
            const double a = m_rowA[size_t(rows[r])];
            // The very product frontLatitude() takes the arc tangent of.
            int y = findRow(borders, cosLongitude * a, row) ? row : -1;
            if (y < 0)
                y = wholePixel(sourcePoint(longitude, frontLatitude(cosLongitude, a, c), m_widthSpan, m_heightSpan).y);
            xs[r] = x;
            ys[r] = y;
        }
        return;
    }

    // Axis latitudes lie between -90 degrees and 0, so only the longitude wraps.
    const double bSquared = b * b;
    const std::vector<double> &borders = m_axisRowBorders;
    int row = int(std::upper_bound(borders.begin(), borders.end() - 1, m_rowASquared[size_t(rows[0])] + bSquared)
                  - borders.begin())
        - 1;
    for (int r = 0; r < count; ++r) {
        const size_t k = size_t(rows[r]);
        const double a = m_rowA[k];
        const double aSquared = m_rowASquared[k];
        int x = 0;
        // The very sum axisLatitude() takes the square root of.
        int y = findRow(borders, aSquared + bSquared, row) ? row : -1;
        bool done = false;
        if (b != 0 && y >= 0) {
            double u = (estimateAtan2(-a, b) + HalfPi) / Pi;
            done = wrapEstimate(u) && settled((0.5 * u + 0.5) * m_widthSpan, x);
        }
        if (!done) {
            const SourcePoint point =
                sourcePoint(axisLongitude(a, b), axisLatitude(aSquared, bSquared, c), m_widthSpan, m_heightSpan);
            x = wholePixel(point.x);
            y = wholePixel(point.y);
        }
        xs[r] = x;
        ys[r] = y;
    }
}
