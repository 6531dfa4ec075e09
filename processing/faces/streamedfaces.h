#ifndef STREAMEDFACES_H
#define STREAMEDFACES_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

#include <atomic>

class FaceStream;
class SceneProgress;
class UpscaledImage;

// The export's side of a scene: each full-size face goes to a FaceStream as soon as
// it is built or decoded, once only, all six at one size, and is released once taken.
class StreamedFaces
{
public:
    StreamedFaces();

    // Starts handing faces to `stream`; none are taken yet.
    void begin(FaceStream &stream);
    void end() { m_stream = nullptr; }
    bool active() const { return m_stream != nullptr; }
    bool allTaken() const;
    bool taken(int i) const { return m_streamed[i].load(); }
    // The first failure of the stream itself, which no other face folder would mend.
    ResultCode failure() const { return ResultCode(m_failure.load()); }
    void poll();

    // The stream's side of the faces, told once.
    ResultCode start(int side);
    // Hands face i on, unless it was handed on before; on any thread.
    ResultCode hand(int i, const QImage &face, const std::atomic<bool> &stop);
    // Faces a streamed build may hold at once (see the definition).
    static int facesHeld(const UpscaledImage &sampled, const QImage &upscaled, int side);
    // The load of the faces in `folder`: decoded and handed on one by one.
    ResultCode streamFiles(const QString &folder, const std::atomic<bool> &abort, SceneProgress &progress);

private:
    FaceStream *m_stream = nullptr;
    int m_side = 0;
    std::atomic<bool> m_streamed[6];
    std::atomic<int> m_failure{Success};
};

#endif
