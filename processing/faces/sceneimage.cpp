#include "processing/faces/sceneimage.h"

#include "processing/faces/buildsizes.h"
#include "processing/faces/cubestrip.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facestamp.h"
#include "processing/faces/storedfaceloader.h"

#include <QDir>
#include <QFileInfo>

SceneImage::SceneImage()
{
    for (Face *&f : faces)
        f = new Face;
    // The jobs report on the calling thread; the scene passes it on as its signals.
    m_progress.onMessage = [this](const QString &message) { emit progressUpdate(message); };
    m_progress.onPercent = [this](int percent) { emit percentUpdate(percent); };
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
    m_messages = SceneMessages();
    m_progress.total = 0;
    m_progress.base = 0;
    m_progress.stepsDone = 0;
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
    return BuildSizes::upscaleFactor(width, height);
}

QString SceneImage::faceFileName(const QString &folder, int i, bool preview)
{
    return FaceFolder::faceFile(folder, i, preview);
}

bool SceneImage::hasFaceFiles(const QString &imagePath, bool preview) const
{
    return !FaceFolder::withFaces(imagePath, preview, m_logo.stamp()).isEmpty();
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
    return BuildSizes::fit(width, height, preview);
}

ResultCode SceneImage::writeCubeStrip(const QImage faces[6], int size, const int order[6], const QString &path)
{
    return CubeStrip::write(faces, size, order, path);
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
    m_faceFolder = FaceFolder::locate(imagePath, buildOnly ? buildPreviews : loadPreviews, m_logo.stamp());
    emit progressUpdate(QStringLiteral("Loading Faces ..."));
    const ResultCode result = buildAndLoad(imagePath, loadPreviews, buildPreviews, shrinkFullFaces, buildOnly);
    m_keepBuiltFaces = false;
    for (QImage &built : m_builtFaces)
        built = QImage();
    m_busy = false;
    return result;
}

ResultCode SceneImage::streamScene(const QString &imagePath, FaceStream &stream)
{
    // The running call's stream stays its own (loadScene refuses a nested call too).
    if (m_busy)
        return OperationCancelled;
    m_stream.begin(stream);
    ResultCode result = loadScene(imagePath, false, false, false, false);
    m_stream.end();
    if (result == Success && !m_stream.allTaken())
        result = LoadFullSizeFaceFailed;
    return result;
}

ResultCode SceneImage::buildAndLoad(const QString &imagePath, bool loadPreviews, bool buildPreviews,
                                    bool shrinkFullFaces, bool buildOnly)
{
    const bool full = hasFaceFiles(imagePath, false);
    const bool buildNeeded =
        (!full && !buildPreviews) || (!hasFaceFiles(imagePath, true) && (loadPreviews || buildPreviews));
    m_progress.total = (buildNeeded ? 100 : 0) + (buildOnly ? 0 : 100);
    m_progress.base = 0;

    // Full-size faces built here and loaded next are handed over in memory, unless
    // they are streamed as they are built.
    m_keepBuiltFaces = !buildOnly && !m_stream.active();
    if (buildNeeded) {
        QString built;
        const ResultCode result = build(imagePath, built, buildPreviews);
        m_progress.base = 100;
        if (result == ReadEquirectangularFailed && m_messages.failureDetail.isEmpty() && !QFileInfo::exists(imagePath))
            m_messages.failureDetail = resultMessage(result) + QStringLiteral("\nThe photo of this scene is missing: ")
                + QDir::toNativeSeparators(imagePath);
        if (result != Success)
            return result;
        m_faceFolder = built;
    }
    if (buildOnly)
        return Success;

    const ResultCode missing = loadPreviews ? LoadPreviewFaceFailed : LoadFullSizeFaceFailed;
    const bool shrink = loadPreviews || shrinkFullFaces;
    QString folder = FaceFolder::withFaces(imagePath, loadPreviews, m_logo.stamp());
    if (folder.isEmpty())
        return missing;
    m_faceFolder = folder;
    ResultCode result = load(folder, loadPreviews, shrink);
    // A face file that looked whole but does not decode is rebuilt, not trusted,
    // when this call builds the kind of face it loads.
    if (result == missing && !buildNeeded && loadPreviews == buildPreviews && !m_abort) {
        // A folder that cannot be written keeps its stamp; the build then goes elsewhere.
        FaceStamp::remove(folder, loadPreviews);
        m_progress.total = 200;
        m_progress.base = 0;
        m_keepBuiltFaces = !m_stream.active();
        result = build(imagePath, folder, loadPreviews);
        m_progress.base = 100;
        if (result != Success)
            return result;
        m_faceFolder = folder;
        result = FaceFolder::holdsFaces(folder, imagePath, loadPreviews, m_logo.stamp())
            ? load(folder, loadPreviews, shrink)
            : missing;
    }
    return result;
}

ResultCode SceneImage::build(const QString &imagePath, QString &folder, bool preview)
{
    SceneFaceBuild work(this, m_abort, m_progress, m_messages, m_stream, m_keepBuiltFaces ? m_builtFaces : nullptr,
                        m_logo.isSet() ? &m_logo : nullptr);
    return work.build(imagePath, folder, preview);
}

ResultCode SceneImage::load(const QString &folder, bool preview, bool shrink)
{
    if (folder.isEmpty())
        return InputNotDefined;
    if (m_abort)
        return OperationCancelled;
    if (m_stream.active() && !preview)
        return m_stream.streamFiles(folder, m_abort, m_progress);
    return StoredFaceLoader::load(folder, preview, shrink, faces, m_builtFaces, m_abort, m_progress);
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
    emit percentUpdate(m_progress.ofStep(percent));
}
