#ifndef MAPCOLUMNS_H
#define MAPCOLUMNS_H

#include <QtGlobal>

#include <array>
#include <vector>

// The arithmetic of the translation maps: for face column j and row k, the source
// point the front face and the up face look at, encoded as a stored map entry.
// Columns are independent of each other, so any range of them can be computed on
// any thread; the bytes are the same whichever thread computes them.
class MapColumns
{
public:
    enum Kind { FaceMap = 0, AxisMap = 1 };

    MapColumns(int width, int height, int faceSize);

    int faceSize() const { return m_size; }
    qint64 columnBytes() const;

    // Writes the stored entries of columns first .. first + count - 1, column by
    // column and row by row, into the face map bytes and the axis map bytes. Each
    // buffer must hold count * columnBytes() bytes.
    void compute(int first, int count, uchar *faceOut, uchar *axisOut) const;

    // The whole source column and row stored for column j at each of `count` rows
    // (any rows, in any order) of one map: exactly what compute() stores there,
    // without the hundredths, which no face reads. Most entries are settled
    // without a trigonometric call: a source row follows from where the entry's
    // latitude term lies among the terms of the rows' borders, and the axis map's
    // column from a close estimate of its longitude. An entry too close to a
    // pixel border for that to decide is computed as compute() does.
    void sourcePixels(Kind kind, int j, const int *rows, int count, int *xs, int *ys) const;

private:
    double columnCoordinate(int j) const;
    std::vector<double> rowBorders(Kind kind) const;
    double estimateAtan(double t) const;
    double estimateAtan2(double y, double x) const;

    int m_size;
    double m_widthSpan;
    double m_heightSpan;
    double m_c;
    double m_s;
    // The row coordinate is the same in every column; computed once it gives the
    // same values and saves the work in the inner loop.
    std::vector<double> m_rowA;
    std::vector<double> m_rowASquared;
    // For each source row m, the latitude term at which the map reaches row m:
    // cos(longitude) * a in the face map, a^2 + b^2 in the axis map (one more
    // entry, infinite, ends each list).
    std::vector<double> m_faceRowBorders;
    std::vector<double> m_axisRowBorders;
    // atan(i / 8), the centres the estimate reduces its argument to.
    std::array<double, 9> m_atanCentres;
};

#endif
