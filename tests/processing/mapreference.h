/*
 * Computes which source pixel a face position reads, and carries lists of such results to and from
 * disk. referenceEntry turns a column and row into longitude and latitude, and
 * referenceSourcePoint folds these into range and scales them to a pixel plus hundredths.
 * readMapFile and writeMapFile share one layout, five 16-bit header values and then six bytes per
 * entry, so each can check files made by the other side.
 */
#ifndef MAPREFERENCE_H
#define MAPREFERENCE_H

// Test helpers for translation maps: the map formulas evaluated the plain way, one
// entry at a time, and map files read or written through QDataStream.

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <QVector>

#include <cmath>

struct StoredEntry {
    int x = 0;
    int y = 0;
    int xHundredths = 0;
    int yHundredths = 0;
    bool operator==(const StoredEntry &o) const
    {
        return x == o.x && y == o.y && xHundredths == o.xHundredths && yHundredths == o.yHundredths;
    }
};

inline char *toString(const StoredEntry &e)
{
    // QtTest releases this string with delete[] after printing a failed comparison, so it has to
    // be a heap copy.
    return qstrdup(QByteArray("(" + QByteArray::number(e.x) + ", " + QByteArray::number(e.y) + ", "
                              + QByteArray::number(e.xHundredths) + ", " + QByteArray::number(e.yHundredths) + ")"));
}

inline StoredEntry referenceSourcePoint(double lon, double lat, int width, int height)
{
    double u = lon / 3.141592654;
    double v = lat / 1.570796327;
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
    // The axis formula can give a longitude near 1.5 pi; u = 1.5 then comes back as -0.5.
    while (u > 1)
        u -= 2;
    // -1 maps to index 0 and 1 to the last one. With width 64, u = -0.25 gives 0.375 x 63 =
    // 23.625, stored as 23 and 62 hundredths.
    const double X = (0.5 * u + 0.5) * (width - 1);
    const double Y = (0.5 * v + 0.5) * (height - 1);
    StoredEntry e;
    e.x = int(std::trunc(X));
    e.y = int(std::trunc(Y));
    e.xHundredths = int(std::trunc((X - std::trunc(X)) * 100));
    e.yHundredths = int(std::trunc((Y - std::trunc(Y)) * 100));
    return e;
}

// Entry for face column j, row k of the face map (kind 0) or the axis map (kind 1).
inline StoredEntry referenceEntry(int kind, int j, int k, int width, int height, int faceSize)
{
    const double c = std::cos(0.7853981635);
    const double s = std::sin(0.7853981635);
    // Column 0 gives -s and the middle column 0; the last column stops one step short of +s.
    const double b = (double(j) / faceSize - 0.5) * 2 * s;
    const double a = (double(k) / faceSize - 0.5) * 2 * s;
    if (kind == 0) {
        const double lf = std::atan2(b, c);
        const double tf = std::atan2(std::cos(lf) * a, c);
        return referenceSourcePoint(lf, tf, width, height);
    }
    // At the face centre the root is 0, so ta is minus a quarter turn and the entry reads source
    // row 0.
    const double ta = std::atan2(std::sqrt(a * a + b * b), c) - 1.570796327;
    const double la = std::atan2(-a, b) + 1.570796327;
    return referenceSourcePoint(la, ta, width, height);
}

struct MapFileContents {
    bool ok = false;
    qint16 header[5] = {};
    QVector<StoredEntry> entries; // file order: column by column
};

inline MapFileContents readMapFile(const QString &path)
{
    MapFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    QDataStream in(&file);
    for (qint16 &h : contents.header)
        in >> h;
    while (!in.atEnd()) {
        qint16 x, y;
        qint8 xh, yh;
        in >> x >> y >> xh >> yh;
        contents.entries.append({x, y, xh, yh});
    }
    // A tail shorter than six bytes still adds an entry above, but it leaves the status at
    // ReadPastEnd, so ok stays false.
    contents.ok = in.status() == QDataStream::Ok;
    return contents;
}

inline bool writeMapFile(const QString &path, int magic, int width, int height, int faceSize, int kind,
                         const QVector<StoredEntry> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out << qint16(magic) << qint16(width) << qint16(height) << qint16(faceSize) << qint16(kind);
    for (const StoredEntry &e : entries)
        out << qint16(e.x) << qint16(e.y) << qint8(e.xHundredths) << qint8(e.yHundredths);
    return out.status() == QDataStream::Ok;
}

#endif
