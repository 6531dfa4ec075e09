#include "processing/faces/storedfaceloader.h"

#include "processing/backgroundjob.h"
#include "processing/faces/face.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/sceneprogress.h"

ResultCode StoredFaceLoader::load(const QString &folder, bool preview, bool shrink, Face *const faces[6],
                                  QImage built[6], const std::atomic<bool> &abort, SceneProgress &progress)
{
    if (folder.isEmpty())
        return InputNotDefined;
    if (abort)
        return OperationCancelled;

    // Faces just built and written are taken as they are: their files were read back
    // and compared, and decoding them again would give the same pixels.
    QImage images[6];
    bool fromBuild = !preview;
    for (int i = 0; i < 6 && fromBuild; ++i)
        fromBuild = !built[i].isNull();
    for (int i = 0; i < 6 && fromBuild; ++i)
        images[i] = built[i];
    for (int i = 0; i < 6; ++i)
        built[i] = QImage();

    // Otherwise the six files are decoded on all processors.
    enum Phase { Waiting, Loaded, Failed };
    std::atomic<int> phase[6];
    for (std::atomic<int> &p : phase)
        p = fromBuild ? Loaded : Waiting;
    // Told and installed in face order, as loading one face after the other would;
    // the faces before a failure or a Cancel stay loaded, a face that failed is empty.
    int installed = 0;
    ResultCode result = Success;
    const auto install = [&]() {
        while (installed < 6 && result == Success) {
            const int i = installed;
            if (abort) {
                result = OperationCancelled;
                break;
            }
            if (phase[i].load() == Waiting)
                break;
            Face &f = *faces[i];
            progress.tell(QStringLiteral("Loading Face: ") + QString::number(i));
            static_cast<QImage &>(f) = phase[i].load() == Loaded ? images[i] : QImage();
            images[i] = QImage();
            if (f.isNull()) {
                result = preview ? LoadPreviewFaceFailed : LoadFullSizeFaceFailed;
                break;
            }
            progress.percent(progress.overall((200 * (i + 1) - 100) / 12 + progress.base));
            if (shrink) {
                progress.tell(QStringLiteral("Scaling Face: ") + QString::number(i));
                static_cast<QImage &>(f) =
                    f.scaled(FaceFolder::PreviewSide, FaceFolder::PreviewSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                progress.percent(progress.overall(200 * (i + 1) / 12 + progress.base));
            }
            ++installed;
        }
        return result != Success;
    };
    if (!fromBuild) {
        std::atomic<int> nextFace{0};
        BackgroundJob job(
            [&](const BackgroundJob::StopFlag &stop) {
                for (int i = nextFace++; i < 6 && !stop->load(); i = nextFace++) {
                    if (!images[i].load(FaceFolder::faceFile(folder, i, preview))) {
                        phase[i] = Failed;
                        stop->store(true);
                        return;
                    }
                    phase[i] = Loaded;
                }
            },
            BackgroundJob::idealThreads());
        job.waitProcessingEvents(install);
    }
    install();
    if (result == Success && installed < 6)
        result = abort ? OperationCancelled : (preview ? LoadPreviewFaceFailed : LoadFullSizeFaceFailed);
    return result;
}
