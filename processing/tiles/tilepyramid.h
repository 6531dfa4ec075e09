#ifndef TILEPYRAMID_H
#define TILEPYRAMID_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

// The tiles of every level of a set of faces. Each face is cut whole, all its levels
// one after the other, so the conversion a smooth scale makes of the face is done once
// per face instead of once per level; the tiles are the same as smoothly scaling the
// face to each level and cutting that. Faces are cut as they come (cutFace, on any
// thread).
class TilePyramid
{
public:
    struct Level {
        int size;
        QString folder;
    };

    // patterns[k] names the tiles of face k inside each level's folder.
    TilePyramid(const QStringList &patterns, const QVector<Level> &levels, int tileSize);

    // Success when the sizes and folders can be cut, else the reason.
    ResultCode check() const;
    // Rows of tiles one face has over all levels.
    qint64 rowsPerFace() const;

    // Cuts every level of face k (whose tiles pattern k names) from `image`, adding one
    // to `rowsDone` for each row of tiles written; stops with OperationCancelled at the
    // next row once `stop` is set. Several faces may be cut at once on different threads.
    ResultCode cutFace(int k, const QImage &image, const std::atomic<bool> &stop, std::atomic<qint64> &rowsDone) const;

private:
    QStringList m_patterns;
    QVector<Level> m_levels;
    int m_tileSize;
};

#endif
