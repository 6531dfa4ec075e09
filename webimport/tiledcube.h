#ifndef TILEDCUBE_H
#define TILEDCUBE_H

#include "webimport/webscene.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>

#include <functional>

class TourFolder;

// The six faces of a scene published as a tile pyramid, put together from the
// tiles of one level. A tile missing from that level is cut from the next level
// down (scaled up), and so on down to the preview strip; every such tile is counted.
// One face is built at a time; the smaller levels it needs are built for it and let
// go with it, and a tile file is decoded once however many tiles name it.
class TiledCube
{
public:
    static constexpr int MaxLevels = 32;
    static constexpr int MaxClaimedSize = 65536;

    TiledCube(const TourFolder &folder, const WebScene &scene);

    // Checks the levels the scene claims and picks the largest one whose faces are at
    // most maxFaceSize wide. An error names the file or the claim that is refused.
    bool chooseLevel(int maxFaceSize, QString &error);
    int faceSize() const;
    // Face 0..5 (f r b l u d) at the chosen level.
    bool face(int index, QImage &image, QString &error);
    int filledTiles() const { return m_filled; }
    // Asked after every row of tiles; answering true stops the work (OperationCancelled).
    void setRowPoll(const std::function<bool()> &poll) { m_poll = poll; }

    static QString tilePath(const TileLevel &level, int face, int row, int column);

private:
    bool levelFace(int level, int face, QImage &image, QString &error);
    bool readTile(const QString &path, int maxSide, QImage &tile, QString &error);
    bool stripFace(int face, int size, QImage &image, QString &error);
    bool hasAnyTile(const TileLevel &level) const;

    const TourFolder &m_folder;
    const WebScene &m_scene;
    int m_level = -1;
    int m_filled = 0;
    // Decoded tiles by file, so a file that many tiles name is read once.
    QHash<QString, QImage> m_tiles;
    qint64 m_tileBytes = 0;
    qint64 m_tileBudget = 1;
    QImage m_strip;
    std::function<bool()> m_poll;
};

#endif
