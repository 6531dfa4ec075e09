#ifndef MAPENTRY_H
#define MAPENTRY_H

#include <QtGlobal>

// One face pixel of a translation map and the source pixel it shows.
struct MapEntry {
    quint8 face = 0; // face index, or 255 at the end of the map
    quint16 row = 0; // face pixel row
    quint16 column = 0; // face pixel column
    qint16 x = 0; // source column
    qint8 xHundredths = 0;
    qint16 y = 0; // source row
    qint8 yHundredths = 0;

    static constexpr quint8 EndOfMap = 255;
    // Bytes of an entry as the map files store it: source column and row as signed
    // 16-bit big-endian values, then the hundredths of each.
    static constexpr int StoredBytes = 6;
    bool isEnd() const { return face == EndOfMap; }
};

#endif
