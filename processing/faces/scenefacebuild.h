#ifndef SCENEFACEBUILD_H
#define SCENEFACEBUILD_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

#include <atomic>

class FaceLogo;
class SceneImage;
class SceneProgress;
class StreamedFaces;
class UpscaledImage;

// What a scene's work has to tell beyond its result code.
struct SceneMessages {
    // Why the source image was refused or could not be read, naming it.
    QString sourceProblem;
    // The failure told in full, naming the files and folders concerned.
    QString failureDetail;
    // Why the faces were not put beside the image.
    QString note;
};

// One build of a scene's six faces of one kind: reads the photo, chooses the face
// folder, makes sure of the translation maps, builds and saves the faces through
// FaceBuildRun and stamps the folder, moving on to the next place when a folder
// fills up or turns read-only.
class SceneFaceBuild
{
public:
    // `scene` hears the maps' progress and tells them of a Cancel (see
    // TranslationMapStep); `stream` (when active) takes full-size faces as they are
    // built, else `keep` (when given) keeps them.
    SceneFaceBuild(SceneImage *scene, const std::atomic<bool> &abort, SceneProgress &progress, SceneMessages &messages,
                   StreamedFaces &stream, QImage *keep, const FaceLogo *logo = nullptr);

    // Builds in the first face folder that can be written and sets `folder` to it.
    ResultCode build(const QString &imagePath, QString &folder, bool preview);

private:
    ResultCode writeFaces(UpscaledImage &sampled, QImage &upscaled, const QString &folder, bool preview, int faceSize,
                          int savedSize, const QByteArray &stamp);

    SceneImage *m_scene;
    const std::atomic<bool> &m_abort;
    SceneProgress &m_progress;
    SceneMessages &m_messages;
    StreamedFaces &m_stream;
    QImage *m_keep;
    // Painted over the down face of every face set built, when given.
    const FaceLogo *m_logo;
};

#endif
