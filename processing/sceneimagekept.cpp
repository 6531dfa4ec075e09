// Full-size faces on all processors: each worker takes the next face, builds only
// the pixels the saved face keeps (computing their map entries itself, so no map
// file is needed), and writes it; the calling thread meanwhile processes events,
// reports progress in face order and passes a Cancel on.
#include "processing/sceneimage.h"

#include "processing/backgroundjob.h"
#include "processing/facefile.h"
#include "processing/keptfacebuilder.h"
#include "processing/upscaledimage.h"

#include <atomic>

namespace {

enum FacePhase { Waiting, Building, Saving, Done };

struct FaceProgress {
    std::atomic<int> phase{Waiting};
    std::atomic<int> columns{0};
};

} // namespace

ResultCode SceneImage::buildKeptFaces(const UpscaledImage &sampled, const QImage &upscaled, const QString &folder,
                                      int faceSize, int savedSize)
{
    const int upWidth = sampled.isNull() ? upscaled.width() : sampled.width();
    const int upHeight = sampled.isNull() ? upscaled.height() : sampled.height();
    FaceProgress progress[6];
    std::atomic<int> nextFace{0};
    std::atomic<int> failure{Success};

    // Reported in face order, as a build one face after the other would.
    int announcedBuilding = -1;
    int announcedSaving = -1;
    int lastPercent = -1;
    auto report = [&]() {
        while (announcedSaving < 5) {
            const int i = announcedSaving + 1;
            const int phase = progress[i].phase.load();
            if (announcedBuilding < i && phase >= Building) {
                emit progressUpdate(QStringLiteral("Building Face: ") + QString::number(i));
                emit progressUpdate(QStringLiteral("Building Face: ") + QString::number(i));
                announcedBuilding = i;
            }
            if (announcedBuilding < i || phase < Saving)
                break;
            emit progressUpdate(QStringLiteral("Saving Face: ") + QString::number(i));
            announcedSaving = i;
        }
        int units = 0;
        for (const FaceProgress &face : progress)
            units += face.phase.load() >= Saving ? 100 : face.columns.load() * 100 / savedSize;
        const int stepCount = steps > 0 ? steps : 1;
        const int percent = overallPercent((stepsDone * 100 + units) / stepCount + base);
        if (percent != lastPercent) {
            emit percentUpdate(percent);
            lastPercent = percent;
        }
    };
    // The faces' progress starts at its own beginning, before any worker moves it on.
    report();

    BackgroundJob job(
        [&](const BackgroundJob::StopFlag &stop) {
            for (int i = nextFace++; i < 6 && !stop->load() && failure.load() == Success; i = nextFace++) {
                progress[i].phase = Building;
                const KeptFaceBuilder builder(i, upWidth, upHeight, faceSize, savedSize);
                QImage face;
                ResultCode result = sampled.isNull() ? builder.build(upscaled, face, *stop, progress[i].columns)
                                                     : builder.build(sampled, face, *stop, progress[i].columns);
                if (result == Success) {
                    progress[i].phase = Saving;
                    if (!FaceFile::save(face, faceFileName(folder, i, false), stop, FaceFile::FastCompression))
                        result = stop->load() ? OperationCancelled : WriteFailed;
                }
                if (result != Success) {
                    int none = Success;
                    // The first failure is the one reported; the other workers stop.
                    failure.compare_exchange_strong(none, result);
                    stop->store(true);
                    return;
                }
                if (m_keepBuiltFaces)
                    m_builtFaces[i] = face;
                progress[i].phase = Done;
            }
        },
        qMin(6, BackgroundJob::idealThreads()));

    const bool stopped = job.waitProcessingEvents([&]() {
        report();
        return m_abort;
    });
    report();
    stepsDone += 6;
    if (failure.load() != Success)
        return failure.load();
    return stopped || m_abort ? ResultCode(OperationCancelled) : ResultCode(Success);
}
