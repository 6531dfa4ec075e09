// The export's way through the pipeline: each full-size face goes to a FaceStream as
// soon as it is built or decoded and is released once taken, so a scene never holds
// all six faces at once.
#include "processing/faces/streamedfaces.h"

#include "processing/backgroundjob.h"
#include "processing/faces/facefile.h"
#include "processing/faces/facepipeline.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facestream.h"
#include "processing/faces/hugepages.h"
#include "processing/faces/sceneprogress.h"
#include "processing/faces/upscaledimage.h"

#include <QImageReader>

namespace {

// The source and two faces together up to this size (panoramas up to about 7000
// pixels wide) leave room for a second face: see StreamedFaces::facesHeld. Larger ones keep
// a single face, so an export's peak stays near 9 bytes per source pixel.
const qint64 TwoFaceBudget = qint64(192) << 20;

// Reads a face into an image made beforehand and backed by large pages: the decoder
// writes tens of megabytes into it once, and with small pages every 4 KiB of them
// would first fault. The pixels are those QImage::load gives.
bool decodeFace(const QString &path, QImage &face)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isValid() && format != QImage::Format_Invalid) {
        face = QImage(size, format);
        adviseHugePages(face);
    }
    return reader.read(&face);
}

} // namespace

StreamedFaces::StreamedFaces()
{
    for (std::atomic<bool> &streamed : m_streamed)
        streamed = false;
}

void StreamedFaces::begin(FaceStream &stream)
{
    m_stream = &stream;
    m_side = 0;
    m_failure = Success;
    for (std::atomic<bool> &streamed : m_streamed)
        streamed = false;
}

bool StreamedFaces::allTaken() const
{
    for (const std::atomic<bool> &streamed : m_streamed) {
        if (!streamed.load())
            return false;
    }
    return true;
}

void StreamedFaces::poll()
{
    m_stream->poll();
}

ResultCode StreamedFaces::start(int side)
{
    if (side == m_side)
        return Success;
    // Faces of another size were handed on already; they cannot be mixed.
    if (m_side != 0 || side <= 0)
        return LoadFullSizeFaceFailed;
    m_side = side;
    const ResultCode result = m_stream->start(side);
    if (result != Success)
        m_failure = result;
    return result;
}

ResultCode StreamedFaces::hand(int i, const QImage &face, const std::atomic<bool> &stop)
{
    // A face is taken once, even when a build moves on to another folder or a load
    // falls back on building.
    if (m_streamed[i].load())
        return Success;
    if (face.width() != m_side || face.height() != m_side)
        return LoadFullSizeFaceFailed;
    const ResultCode result = m_stream->take(i, face, stop);
    if (result == Success) {
        m_streamed[i] = true;
    } else if (result != OperationCancelled) {
        int none = Success;
        m_failure.compare_exchange_strong(none, result);
    }
    return result;
}

int StreamedFaces::facesHeld(const UpscaledImage &sampled, const QImage &upscaled, int side)
{
    // Saving a face takes longer than building the next one and cutting it: with two
    // faces in hand both processors stay busy. The second face costs a face more
    // memory, so it is taken only while the source and two faces stay within budget.
    const qint64 sourceBytes = sampled.isNull() ? qint64(upscaled.sizeInBytes()) : qint64(sampled.sourceBytes());
    const qint64 faceBytes = 4 * qint64(side) * side;
    return sourceBytes + 2 * faceBytes <= TwoFaceBudget ? 2 : 1;
}

ResultCode StreamedFaces::streamFiles(const QString &folder, const std::atomic<bool> &abort, SceneProgress &progress)
{
    // Faces built just now were handed on while they were built.
    int side = m_side;
    for (int i = 0; i < 6 && side == 0; ++i) {
        if (!m_streamed[i].load() && !FaceFile::looksComplete(FaceFolder::faceFile(folder, i, false), 0, &side))
            return LoadFullSizeFaceFailed;
    }
    ResultCode result = start(side);
    if (result != Success)
        return result;

    std::atomic<bool> decoded[6];
    for (int i = 0; i < 6; ++i)
        decoded[i] = m_streamed[i].load();
    const auto make = [&](int i, QImage &face, const BackgroundJob::StopFlag &) {
        if (!decoded[i].load()) {
            if (!decodeFace(FaceFolder::faceFile(folder, i, false), face))
                return LoadFullSizeFaceFailed;
            decoded[i] = true;
        }
        return Success;
    };
    const auto use = [&](int i, const QImage &face, const BackgroundJob::StopFlag &stop) {
        return hand(i, face, *stop);
    };

    // Told in face order, as loading one face after the other would.
    int told = 0;
    const auto report = [&]() {
        for (; told < 6 && decoded[told].load(); ++told) {
            progress.tell(QStringLiteral("Loading Face: ") + QString::number(told));
            progress.percent(progress.overall((200 * (told + 1) - 100) / 12 + progress.base));
        }
    };
    const int threads = qMin(2, BackgroundJob::idealThreads());
    result = FacePipeline(make, FacePipeline::Step(), use, threads).run(threads, [&]() {
        report();
        m_stream->poll();
        return abort.load();
    });
    report();
    if (result == Success && abort)
        result = OperationCancelled;
    return result;
}
