#ifndef SCENETILES_H
#define SCENETILES_H

#include "processing/resultcode.h"

#include <QString>
#include <QStringList>

class FaceLogo;
class JobProgress;
class Scene;

// What the tile step of one scene wrote: levels 1..levelCount in folders of those
// numbers, level n being tileSize * 2^(n-1) pixels wide, cut from faces faceSize wide.
struct SceneTiles {
    ResultCode result = Success;
    int levelCount = 0;
    int faceSize = 0;
    int tileSize = 0;
    // The failure told in full, when the scene image had more to say than the code.
    QString detail{};
    // Worth telling although the step succeeded (see SceneImage::note).
    QString note{};

    // Width of the largest level written; smaller than faceSize when the face width
    // is not a tile size times a power of two.
    int topLevelSize() const { return levelCount > 0 ? tileSize << (levelCount - 1) : 0; }
};

// Loads the scene's full-size faces (building them first when missing), cuts them into
// the tile pyramid below sceneFolder and writes sceneFolder/preview.jpg. Each face is
// cut as soon as it is built or loaded and then released, so the scene's faces are
// never all held at once. Polls progress.cancelRequested() while it works. `logo`,
// when given, is painted over the tripod on the faces (see SceneImage::setLogo).
SceneTiles exportSceneTiles(const Scene &scene, int maxTileSize, const QStringList &patterns,
                            const QString &sceneFolder, int previewFaceSize, const int previewOrder[6],
                            JobProgress &progress, const FaceLogo *logo = nullptr);

#endif
