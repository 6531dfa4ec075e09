// The six faces of a build on all processors, full-size faces and previews alike:
// the workers build the faces in turn (full-size faces only at the pixels the saved
// face keeps, computing their map entries themselves; previews from the translation
// map files), write them and hand them on (kept for the load that follows, or
// streamed); the calling thread meanwhile waits, reports progress in face order and
// passes a Cancel on. No face build processes events.
#include "processing/faces/facebuildrun.h"

#include "processing/backgroundjob.h"
#include "processing/faces/facefile.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facelogo.h"
#include "processing/faces/facepipeline.h"
#include "processing/faces/face.h"
#include "processing/faces/keptfacebuilder.h"
#include "processing/faces/sceneprogress.h"
#include "processing/faces/streamedfaces.h"
#include "processing/faces/upscaledimage.h"
#include "processing/maps/maptranslation.h"

#include <atomic>

namespace {

enum FacePhase { Waiting, Building, Saving };

struct FaceProgress {
    std::atomic<int> phase{Waiting};
    std::atomic<int> columns{0};
};

} // namespace

ResultCode FaceBuildRun::run(UpscaledImage &sampled, QImage &upscaled, const QString &folder, bool preview,
                             int faceSize, int savedSize, StreamedFaces *stream, QImage *keep,
                             const std::atomic<bool> &abort, SceneProgress &progress, const FaceLogo *logo)
{
    // Drawn once, here, at the size the saved down face shows it.
    const QImage logoPicture = logo ? logo->render(savedSize) : QImage();
    // Only full-size faces are shrunk for saving; previews are saved as built.
    const bool shrinking = savedSize < faceSize;
    const int upWidth = sampled.isNull() ? upscaled.width() : sampled.width();
    const int upHeight = sampled.isNull() ? upscaled.height() : sampled.height();
    FaceProgress faceProgress[6];
    std::atomic<int> built{0};
    const auto make = [&](int i, QImage &face, const BackgroundJob::StopFlag &stop) {
        faceProgress[i].phase = Building;
        ResultCode result = Success;
        if (shrinking) {
            const KeptFaceBuilder builder(i, upWidth, upHeight, faceSize, savedSize);
            result = sampled.isNull() ? builder.build(upscaled, face, *stop, faceProgress[i].columns)
                                      : builder.build(sampled, face, *stop, faceProgress[i].columns);
        } else {
            // Each worker reads the map files through its own handle.
            MapTranslation map;
            Face mapFace;
            // Emitted on this thread once per face column: progress, and the stop.
            QObject::connect(&mapFace, &Face::percentUpdate, [&](int percent) {
                faceProgress[i].columns = percent * savedSize / 100;
                if (stop->load())
                    mapFace.handleAbort();
            });
            result = sampled.isNull() ? mapFace.build(map, upscaled, i, faceSize)
                                      : mapFace.buildFromUpscaled(map, sampled, i, faceSize);
            if (result == Success)
                face = mapFace;
        }
        if (result == Success && i == FaceLogo::DownFace && logo)
            logo->paint(face, logoPicture);
        if (result == Success)
            faceProgress[i].phase = Saving;
        // Streamed faces need the source no longer once the last one is built: it
        // goes while the last faces are saved and cut.
        if (result == Success && ++built == 6 && stream && !preview) {
            sampled = UpscaledImage();
            upscaled = QImage();
        }
        return result;
    };
    const auto save = [&](int i, const QImage &face, const BackgroundJob::StopFlag &stop) {
        if (FaceFile::save(face, FaceFolder::faceFile(folder, i, preview), stop,
                           preview ? -1 : FaceFile::FastCompression))
            return ResultCode(Success);
        return stop->load() ? ResultCode(OperationCancelled) : ResultCode(WriteFailed);
    };
    // Streamed faces go on as they are built; others wait for the load that follows.
    const auto use = [&](int i, const QImage &face, const BackgroundJob::StopFlag &stop) {
        if (preview)
            return ResultCode(Success);
        if (stream)
            return stream->hand(i, face, *stop);
        if (keep)
            keep[i] = face;
        return ResultCode(Success);
    };
    const int threads = qMin(6, BackgroundJob::idealThreads());
    const bool streaming = stream && !preview;
    FacePipeline pipeline(make, save, use, streaming ? StreamedFaces::facesHeld(sampled, upscaled, savedSize) : 6,
                          streaming ? 1 : threads);

    // Reported in face order, as a build one face after the other would.
    int announcedBuilding = -1;
    int announcedSaving = -1;
    int lastPercent = -1;
    auto report = [&]() {
        while (announcedSaving < 5) {
            const int i = announcedSaving + 1;
            const int phase = faceProgress[i].phase.load();
            if (announcedBuilding < i && phase >= Building) {
                progress.tell(QStringLiteral("Building Face: ") + QString::number(i));
                progress.tell(QStringLiteral("Building Face: ") + QString::number(i));
                announcedBuilding = i;
            }
            if (announcedBuilding < i || phase < Saving)
                break;
            progress.tell(QStringLiteral("Saving Face: ") + QString::number(i));
            announcedSaving = i;
        }
        int units = 0;
        for (const FaceProgress &face : faceProgress)
            units += face.phase.load() >= Saving ? 100 : face.columns.load() * 100 / savedSize;
        const int percent = progress.ofStep(units);
        if (percent != lastPercent) {
            progress.percent(percent);
            lastPercent = percent;
        }
    };
    // The faces' progress starts at its own beginning, before any worker moves it on.
    report();

    const ResultCode result = pipeline.run(threads, [&]() {
        report();
        if (streaming)
            stream->poll();
        return abort.load();
    });
    report();
    progress.stepsDone += 6;
    return result == Success && abort ? ResultCode(OperationCancelled) : result;
}
