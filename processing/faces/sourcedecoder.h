#ifndef SOURCEDECODER_H
#define SOURCEDECODER_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

#include <atomic>

class UpscaledImage;

// Reads a scene's equirectangular photo for a build, and turns it into the source
// the faces read.
class SourceDecoder
{
public:
    // Decodes imagePath beside the event loop; refuses what is no usable panorama
    // or too large to build from. `problem` is set to why the file was refused or
    // could not be read when that is the result (ReadEquirectangularFailed).
    static ResultCode decode(const QString &imagePath, bool preview, const std::atomic<bool> &abort, QImage &image,
                             QString &problem);
    // The image as the faces read it: sampled on demand, or upscaled whole when the
    // faces read more pixels than that holds. False when memory runs out.
    static bool makeFaceSource(const QImage &image, int upWidth, int upHeight, int builtSize, UpscaledImage &sampled,
                               QImage &upscaled);
};

#endif
