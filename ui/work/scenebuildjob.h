#ifndef SCENEBUILDJOB_H
#define SCENEBUILDJOB_H

#include "processing/resultcode.h"

#include <QString>
#include <QStringList>

#include <functional>

class JobProgress;
class SceneImage;

// The four flags of SceneImage::loadScene, in its order.
struct SceneBuildFlags
{
    bool loadPreviews = true;
    bool buildPreviews = true;
    bool shrinkFullFaces = true;
    bool buildOnly = false;
};

// Runs one SceneImage::loadScene on the calling thread, which is a job's worker
// thread and where `image` was made. The image's messages go to progress.setText2 and
// its percent to `percent`; a Cancel reaches the image both from the worker (at its
// next report) and at once through the progress's cancel handler, so a long decode
// stops too. A build that was cancelled or failed takes away the face
// files and folders it made: faces of that image that were there before stay.
// InvalidPointer without an image; OperationCancelled when Cancel was pressed before
// the build or after it last looked.
ResultCode runSceneBuild(SceneImage *image, const QString &imagePath, const SceneBuildFlags &flags,
                         JobProgress &progress, const std::function<void(int)> &percent);

// The face files and folders of an image as they were at one moment, and what a
// build made since then taken away again.
class FaceFilesSnapshot
{
public:
    explicit FaceFilesSnapshot(const QString &imagePath);
    // Removes every file made in the image's face folders since the snapshot (never
    // through a link), and the folders made since then once they are empty.
    void removeNewFiles() const;

private:
    struct Place
    {
        QString folder;
        bool existed = false;
        QStringList files;
    };
    QList<Place> places;
};

#endif
