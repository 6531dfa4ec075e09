/*
 * Takes six faces through a make, a save and a use step on several workers that share one set of
 * flags and counters under a mutex. Each worker picks a step while holding the lock, runs it
 * unlocked, then records the outcome and wakes the others. A face has to be made before it is
 * saved or used, but those two may overlap, and its image is dropped when both are done. A failed
 * step or a stop request ends the run early.
 */
#include "processing/faces/facepipeline.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

const int FaceCount = 6;

enum Task { NoTask, MakeTask, SaveTask, UseTask };

struct FaceSteps {
    QImage image;
    bool made = false;
    bool saveStarted = false;
    bool saved = false;
    bool useStarted = false;
    bool used = false;
};

} // namespace

// Both limits are raised to at least 1, since with 0 no face could be made or saved and the
// workers would wait without end.
FacePipeline::FacePipeline(Make make, Step save, Step use, int maxFaces, int maxSaving)
    : m_make(std::move(make))
    , m_save(std::move(save))
    , m_use(std::move(use))
    , m_maxFaces(qMax(1, maxFaces))
    , m_maxSaving(qMax(1, maxSaving))
{
}

ResultCode FacePipeline::run(int threads, const std::function<bool()> &stopWanted)
{
    if (!m_make)
        return InputNotDefined;
    std::mutex mutex;
    std::condition_variable changed;
    FaceSteps faces[FaceCount];
    for (FaceSteps &face : faces) {
        // A step that was not given counts as started and done, so pick() passes over it and the
        // face can finish without it.
        face.saved = !m_save;
        face.used = !m_use;
        face.saveStarted = face.saved;
        face.useStarted = face.used;
    }
    int nextMake = 0;
    // Faces being made or not yet finished; this bounds how many images are in memory at once.
    int held = 0;
    int saving = 0;
    int finished = 0;
    ResultCode failure = Success;

    // Under the lock: the next step to run, or NoTask.
    const auto pick = [&](int &face) {
        // Steps that help release a held image come before making another one.
        for (face = 0; face < FaceCount; ++face) {
            if (faces[face].made && !faces[face].useStarted)
                return UseTask;
        }
        for (face = 0; face < FaceCount && saving < m_maxSaving; ++face) {
            if (faces[face].made && !faces[face].saveStarted)
                return SaveTask;
        }
        // With m_maxFaces 2, face 2 is not begun until face 0 or 1 has been both saved and used.
        if (nextMake < FaceCount && held < m_maxFaces) {
            face = nextMake;
            return MakeTask;
        }
        return NoTask;
    };

    BackgroundJob job(
        [&](const BackgroundJob::StopFlag &stop) {
            std::unique_lock<std::mutex> lock(mutex);
            while (failure == Success && !stop->load() && finished < FaceCount) {
                int face = 0;
                const Task task = pick(face);
                if (task == NoTask) {
                    // Woken when a step ends; the stop flag is set without a
                    // notification, so it is looked at every few milliseconds.
                    changed.wait_for(lock, std::chrono::milliseconds(10));
                    continue;
                }
                FaceSteps &steps = faces[face];
                if (task == MakeTask) {
                    // Claimed before the lock is released, so no other worker picks the same step.
                    ++nextMake;
                    ++held;
                } else if (task == SaveTask) {
                    steps.saveStarted = true;
                    ++saving;
                } else {
                    steps.useStarted = true;
                }
                ResultCode result = Success;
                QImage made;
                lock.unlock();
                // The steps read the face through a const reference: the image is
                // shared, never detached, while another step reads it too.
                if (task == MakeTask)
                    result = m_make(face, made, stop);
                else if (task == SaveTask)
                    result = m_save(face, steps.image, stop);
                else
                    result = m_use(face, steps.image, stop);
                lock.lock();
                if (task == MakeTask) {
                    steps.image = made;
                    steps.made = result == Success;
                } else if (task == SaveTask) {
                    --saving;
                    steps.saved = true;
                } else {
                    steps.used = true;
                }
                if (result != Success) {
                    // The first failure is the one reported; the other workers stop.
                    if (failure == Success)
                        failure = result;
                    stop->store(true);
                } else if (steps.made && steps.saved && steps.used) {
                    // Both steps have ended, so nothing reads the image any more and its place
                    // goes to the next face.
                    steps.image = QImage();
                    --held;
                    ++finished;
                }
                changed.notify_all();
            }
            changed.notify_all();
        },
        qBound(1, threads, FaceCount));

    const bool stopped = job.waitProcessingEvents(stopWanted);
    // Tested first because a failure also sets the stop flag and would otherwise be reported as a
    // cancellation.
    if (failure != Success)
        return failure;
    if (stopped || finished < FaceCount)
        return OperationCancelled;
    return Success;
}
