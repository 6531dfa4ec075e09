#include "ui/work/scenebuildjob.h"

#include "processing/faces/facefolder.h"
#include "processing/faces/sceneimage.h"
#include "processing/jobprogress.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <atomic>

namespace {

const QDir::Filters faceFolderEntries = QDir::Files | QDir::Hidden | QDir::System;

} // namespace

FaceFilesSnapshot::FaceFilesSnapshot(const QString &imagePath)
{
    for (const QString &folder : FaceFolder::places(imagePath)) {
        Place place;
        place.folder = folder;
        const QFileInfo info(folder);
        place.existed = info.exists() || info.isSymLink();
        if (info.isDir() && !info.isSymLink())
            place.files = QDir(folder).entryList(faceFolderEntries);
        places << place;
    }
}

void FaceFilesSnapshot::removeNewFiles() const
{
    for (const Place &place : places) {
        const QFileInfo info(place.folder);
        // A folder that became a link meanwhile is not looked into.
        if (!info.isDir() || info.isSymLink())
            continue;
        QDir dir(place.folder);
        for (const QString &name : dir.entryList(faceFolderEntries)) {
            if (!place.files.contains(name))
                dir.remove(name);
        }
        if (!place.existed)
            QDir().rmdir(place.folder);
    }
}

ResultCode runSceneBuild(SceneImage *image, const QString &imagePath, const SceneBuildFlags &flags,
                         JobProgress &progress, const std::function<void(int)> &percent)
{
    if (!image)
        return InvalidPointer;
    // A Cancel pressed before the build (while the dialog came up, or between two
    // scenes of a batch) still counts.
    if (progress.cancelRequested())
        return OperationCancelled;

    const FaceFilesSnapshot before(imagePath);
    // The image lives on this thread, so an abort told to it here reaches the faces
    // and maps it drives at once. Each report the build makes is a moment to tell it.
    std::atomic<bool> aborted{false};
    const auto forwardCancel = [&] {
        if (!aborted.load() && progress.cancelRequested()) {
            aborted = true;
            image->handleAbort();
        }
    };
    // Direct connections: the reports are made, and heard, on this thread.
    const QMetaObject::Connection text = QObject::connect(image, &SceneImage::progressUpdate, [&](const QString &message) {
        progress.setText2(message);
        forwardCancel();
    });
    const QMetaObject::Connection percentage = QObject::connect(image, &SceneImage::percentUpdate, [&](int value) {
        if (percent)
            percent(value);
        forwardCancel();
    });
    // A long decode reports nothing: the canceller sets the abort flag itself.
    progress.setCancelHandler([image] { image->handleAbort(); });

    ResultCode result =
        image->loadScene(imagePath, flags.loadPreviews, flags.buildPreviews, flags.shrinkFullFaces, flags.buildOnly);

    progress.setCancelHandler(nullptr);
    QObject::disconnect(percentage);
    QObject::disconnect(text);
    // The user asked to stop, and is told it stopped, even when the work had passed
    // its last look at the flag.
    if (result == Success && progress.cancelRequested())
        result = OperationCancelled;
    if (result != Success)
        before.removeNewFiles();
    return result;
}
