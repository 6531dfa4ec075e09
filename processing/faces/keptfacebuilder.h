#ifndef KEPTFACEBUILDER_H
#define KEPTFACEBUILDER_H

#include "processing/resultcode.h"

#include <QImage>

#include <atomic>
#include <vector>

class UpscaledImage;

// Builds a full-size face straight at its saved size. The face is computed at S
// pixels and shrunk by nearest pixel to S/3 for saving, so eight pixels in nine
// are thrown away; this builder computes only the map entries of the pixels the
// shrink keeps (see MapColumns::sourcePixels) and only those pixels, giving the
// same image for a ninth of the work and memory, with no map file at all.
// Safe to run on any thread: it emits nothing and polls `stop`.
class KeptFaceBuilder
{
public:
    // Which of `fullSize` rows (or columns) QImage's nearest-pixel shrink to
    // `keptSize` keeps, in order; taken from Qt itself so the two always agree.
    static std::vector<int> keptIndices(int fullSize, int keptSize);

    // The map's sizes: width x height of the upscaled source, and S.
    KeptFaceBuilder(int face, int width, int height, int faceSize, int keptSize);

    ResultCode build(const QImage &upscaled, QImage &result, const std::atomic<bool> &stop,
                     std::atomic<int> &columnsDone) const;
    ResultCode build(const UpscaledImage &upscaled, QImage &result, const std::atomic<bool> &stop,
                     std::atomic<int> &columnsDone) const;

private:
    template <typename Pixels>
    ResultCode fill(const Pixels &pixels, QImage &result, const std::atomic<bool> &stop,
                    std::atomic<int> &columnsDone) const;

    int m_face;
    int m_width;
    int m_height;
    int m_faceSize;
    int m_keptSize;
};

#endif
