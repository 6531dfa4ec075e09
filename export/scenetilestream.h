#ifndef SCENETILESTREAM_H
#define SCENETILESTREAM_H

#include "processing/faces/facestream.h"
#include "processing/tiles/tilepyramid.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class JobProgress;
class SceneImage;

// The tile step of one scene as a FaceStream: each face is cut into its whole tile
// pyramid below the scene folder as it arrives, and kept only as the small square the
// preview strip needs. Reports the tiles written as the second half of the scene's
// progress and passes the caller's Cancel on to the scene image.
class SceneTileStream : public FaceStream
{
public:
    SceneTileStream(int maxTileSize, const QStringList &patterns, const QString &sceneFolder, int previewFaceSize,
                    JobProgress &progress, SceneImage &image);

    ResultCode start(int side) override;
    ResultCode take(int i, const QImage &face, const std::atomic<bool> &stop) override;
    void poll() override;

    // Known once started: the width of the faces, the tile size and the levels cut.
    int faceSize() const { return m_side; }
    int tileSize() const { return m_tileSize; }
    int levelCount() const { return m_levelCount; }
    // Reports the end of the tile step, once the stream is over.
    void finish();
    // The preview strip of the faces taken, in the given face order.
    ResultCode writePreview(const int order[6], const QString &path) const;

private:
    void reportTiles();

    int m_maxTileSize;
    QStringList m_patterns;
    QString m_sceneFolder;
    int m_previewFaceSize;
    JobProgress &m_progress;
    SceneImage &m_image;

    int m_side = 0;
    int m_tileSize = 0;
    int m_levelCount = 0;
    std::unique_ptr<TilePyramid> m_pyramid;
    qint64 m_rowsTotal = 0;
    std::atomic<qint64> m_rowsDone{0};
    std::atomic<int> m_taken{0};
    int m_lastPercent = -1;
    QImage m_previews[6];
};

#endif
