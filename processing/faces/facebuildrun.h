#ifndef FACEBUILDRUN_H
#define FACEBUILDRUN_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

#include <atomic>

class FaceLogo;
class SceneProgress;
class StreamedFaces;
class UpscaledImage;

// One run of the six faces of a build through a FacePipeline on all processors: built
// (full-size faces at their saved size by KeptFaceBuilder, previews from the
// translation map files by Face), saved into `folder`, and handed on.
class FaceBuildRun
{
public:
    // `sampled` or `upscaled` is the faces' source; a streamed build releases it once
    // the last face is built. Full-size faces go to `stream` when it is given, else
    // into `keep` when that is given. `logo`, when given, is painted over the down
    // face before it is saved or handed on.
    static ResultCode run(UpscaledImage &sampled, QImage &upscaled, const QString &folder, bool preview, int faceSize,
                          int savedSize, StreamedFaces *stream, QImage *keep, const std::atomic<bool> &abort,
                          SceneProgress &progress, const FaceLogo *logo = nullptr);
};

#endif
