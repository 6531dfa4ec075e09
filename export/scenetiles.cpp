#include "export/scenetiles.h"

#include "processing/jobprogress.h"
#include "model/scene.h"
#include "export/scenetilestream.h"
#include "processing/faces/sceneimage.h"

#include <QObject>
#include <QVector>

SceneTiles exportSceneTiles(const Scene &scene, int maxTileSize, const QStringList &patterns,
                            const QString &sceneFolder, int previewFaceSize, const int previewOrder[6],
                            JobProgress &progress, const FaceLogo *logo)
{
    SceneTiles tiles;
    if (patterns.size() != 6 || maxTileSize <= 0) {
        tiles.result = InvalidTargetImageSize;
        return tiles;
    }

    SceneImage image;
    if (logo)
        image.setLogo(*logo);
    progress.setProgress(0);

    // The pipeline and the faces check their abort flags from their loops; every
    // report they make is also the moment to look at the caller's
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

    // A long decode makes no report: the canceller stops it directly.
    progress.setCancelHandler([&image] { image.handleAbort(); });

    // Each face is cut into tiles as soon as it is built or loaded, and released.
    SceneTileStream stream(maxTileSize, patterns, sceneFolder, previewFaceSize, progress, image);
    tiles.result = image.streamScene(scene.imagePath(), stream);
    progress.setCancelHandler(nullptr);
    tiles.detail = image.failureDetail();
    tiles.note = image.note();
    if (tiles.result == Success && progress.cancelRequested())
        tiles.result = OperationCancelled;
    if (stream.faceSize() > 0) {
        tiles.faceSize = stream.faceSize();
        tiles.tileSize = stream.tileSize();
        tiles.levelCount = stream.levelCount();
        stream.finish();
    }
    if (tiles.result == Success)
        tiles.result = stream.writePreview(previewOrder, sceneFolder + QStringLiteral("/preview.jpg"));

    for (const QMetaObject::Connection &connection : connections)
        QObject::disconnect(connection);
    return tiles;
}
