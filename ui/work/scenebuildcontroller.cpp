/*
 * Builds or loads the cube faces of one scene on the runner's worker thread and reports the result
 * through the finished signal. The worker fills a shared result, and done emits it on the GUI
 * thread once the worker has ended, so the result needs no lock.
 */
#include "ui/work/scenebuildcontroller.h"

#include "processing/faces/sceneimage.h"
#include "ui/progressdialog.h"
#include "ui/work/jobrunner.h"
#include "ui/work/scenebuildjob.h"
#include "viewer/sceneviewwidget.h"

#include <QCoreApplication>

#include <memory>

namespace {

// Looks the text up under the MainWindow context, where tr() would use this class's own name.
QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

SceneBuildController::SceneBuildController(JobRunner &runner, QObject *parent)
    : QObject(parent)
    , runner(runner)
{
}

bool SceneBuildController::start(const QString &sceneId, const QString &imagePath, Mode mode, const QString &sceneName,
                                 const FaceLogo &logo)
{
    auto outcome = std::make_shared<SceneBuildResult>();
    outcome->sceneId = sceneId;
    outcome->imagePath = imagePath;
    const bool build = mode == BuildFullSize;

    const auto work = [outcome, imagePath, mode, logo](DialogJobProgress &progress) {
        SceneImage image;
        image.setLogo(logo);
        const auto percent = [&progress](int value) { progress.setProgress(value); };
        if (mode == BuildFullSize) {
            outcome->result = runSceneBuild(&image, imagePath, {false, false, true, true}, progress, percent);
        } else {
            // hasFullFaces is asked only in ShowFullSizeIfBuilt mode. When it says yes, the first
            // build option is false, otherwise true.
            bool fullSize = mode == ShowFullSizeIfBuilt && image.hasFullFaces(imagePath);
            ResultCode result = runSceneBuild(&image, imagePath, {!fullSize, true, true, false}, progress, percent);
            if (fullSize && result != Success && result != OperationCancelled) {
                // Full-size faces that cannot be read are no reason to show nothing.
                fullSize = false;
                result = runSceneBuild(&image, imagePath, {true, true, true, false}, progress, percent);
            }
            outcome->result = result;
            outcome->fullSize = fullSize;
            if (result == Success) {
                // Made ready for the viewer here, off the GUI thread.
                for (int i = 0; i < 6; ++i)
                    outcome->faces << SceneViewWidget::textureImage(image.face(i));
            }
        }
        outcome->failureDetail = image.failureDetail();
    };
    const auto done = [this, outcome] {
        // A Cancel pressed after the work last looked turns Success into OperationCancelled and
        // drops the faces; a failure keeps its own code.
        if (outcome->result == Success && runner.cancelRequested()) {
            outcome->result = OperationCancelled;
            outcome->faces.clear();
        }
        emit finished(*outcome);
    };
    // False means another job is running: nothing was started, and finished is not emitted for
    // this call.
    return runner.start(build ? windowText("Batch Scene Build") : windowText("Changing Scene"), 100, work, done,
                        (build ? windowText("Building Scene: ") : windowText("Loading Scene: ")) + sceneName);
}
