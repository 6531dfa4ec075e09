// Runs a scene image pipeline under the progress dialog.
#include "ui/mainwindow.h"

#include "ui/logging.h"

ResultCode MainWindow::DoBuild(const QString &imagePath, SceneImage *image, int index, bool loadPreviews,
                               bool buildPreviews, bool shrinkFullFaces, bool buildOnly)
{
    qCDebug(lcUi) << "DoBuild( " << imagePath << index;
    if (!image)
        return InvalidPointer;
    // A Cancel pressed before the work was connected (while the dialog came up, or
    // between two scenes of a batch) reached no scene image; it still counts.
    if (progressDialog.cancelRequested()) {
        qCDebug(lcUi) << "DoBuild complete";
        return OperationCancelled;
    }

    connect(image, SIGNAL(progressUpdate(QString)), this, SLOT(handleProgressUpdate(QString)));
    connect(&progressDialog, SIGNAL(abortPressed()), image, SLOT(handleAbort()));

    ResultCode result = image->loadScene(imagePath, loadPreviews, buildPreviews, shrinkFullFaces, buildOnly);

    disconnect(&progressDialog, SIGNAL(abortPressed()), image, SLOT(handleAbort()));
    disconnect(image, SIGNAL(progressUpdate(QString)), this, SLOT(handleProgressUpdate(QString)));
    // So does one pressed after the work last looked at its abort flag (a long
    // decode looks at nothing): the user asked to stop, and is told it stopped.
    if (result == Success && progressDialog.cancelRequested())
        result = OperationCancelled;
    qCDebug(lcUi) << "DoBuild complete";
    return result;
}

void MainWindow::handleProgressUpdate(QString message)
{
    progressDialog.setText2(message);
}

void MainWindow::handleChangeScenePercentUpdate(int percent)
{
    progressDialog.setProgressBase(percent);
}

void MainWindow::handleBuildHiresPercentUpdate(int percent)
{
    progressDialog.setProgressBase(buildProgressOffset + percent);
}
