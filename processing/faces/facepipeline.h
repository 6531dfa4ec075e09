#ifndef FACEPIPELINE_H
#define FACEPIPELINE_H

#include "processing/backgroundjob.h"
#include "processing/resultcode.h"

#include <QImage>

#include <functional>

// The six faces of a scene taken through up to three steps on worker threads: each is
// made (built or decoded), then saved and used (cut into tiles, say), and released as
// soon as both are done. A face is made only while fewer than `maxFaces` are held, so
// memory holds that many faces at most whatever the number of threads; at most
// `maxSaving` saves run at once. Faces are made in order; a free worker takes a use
// first (it releases a face soonest), then a save, then the next face to make.
class FacePipeline
{
public:
    using Make = std::function<ResultCode(int face, QImage &image, const BackgroundJob::StopFlag &stop)>;
    using Step = std::function<ResultCode(int face, const QImage &image, const BackgroundJob::StopFlag &stop)>;

    // `save` and `use` may be empty. Steps receive the face read-only; two steps of
    // one face may run at the same time.
    FacePipeline(Make make, Step save, Step use, int maxFaces, int maxSaving = 1);

    // Runs on `threads` workers while the calling thread processes its events; after
    // each round `stopWanted` is asked whether to stop. The first failure of a step
    // ends the run with its result (the other workers stop); a stop ends it with
    // OperationCancelled once the steps under way have returned.
    ResultCode run(int threads, const std::function<bool()> &stopWanted);

private:
    Make m_make;
    Step m_save;
    Step m_use;
    int m_maxFaces;
    int m_maxSaving;
};

#endif
