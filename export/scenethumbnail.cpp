/*
 * Makes a scene's thumbnail by taking the preview strip apart into six cube faces and rendering
 * one flat view from them. The strip must therefore be on disk before write() runs. The direction
 * comes in as degrees, which firstView() derives from the tour's thousandths.
 */
#include "export/scenethumbnail.h"

#include "model/tour.h"
#include "processing/faces/cubeview.h"
#include "processing/files/wholefile.h"

#include <QImageReader>
#include <QVector>

QString SceneThumbnail::fileName()
{
    return QStringLiteral("thumbnail.jpg");
}

void SceneThumbnail::firstView(const Tour &tour, const Scene &scene, double *lon, double *lat)
{
    if (scene.id() == tour.startingScene()) {
        *lon = tour.startingSceneLon() / 1000.0;
        *lat = tour.startingSceneLat() / 1000.0;
    } else {
        *lon = scene.northOffsetLon() / 1000.0;
        *lat = 0;
    }
}

ResultCode SceneThumbnail::write(const QString &sceneFolder, const int previewOrder[6], double lon, double lat)
{
    // The strip was just written by this export; anything else is refused, not decoded.
    QImageReader reader(sceneFolder + QStringLiteral("/preview.jpg"));
    const QSize stripSize = reader.size();
    const int size = stripSize.width();
    // The size comes from the header, before pixels are decoded: a strip 256 wide must be 1536
    // high.
    if (size <= 0 || size > 4096 || stripSize.height() != 6 * size)
        return WriteFailed;
    const QImage strip = reader.read();
    if (strip.isNull())
        return WriteFailed;
    QVector<QImage> faces(6);
    // previewOrder[k] is the face index of the k-th square from the top, so it must hold each of 0
    // to 5 once.
    for (int k = 0; k < 6; ++k)
        faces[previewOrder[k]] = strip.copy(0, k * size, size, size);
    const QImage view = viewFromCube(faces, lon, lat, fieldOfView, width, height);
    if (view.isNull())
        return InsufficientMemory;
    return WholeFile::writeImage(view, sceneFolder + QLatin1Char('/') + fileName()) == WholeFile::Written ? Success
                                                                                                          : WriteFailed;
}
