#ifndef FACESTREAM_H
#define FACESTREAM_H

#include "processing/resultcode.h"

#include <QImage>

#include <atomic>

// Takes a scene's full-size faces one by one as they become ready, so each can be
// used (cut into tiles, say) and released before the last is made: memory then holds
// a face or two instead of all six. See SceneImage::streamScene.
class FaceStream
{
public:
    virtual ~FaceStream() = default;

    // On the calling thread, once the side of the faces is known and before the first
    // face arrives. Any result but Success ends the work with it.
    virtual ResultCode start(int side) = 0;
    // Face i (0 to 5, each once), on a worker thread. Faces arrive in any order and
    // two may be taken at the same time. Ends early, with OperationCancelled, once
    // `stop` is set.
    virtual ResultCode take(int i, const QImage &face, const std::atomic<bool> &stop) = 0;
    // On the calling thread between rounds of event processing while faces are made
    // and taken: the moment to report progress and to pass on a Cancel.
    virtual void poll() { }
};

#endif
