#ifndef SCENEBUILDCONTROLLER_H
#define SCENEBUILDCONTROLLER_H

#include "processing/faces/facelogo.h"
#include "processing/resultcode.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>

class JobRunner;

// What one scene build ended with. The faces are the six images to show (front,
// right, back, left, up, down), present only when the build succeeded and was to be
// shown, made ready for the viewer's textures (SceneViewWidget::textureImage).
struct SceneBuildResult
{
    QString sceneId;
    QString imagePath;
    ResultCode result = Success;
    // The failure told in full (SceneImage::failureDetail); empty when the code says all.
    QString failureDetail;
    // Whether the faces are the full-size ones rather than the previews.
    bool fullSize = false;
    QVector<QImage> faces;
};

// "Build and show this scene", asynchronously: the faces are built (when missing)
// and loaded on a worker thread under the progress dialog, and handed over on the
// GUI thread with finished(). The SceneImage doing the work is made and destroyed on
// the worker, so its signals and its abort reach the faces it drives directly.
class SceneBuildController : public QObject
{
    Q_OBJECT
public:
    enum Mode {
        // Previews, built when missing.
        ShowPreview,
        // Full-size faces when they are built and can be read, else the previews.
        ShowFullSizeIfBuilt,
        // Builds the full-size faces when missing and loads nothing.
        BuildFullSize,
    };

    explicit SceneBuildController(JobRunner &runner, QObject *parent = nullptr);

    // Starts the work; false (and no finished()) while other work runs. `sceneName`
    // is the name the progress dialog shows.
    // `logo` is painted over the tripod on the faces built (see SceneImage::setLogo).
    bool start(const QString &sceneId, const QString &imagePath, Mode mode, const QString &sceneName = QString(),
               const FaceLogo &logo = FaceLogo());

signals:
    void finished(const SceneBuildResult &result);

private:
    JobRunner &runner;
};

#endif
