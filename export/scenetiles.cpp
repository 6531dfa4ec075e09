#include "export/scenetiles.h"

#include "export/exportprogress.h"
#include "model/scene.h"
#include "processing/realfolder.h"
#include "processing/sceneimage.h"
#include "processing/tilepyramid.h"

#include <QFileInfo>
#include <QObject>
#include <QVector>

SceneTiles exportSceneTiles(const Scene &scene, int maxTileSize, const QStringList &patterns,
                            const QString &sceneFolder, int previewFaceSize, const int previewOrder[6],
                            ExportProgress &progress)
{
    SceneTiles tiles;
    if (patterns.size() != 6 || maxTileSize <= 0) {
        tiles.result = InvalidTargetImageSize;
        return tiles;
    }

    SceneImage image;
    progress.setProgress(0);

    // The pipeline and the faces call processEvents and check their abort flags from
    // their loops; every report they make is also the moment to look at the caller's
    // cancel request. The request is sticky, so an operation that clears its own flag
    // when it starts is stopped again at its first report.
    auto poll = [&image, &progress]() {
        if (progress.cancelRequested())
            image.handleAbort();
    };
    QVector<QMetaObject::Connection> connections;
    connections << QObject::connect(&image, &SceneImage::progressUpdate, [&](const QString &message) {
        progress.setText2(message);
        poll();
    });
    connections << QObject::connect(&image, &SceneImage::percentUpdate, poll);

    tiles.result = image.loadScene(scene.imageFolder(), false, false, false, false);
    if (tiles.result == Success && progress.cancelRequested())
        tiles.result = OperationCancelled;

    const int width = image.face(0).width();
    if (tiles.result == Success && width <= 0)
        tiles.result = LoadFullSizeFaceFailed;

    if (tiles.result == Success) {
        // Faces loaded: half way. The tiles fill the other half.
        progress.setProgress(50);
        const int tileSize = qMin(width, maxTileSize);
        QVector<TilePyramid::Level> levels;
        for (int p = 0; double(tileSize) * (1LL << p) <= double(width); ++p)
            levels.append({tileSize << p, sceneFolder + QLatin1Char('/') + QString::number(p + 1)});
        // The scene and level folders inside the output folder are made real folders
        // before any tile is cut, so a link left in their place is never written through.
        const QString outputFolder = QFileInfo(sceneFolder).absolutePath();
        const QString sceneName = QFileInfo(sceneFolder).fileName();
        for (int p = 0; p < levels.size() && tiles.result == Success; ++p) {
            if (!RealFolder::make(outputFolder, sceneName + QLatin1Char('/') + QString::number(p + 1)))
                tiles.result = WriteFailed;
        }
        QVector<QImage> faces;
        for (int k = 0; k < 6; ++k)
            faces.append(image.face(k));
        if (tiles.result == Success)
            tiles.result = TilePyramid(faces, patterns, levels, tileSize).run([&progress](int percent) {
                progress.setProgress(50 + percent / 2);
                return progress.cancelRequested();
            });
        tiles.faceSize = width;
        tiles.tileSize = tileSize;
        tiles.levelCount = levels.size();
        progress.setProgress(100);
        if (tiles.result == Success)
            tiles.result = image.saveCubeStrip(previewFaceSize, previewOrder,
                                               sceneFolder + QStringLiteral("/preview.jpg"));
    }

    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    return tiles;
}
