#include "processing/faces/scenefacebuild.h"

#include "processing/faces/buildsizes.h"
#include "processing/faces/facebuildrun.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facelogo.h"
#include "processing/faces/faceplacechooser.h"
#include "processing/faces/facestamp.h"
#include "processing/faces/sceneprogress.h"
#include "processing/faces/sourcedecoder.h"
#include "processing/faces/streamedfaces.h"
#include "processing/faces/translationmapstep.h"
#include "processing/faces/upscaledimage.h"

SceneFaceBuild::SceneFaceBuild(SceneImage *scene, const std::atomic<bool> &abort, SceneProgress &progress,
                               SceneMessages &messages, StreamedFaces &stream, QImage *keep, const FaceLogo *logo)
    : m_scene(scene)
    , m_abort(abort)
    , m_progress(progress)
    , m_messages(messages)
    , m_stream(stream)
    , m_keep(keep)
    , m_logo(logo)
{
}

ResultCode SceneFaceBuild::build(const QString &imagePath, QString &folder, bool preview)
{
    m_progress.tell(QStringLiteral("Loading Equirectangular Image"));
    if (m_abort)
        return OperationCancelled;
    // Described before the image is read: if the file changes meanwhile, the stamp
    // no longer matches it and the faces are built again next time.
    QByteArray stamp = FaceStamp::describe(imagePath);
    if (!stamp.isEmpty() && m_logo)
        stamp += m_logo->stamp();
    // Nothing is created before the source has been read and its size checked, so a
    // bad or oversized file leaves the face folder and the map cache as they were.
    QImage image;
    ResultCode result = SourceDecoder::decode(imagePath, preview, m_abort, image, m_messages.sourceProblem);
    if (result != Success)
        return result;

    const int n = BuildSizes::upscaleFactor(image.width(), image.height());
    if (!BuildSizes::fit(image.width(), image.height(), preview))
        return InsufficientMemory;
    const int upWidth = n * image.width();
    const int upHeight = n * image.height();
    const int faceSize = preview ? FaceFolder::PreviewSide : 3 * image.height();
    const int savedSize = preview ? FaceFolder::PreviewSide : image.height();
    // Full-size faces are built straight at their saved size (see KeptFaceBuilder).
    const bool shrinking = savedSize < faceSize;
    // Address space for the face is reserved, not touched: cheap, and it fails
    // here rather than after the maps have been written.
    const int builtSize = shrinking ? savedSize : faceSize;
    if (QImage(builtSize, builtSize, QImage::Format_ARGB32).isNull())
        return InsufficientMemory;

    m_progress.tell(QStringLiteral("UpScaling Equirectangular Image"));
    if (m_abort)
        return OperationCancelled;
    UpscaledImage sampled;
    QImage upscaled;
    if (!SourceDecoder::makeFaceSource(image, upWidth, upHeight, builtSize, sampled, upscaled))
        return InsufficientMemory;
    image = QImage();

    // Beside the image when that folder takes files, else in the per-user one; the
    // choice is made before the maps are built, so nothing is built for nowhere.
    FacePlaceChooser places(imagePath);
    folder = places.next(preview);
    if (folder.isEmpty()) {
        m_messages.failureDetail = places.unwritableMessage();
        return WriteFailed;
    }
    const QString moved = places.movedNote(folder);
    if (!moved.isEmpty())
        m_messages.note = moved;

    m_progress.stepsDone = 0;
    m_progress.steps = 6;
    TranslationMapStep maps(upWidth, upHeight, faceSize);
    result = maps.prepare(!shrinking, m_scene, m_abort, m_progress);
    if (result != Success)
        return result;

    // A folder that fills up or turns read-only while faces are written hands the
    // faces on to the next place; any other failed write ends the build.
    const int stepsBeforeFaces = m_progress.stepsDone;
    for (;;) {
        result = writeFaces(sampled, upscaled, folder, preview, faceSize, savedSize, stamp);
        if (result != WriteFailed)
            return result;
        // A stream that cannot write its own output is not helped by another folder.
        if (m_stream.failure() != Success)
            return m_stream.failure();
        const QString reason = FaceFolder::failedWriteReason(folder);
        places.failed(folder, reason.isEmpty() ? QStringLiteral("a face could not be written") : reason);
        if (!reason.isEmpty())
            folder = places.next(preview);
        if (reason.isEmpty() || folder.isEmpty()) {
            m_messages.failureDetail = places.unwritableMessage();
            return WriteFailed;
        }
        m_progress.stepsDone = stepsBeforeFaces;
        // A streamed build lets go of its source once the last face is built.
        if (sampled.isNull() && upscaled.isNull()) {
            result = SourceDecoder::decode(imagePath, preview, m_abort, image, m_messages.sourceProblem);
            if (result != Success)
                return result;
            if (qint64(n) * image.width() != upWidth || qint64(n) * image.height() != upHeight)
                return ReadEquirectangularFailed;
            if (!SourceDecoder::makeFaceSource(image, upWidth, upHeight, builtSize, sampled, upscaled))
                return InsufficientMemory;
            image = QImage();
        }
    }
}

ResultCode SceneFaceBuild::writeFaces(UpscaledImage &sampled, QImage &upscaled, const QString &folder,
                                      bool preview, int faceSize, int savedSize, const QByteArray &stamp)
{
    ResultCode result = Success;
    if (m_stream.active() && !preview)
        result = m_stream.start(savedSize);
    if (result == Success)
        result = FaceBuildRun::run(sampled, upscaled, folder, preview, faceSize, savedSize,
                                   m_stream.active() ? &m_stream : nullptr, m_keep, m_abort, m_progress, m_logo);
    if (result == Success && m_abort)
        result = OperationCancelled;
    if (result == Success && !FaceStamp::write(folder, preview, stamp))
        result = WriteFailed;
    return result;
}
