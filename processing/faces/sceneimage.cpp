#include "processing/faces/sceneimage.h"

#include "processing/files/abortablefile.h"
#include "processing/backgroundjob.h"
#include "processing/faces/facefile.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facestamp.h"
#include "processing/maps/mapcache.h"
#include "processing/maps/mappairlock.h"
#include "processing/maps/maptranslation.h"
#include "processing/checks/panoramacheck.h"
#include "processing/faces/upscaledimage.h"
#include "processing/files/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

const int PreviewSize = FaceFolder::PreviewSide;

} // namespace

SceneImage::SceneImage()
{
    for (Face *&f : faces)
        f = new Face;
    for (std::atomic<bool> &streamed : m_streamed)
        streamed = false;
    reset();
}

SceneImage::~SceneImage()
{
    for (Face *f : faces)
        delete f;
}

void SceneImage::reset()
{
    m_imagePath = QString();
    m_faceFolder = QString();
    m_sourceProblem = QString();
    m_failureDetail = QString();
    m_note = QString();
    total = 0;
    base = 0;
    stepsDone = 0;
    m_abort = false;
    for (Face *f : faces)
        f->clear();
    for (QImage &built : m_builtFaces)
        built = QImage();
}

QString SceneImage::faceFolderFor(const QString &imagePath)
{
    return FaceFolder::locate(imagePath, false);
}

int SceneImage::upscaleFactor(int width, int height)
{
    int n = 7;
    while ((qint64(n) * width > 8192 || qint64(n) * height > 4096) && n > 2)
        --n;
    return n;
}

QString SceneImage::faceFileName(const QString &folder, int i, bool preview)
{
    return FaceFolder::faceFile(folder, i, preview);
}

bool SceneImage::hasFaceFiles(const QString &imagePath, bool preview)
{
    return !FaceFolder::withFaces(imagePath, preview).isEmpty();
}

bool SceneImage::hasFullFaces(const QString &imagePath) const
{
    return hasFaceFiles(imagePath, false);
}

bool SceneImage::hasPreviewFaces(const QString &imagePath) const
{
    return hasFaceFiles(imagePath, true);
}

bool SceneImage::buildSizesFit(qint64 width, qint64 height, bool preview)
{
    if (width <= 0 || height <= 0 || width > MapTranslation::MaxSourceSide || height > MapTranslation::MaxSourceSide)
        return false;
    const qint64 n = upscaleFactor(int(width), int(height));
    const qint64 faceSize = preview ? PreviewSize : 3 * height;
    return n * width <= MapTranslation::MaxSourceSide && n * height <= MapTranslation::MaxSourceSide
        && faceSize <= MapTranslation::MaxFaceSize;
}

int SceneImage::overallPercent(int units) const
{
    // Called without loadScene (total 0) the current phase is the whole operation.
    const int whole = total > 0 ? total : 100;
    return units * 100 / whole;
}

ResultCode SceneImage::loadScene(const QString &imagePath, bool loadPreviews, bool buildPreviews, bool shrinkFullFaces,
                                 bool buildOnly)
{
    // A scene image belongs to one piece of work from start to end: a second call
    // made from inside the first (through processed events) would reset the faces
    // and the folder the first one is writing to.
    if (m_busy)
        return OperationCancelled;
    m_busy = true;
    // Cleared before anything is announced: listeners process events when told of
    // progress, and a Cancel heard then must not be wiped out afterwards.
    reset();
    m_imagePath = imagePath;
    m_faceFolder = FaceFolder::locate(imagePath, buildOnly ? buildPreviews : loadPreviews);
    emit progressUpdate(QStringLiteral("Loading Faces ..."));
    const ResultCode result = buildAndLoad(imagePath, loadPreviews, buildPreviews, shrinkFullFaces, buildOnly);
    m_keepBuiltFaces = false;
    for (QImage &built : m_builtFaces)
        built = QImage();
    m_busy = false;
    return result;
}

ResultCode SceneImage::buildAndLoad(const QString &imagePath, bool loadPreviews, bool buildPreviews,
                                    bool shrinkFullFaces, bool buildOnly)
{
    const bool full = hasFaceFiles(imagePath, false);
    const bool buildNeeded =
        (!full && !buildPreviews) || (!hasFaceFiles(imagePath, true) && (loadPreviews || buildPreviews));
    total = (buildNeeded ? 100 : 0) + (buildOnly ? 0 : 100);
    base = 0;

    // Full-size faces built here and loaded next are handed over in memory, unless
    // they are streamed as they are built.
    m_keepBuiltFaces = !buildOnly && !m_stream;
    if (buildNeeded) {
        QString built;
        const ResultCode result = build(imagePath, built, buildPreviews);
        base = 100;
        if (result == ReadEquirectangularFailed && m_failureDetail.isEmpty() && !QFileInfo::exists(imagePath))
            m_failureDetail = resultMessage(result) + QStringLiteral("\nThe photo of this scene is missing: ")
                + QDir::toNativeSeparators(imagePath);
        if (result != Success)
            return result;
        m_faceFolder = built;
    }
    if (buildOnly)
        return Success;

    const ResultCode missing = loadPreviews ? LoadPreviewFaceFailed : LoadFullSizeFaceFailed;
    const bool shrink = loadPreviews || shrinkFullFaces;
    QString folder = FaceFolder::withFaces(imagePath, loadPreviews);
    if (folder.isEmpty())
        return missing;
    m_faceFolder = folder;
    ResultCode result = load(folder, loadPreviews, shrink);
    // A face file that looked whole but does not decode is rebuilt, not trusted,
    // when this call builds the kind of face it loads.
    if (result == missing && !buildNeeded && loadPreviews == buildPreviews && !m_abort) {
        // A folder that cannot be written keeps its stamp; the build then goes elsewhere.
        FaceStamp::remove(folder, loadPreviews);
        total = 200;
        base = 0;
        m_keepBuiltFaces = !m_stream;
        result = build(imagePath, folder, loadPreviews);
        base = 100;
        if (result != Success)
            return result;
        m_faceFolder = folder;
        result = FaceFolder::holdsFaces(folder, imagePath, loadPreviews) ? load(folder, loadPreviews, shrink) : missing;
    }
    return result;
}

ResultCode SceneImage::decodeSource(const QString &imagePath, bool preview, QImage &image)
{
    // Decoding a large image takes seconds; it runs beside the event loop and reads
    // through a file that stops delivering data once a Cancel is heard.
    bool tooLarge = false;
    PanoramaCheck check;
    BackgroundJob job([&](const BackgroundJob::StopFlag &stop) {
        AbortableFile file(imagePath, stop);
        // Only a regular file is opened; anything else is refused with the reason.
        check = PanoramaCheck::openRegularFile(file) ? PanoramaCheck::inspect(file, imagePath)
                                                     : PanoramaCheck::inspect(imagePath);
        if (!check.isUsable() || !file.isOpen())
            return;
        QImageReader reader(&file);
        const QSize declared = reader.size();
        if (declared.isValid() && !buildSizesFit(declared.width(), declared.height(), preview)) {
            tooLarge = true;
            return;
        }
        image = reader.read();
    });
    if (job.waitProcessingEvents([this] { return m_abort.load(); }) || m_abort) {
        image = QImage();
        return OperationCancelled;
    }
    if (tooLarge)
        return InsufficientMemory;
    if (!image.isNull())
        return Success;
    m_sourceProblem = check.isUsable() ? resultMessage(ReadEquirectangularFailed) + QStringLiteral(": ") + imagePath
                                       : check.problem();
    return ReadEquirectangularFailed;
}

ResultCode SceneImage::build(const QString &imagePath, QString &folder, bool preview)
{
    emit progressUpdate(QStringLiteral("Loading Equirectangular Image"));
    if (m_abort)
        return OperationCancelled;
    // Described before the image is read: if the file changes meanwhile, the stamp
    // no longer matches it and the faces are built again next time.
    const QByteArray stamp = FaceStamp::describe(imagePath);
    // Nothing is created before the source has been read and its size checked, so a
    // bad or oversized file leaves the face folder and the map cache as they were.
    QImage image;
    ResultCode result = decodeSource(imagePath, preview, image);
    if (result != Success)
        return result;

    const int n = upscaleFactor(image.width(), image.height());
    if (!buildSizesFit(image.width(), image.height(), preview))
        return InsufficientMemory;
    const int upWidth = n * image.width();
    const int upHeight = n * image.height();
    const int faceSize = preview ? PreviewSize : 3 * image.height();
    const int savedSize = preview ? PreviewSize : image.height();
    // Full-size faces are built straight at their saved size (see KeptFaceBuilder).
    const bool shrinking = savedSize < faceSize;
    // Address space for the face is reserved, not touched: cheap, and it fails
    // here rather than after the maps have been written.
    const int builtSize = shrinking ? savedSize : faceSize;
    if (QImage(builtSize, builtSize, QImage::Format_ARGB32).isNull())
        return InsufficientMemory;

    emit progressUpdate(QStringLiteral("UpScaling Equirectangular Image"));
    if (m_abort)
        return OperationCancelled;
    UpscaledImage sampled;
    QImage upscaled;
    if (!makeFaceSource(image, upWidth, upHeight, builtSize, sampled, upscaled))
        return InsufficientMemory;
    image = QImage();

    // Beside the image when that folder takes files, else in the per-user one; the
    // choice is made before the maps are built, so nothing is built for nowhere.
    QStringList skipped;
    const QStringList places = FaceFolder::buildPlaces(imagePath, &skipped);
    QStringList problems = skipped;
    int nextPlace = 0;
    folder = nextWritableFolder(places, nextPlace, preview, problems);
    if (folder.isEmpty()) {
        m_failureDetail = FaceFolder::unwritableMessage(imagePath, problems);
        return WriteFailed;
    }
    if (!skipped.isEmpty())
        m_note = FaceFolder::movedNote(imagePath, folder, skipped);

    MapTranslation map;
    stepsDone = 0;
    steps = 6;
    const QStringList mapsInUse{map.fileName(0, upWidth, upHeight, faceSize),
                                map.fileName(4, upWidth, upHeight, faceSize)};
    // Held until the faces are built, so no other process trims the pair away; a
    // pair another process is building is waited for rather than written twice.
    MapPairLock pairLock(mapsInUse.first());
    // Shrunk faces compute the few map entries they keep as they go; only whole
    // faces read map files, which stay in the cache for the next build.
    if (!shrinking)
        pairLock.lockUse();
    if (!shrinking && !map.exists(upWidth, upHeight, faceSize)
        && !pairLock.waitForBuildTurn([this] { return m_abort.load(); }))
        return OperationCancelled;
    if (shrinking) {
        // No map files to find or build.
    } else if (map.exists(upWidth, upHeight, faceSize)) {
        for (const QString &file : mapsInUse)
            MapCache::touch(file);
    } else {
        emit progressUpdate(QStringLiteral("Building Translation Maps"));
        steps = 7;
        connect(&map, SIGNAL(percentUpdate(int)), this, SLOT(handlePercentUpdate(int)));
        connect(this, SIGNAL(abort()), &map, SLOT(handleAbort()));
        // A Cancel heard before the map listened is not lost.
        result = m_abort ? ResultCode(OperationCancelled) : map.build(upWidth, upHeight, faceSize);
        disconnect(&map, SIGNAL(percentUpdate(int)), this, SLOT(handlePercentUpdate(int)));
        disconnect(this, SIGNAL(abort()), &map, SLOT(handleAbort()));
        stepsDone = 1;
        pairLock.endBuildTurn();
        if (result != Success)
            return result;
        // Room for the new pair is made by dropping the least recently used others.
        MapCache::trim(map.cacheFolder(), MapCache::limitBytes(), mapsInUse);
    }

    // A folder that fills up or turns read-only while faces are written hands the
    // faces on to the next place; any other failed write ends the build.
    const int stepsBeforeFaces = stepsDone;
    for (;;) {
        result = writeFaces(sampled, upscaled, folder, preview, faceSize, savedSize, stamp);
        if (result != WriteFailed)
            return result;
        // A stream that cannot write its own output is not helped by another folder.
        if (m_streamFailure.load() != Success)
            return ResultCode(m_streamFailure.load());
        const QString reason = FaceFolder::failedWriteReason(folder);
        problems << FaceFolder::problemLine(folder,
                                            reason.isEmpty() ? QStringLiteral("a face could not be written") : reason);
        if (!reason.isEmpty())
            folder = nextWritableFolder(places, nextPlace, preview, problems);
        if (reason.isEmpty() || folder.isEmpty()) {
            m_failureDetail = FaceFolder::unwritableMessage(imagePath, problems);
            return WriteFailed;
        }
        stepsDone = stepsBeforeFaces;
        // A streamed build lets go of its source once the last face is built.
        if (sampled.isNull() && upscaled.isNull()) {
            result = decodeSource(imagePath, preview, image);
            if (result != Success)
                return result;
            if (qint64(n) * image.width() != upWidth || qint64(n) * image.height() != upHeight)
                return ReadEquirectangularFailed;
            if (!makeFaceSource(image, upWidth, upHeight, builtSize, sampled, upscaled))
                return InsufficientMemory;
            image = QImage();
        }
    }
}

bool SceneImage::makeFaceSource(const QImage &image, int upWidth, int upHeight, int builtSize, UpscaledImage &sampled,
                                QImage &upscaled)
{
    // The six faces read 6 S^2 pixels of the upscaled image (a ninth of that when
    // only the kept pixels are built). When that is less than the image holds
    // (always so for previews) its pixels are computed as the faces ask for them;
    // otherwise scaling the whole image once is cheaper.
    if (6.0 * builtSize * builtSize < double(upWidth) * upHeight)
        sampled = UpscaledImage(image, upWidth, upHeight);
    if (sampled.isNull()) {
        upscaled = image.scaled(upWidth, upHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (upscaled.width() != upWidth || upscaled.height() != upHeight)
            return false;
    }
    return true;
}

QString SceneImage::nextWritableFolder(const QStringList &places, int &next, bool preview, QStringList &problems) const
{
    while (next < places.size()) {
        const QString folder = places.at(next++);
        QString problem = FaceFolder::writeProblem(folder);
        // From here on faces change: until the stamp is written again they are not trusted.
        if (problem.isEmpty() && !FaceStamp::remove(folder, preview))
            problem = QStringLiteral("its old stamp could not be removed");
        if (problem.isEmpty())
            return folder;
        problems << FaceFolder::problemLine(folder, problem);
    }
    return QString();
}

ResultCode SceneImage::writeFaces(UpscaledImage &sampled, QImage &upscaled, const QString &folder, bool preview,
                                  int faceSize, int savedSize, const QByteArray &stamp)
{
    ResultCode result = Success;
    if (m_stream && !preview)
        result = startStream(savedSize);
    if (result == Success)
        result = buildFacesInPipeline(sampled, upscaled, folder, preview, faceSize, savedSize);
    if (result == Success && m_abort)
        result = OperationCancelled;
    if (result == Success && !FaceStamp::write(folder, preview, stamp))
        result = WriteFailed;
    return result;
}

ResultCode SceneImage::load(const QString &folder, bool preview, bool shrink)
{
    if (folder.isEmpty())
        return InputNotDefined;
    if (m_abort)
        return OperationCancelled;
    if (m_stream && !preview)
        return streamFiles(folder);

    // Faces just built and written are taken as they are: their files were read back
    // and compared, and decoding them again would give the same pixels.
    QImage images[6];
    bool fromBuild = !preview;
    for (int i = 0; i < 6 && fromBuild; ++i)
        fromBuild = !m_builtFaces[i].isNull();
    for (int i = 0; i < 6 && fromBuild; ++i)
        images[i] = m_builtFaces[i];
    for (QImage &built : m_builtFaces)
        built = QImage();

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
            if (m_abort) {
                result = OperationCancelled;
                break;
            }
            if (phase[i].load() == Waiting)
                break;
            Face &f = *faces[i];
            emit progressUpdate(QStringLiteral("Loading Face: ") + QString::number(i));
            static_cast<QImage &>(f) = phase[i].load() == Loaded ? images[i] : QImage();
            images[i] = QImage();
            if (f.isNull()) {
                result = preview ? LoadPreviewFaceFailed : LoadFullSizeFaceFailed;
                break;
            }
            emit percentUpdate(overallPercent((200 * (i + 1) - 100) / 12 + base));
            if (shrink) {
                emit progressUpdate(QStringLiteral("Scaling Face: ") + QString::number(i));
                static_cast<QImage &>(f) =
                    f.scaled(PreviewSize, PreviewSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                emit percentUpdate(overallPercent(200 * (i + 1) / 12 + base));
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
                    if (!images[i].load(faceFileName(folder, i, preview))) {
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
        result = m_abort ? OperationCancelled : (preview ? LoadPreviewFaceFailed : LoadFullSizeFaceFailed);
    return result;
}

ResultCode SceneImage::writeCubeStrip(const QImage faces[6], int size, const int order[6], const QString &path)
{
    if (!order)
        return InvalidPointer;
    if (size <= 0)
        return InvalidTargetImageSize;
    for (int k = 0; k < 6; ++k) {
        if (uint(order[k]) > 5)
            return InputNotDefined;
    }
    QImage strip(size, 6 * size, QImage::Format_ARGB32);
    if (strip.isNull())
        return InsufficientMemory;
    strip.fill(0);
    QPainter painter(&strip);
    for (int k = 0; k < 6; ++k) {
        const QImage &f = faces[order[k]];
        painter.drawImage(QPoint(0, k * size), f.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    painter.end();
    return WholeFile::writeImage(strip, path) == WholeFile::Written ? Success : WriteFailed;
}

void SceneImage::handleProgressUpdate(QString message)
{
    emit progressUpdate(message);
}

void SceneImage::handleAbort()
{
    m_abort = true;
    emit abort();
}

void SceneImage::handlePercentUpdate(int percent)
{
    const int stepCount = steps > 0 ? steps : 1;
    emit percentUpdate(overallPercent(((stepsDone * 100) + percent) / stepCount + base));
}
