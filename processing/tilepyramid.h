#ifndef TILEPYRAMID_H
#define TILEPYRAMID_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>

// The tiles of every level of a set of faces, cut on all processors. Each worker
// takes a whole face and cuts all its levels, so the conversion a smooth scale
// makes of the face is done once per face instead of once per level; the tiles are
// the same as those of Face::exportTiles level by level.
class TilePyramid
{
public:
    struct Level {
        int size;
        QString folder;
    };

    // patterns[k] names the tiles of faces[k] inside each level's folder.
    TilePyramid(const QVector<QImage> &faces, const QStringList &patterns, const QVector<Level> &levels,
                int tileSize);

    // Cuts everything while the calling thread keeps processing its events. After
    // each round `poll` is told the percentage of tile rows written and answers
    // whether to stop; a stop ends the run with OperationCancelled once the rows
    // being written are done. The first failure ends the run with its result.
    ResultCode run(const std::function<bool(int percent)> &poll);

private:
    ResultCode cutFace(int face, const std::atomic<bool> &stop, std::atomic<qint64> &rowsDone) const;

    QVector<QImage> m_faces;
    QStringList m_patterns;
    QVector<Level> m_levels;
    int m_tileSize;
};

#endif
