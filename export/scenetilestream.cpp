/*
 * Cuts a scene's faces into tiles as they arrive and turns the rows written into progress. start()
 * must succeed before take() is of use, since it fixes the tile size, the levels and the row
 * total. take() advances atomic counters that poll() reads, so progress can be reported while a
 * face is still being cut. finish() and writePreview() come after the last face.
 */
#include "export/scenetilestream.h"

#include "processing/jobprogress.h"
#include "processing/files/realfolder.h"
#include "processing/faces/sceneimage.h"

#include <QFileInfo>
#include <QVector>

SceneTileStream::SceneTileStream(int maxTileSize, const QStringList &patterns, const QString &sceneFolder,
                                 int previewFaceSize, JobProgress &progress, SceneImage &image)
    : m_maxTileSize(maxTileSize)
    , m_patterns(patterns)
    , m_sceneFolder(sceneFolder)
    , m_previewFaceSize(previewFaceSize)
    , m_progress(progress)
    , m_image(image)
{
}

ResultCode SceneTileStream::start(int side)
{
    if (side <= 0)
        return LoadFullSizeFaceFailed;
    m_side = side;
    m_tileSize = qMin(side, m_maxTileSize);
    QVector<TilePyramid::Level> levels;
    // Levels double from the tile size while they fit in the face: side 3000 with tiles of 512
    // gives 512, 1024 and 2048, since 4096 is too wide. The comparison is done in double so the
    // doubling cannot overflow an int.
    for (int p = 0; double(m_tileSize) * (1LL << p) <= double(side); ++p)
        levels.append({m_tileSize << p, m_sceneFolder + QLatin1Char('/') + QString::number(p + 1)});
    m_levelCount = levels.size();
    m_pyramid.reset(new TilePyramid(m_patterns, levels, m_tileSize));
    m_rowsTotal = 6 * m_pyramid->rowsPerFace();
    const ResultCode usable = m_pyramid->check();
    if (usable != Success)
        return usable;
    // The scene and level folders inside the output folder are made real folders
    // before any tile is cut, so a link left in their place is never written through.
    const QString outputFolder = QFileInfo(m_sceneFolder).absolutePath();
    const QString sceneName = QFileInfo(m_sceneFolder).fileName();
    for (int p = 0; p < levels.size(); ++p) {
        if (!RealFolder::make(outputFolder, sceneName + QLatin1Char('/') + QString::number(p + 1)))
            return WriteFailed;
    }
    return Success;
}

ResultCode SceneTileStream::take(int i, const QImage &face, const std::atomic<bool> &stop)
{
    // The cast turns a negative index into a huge number, so one comparison rejects both ends.
    if (!m_pyramid || uint(i) > 5)
        return InputNotDefined;
    // Counted before cutting, so poll() can report rows while the first face is still in work.
    ++m_taken;
    const ResultCode result = m_pyramid->cutFace(i, face, stop, m_rowsDone);
    if (result == Success)
        m_previews[i] =
            face.scaled(m_previewFaceSize, m_previewFaceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return result;
}

void SceneTileStream::poll()
{
    if (m_taken.load() > 0)
        reportTiles();
    if (m_progress.cancelRequested())
        m_image.handleAbort();
}

void SceneTileStream::reportTiles()
{
    // Half way once the first face is in: the tiles fill the other half.
    if (m_lastPercent < 50) {
        m_progress.setProgress(50);
        m_lastPercent = 50;
    }
    if (m_rowsTotal <= 0)
        return;
    // Integer arithmetic throughout: 15 of 60 rows is 25 percent, halved to 12, which reports 62.
    const int percent = 50 + int(m_rowsDone.load() * 100 / m_rowsTotal) / 2;
    if (percent != m_lastPercent) {
        m_progress.setProgress(percent);
        m_lastPercent = percent;
    }
}

void SceneTileStream::finish()
{
    // The side is still 0 when start() never ran or refused the width, and then there is no tile
    // step to report as complete.
    if (m_side <= 0)
        return;
    reportTiles();
    m_progress.setProgress(100);
}

ResultCode SceneTileStream::writePreview(const int order[6], const QString &path) const
{
    return SceneImage::writeCubeStrip(m_previews, m_previewFaceSize, order, path);
}
