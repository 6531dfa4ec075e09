#ifndef KEPTFACEBUILDER_H
#define KEPTFACEBUILDER_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <vector>

class UpscaledImage;

// Builds a full-size face straight at its saved size. The face is computed at S
// pixels and shrunk by nearest pixel to S/3 for saving, so eight pixels in nine
// are thrown away; this builder reads only the map entries of the pixels the
// shrink keeps and computes only those, giving the same image for a ninth of the
// work and memory. Safe to run on any thread: it emits nothing and polls `stop`.
class KeptFaceBuilder
{
public:
    // Which of `fullSize` rows (or columns) QImage's nearest-pixel shrink to
    // `keptSize` keeps, in order; taken from Qt itself so the two always agree.
    static std::vector<int> keptIndices(int fullSize, int keptSize);

    // The face's map file and the map's sizes (width x height of the upscaled source, S).
    KeptFaceBuilder(const QString &mapFile, int face, int width, int height, int faceSize, int keptSize);

    ResultCode build(const QImage &upscaled, QImage &result, const std::atomic<bool> &stop,
                     std::atomic<int> &columnsDone) const;
    ResultCode build(const UpscaledImage &upscaled, QImage &result, const std::atomic<bool> &stop,
                     std::atomic<int> &columnsDone) const;

private:
    template <typename Pixels>
    ResultCode fill(const Pixels &pixels, QImage &result, const std::atomic<bool> &stop,
                    std::atomic<int> &columnsDone) const;

    QString m_mapFile;
    int m_face;
    int m_width;
    int m_height;
    int m_faceSize;
    int m_keptSize;
};

#endif
