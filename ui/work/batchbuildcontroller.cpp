// Scenes > Batch Build: the full-size cube faces of every scene, one scene after the other.
#include "ui/work/batchbuildcontroller.h"

#include "model/tour.h"
#include "processing/faces/sceneimage.h"
#include "ui/dialogjobprogress.h"
#include "ui/work/jobrunner.h"
#include "ui/work/scenebuildjob.h"

#include "ui/logging.h"
#include <QMessageBox>
#include <QStatusBar>
#include <QVector>

#include <memory>

BatchBuildController::BatchBuildController(const Tour &tour, JobRunner &jobs, QStatusBar *statusBar, QObject *parent)
    : QObject(parent)
    , tour(tour)
    , jobs(jobs)
    , statusBar(statusBar)
{
}

// Builds only what is missing on disk and loads nothing, so the scene on display
// stays as it is. The work runs on a worker thread, with a scene image of its own.
void BatchBuildController::buildAllScenes()
{
    qCDebug(lcUi) << "buildAllScenes()";

    // The list is taken once, when the command is given.
    const int count = tour.sceneCount();
    QStringList imagePaths;
    QStringList sceneNames;
    // Full-size faces are built with the logo the export paints on them.
    QVector<FaceLogo> logos;
    for (int i = 0; i < count; ++i) {
        logos << FaceLogo::fromFile(tour.logoPath(), tour.logoSize(), tour.scene(i).northOffsetLon());
        imagePaths << tour.scene(i).imagePath();
        sceneNames << tour.scene(i).sceneName();
    }

    struct Outcome {
        ResultCode result = Success;
        QString detail;
    };
    auto outcome = std::make_shared<Outcome>();
    const QString heading = tr("Building Scene: ");
    const auto work = [outcome, imagePaths, sceneNames, logos, heading](DialogJobProgress &progress) {
        for (int i = 0; i < imagePaths.size() && outcome->result == Success; ++i) {
            progress.setText1(heading + sceneNames.at(i));
            SceneImage image;
            image.setLogo(logos.at(i));
            // Each scene fills its own stretch of 100 on the bar.
            outcome->result = runSceneBuild(&image, imagePaths.at(i), {false, false, true, true}, progress,
                                            [&progress](int percent) { progress.setProgress(percent); });
            outcome->detail = image.failureDetail();
            progress.advanceProgressBase(100);
        }
    };
    const auto done = [this, outcome] {
        // Cancel is what the user asked for: told in the status bar, not as an error.
        if (outcome->result == Success)
            statusBar->clearMessage();
        else if (outcome->result == OperationCancelled)
            statusBar->showMessage(tr("Batch build cancelled. Faces built so far are kept."));
        else
            QMessageBox::critical(nullptr, tr("Build Hi-res Error"), resultMessage(outcome->result, outcome->detail),
                                  QMessageBox::Ok);
        qCDebug(lcUi) << "buildAllScenes complete";
    };
    jobs.start(tr("Batch Scene Build"), 100 * count, work, done);
}
