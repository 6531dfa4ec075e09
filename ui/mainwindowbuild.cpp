// Runs a scene image pipeline under the progress dialog.
#include "ui/mainwindow.h"

#include <QDebug>

ResultCode MainWindow::DoBuild(const QString &imagePath, SceneImage *image, int index, bool loadPreviews,
                               bool buildPreviews, bool shrinkFullFaces, bool buildOnly)
{
    qDebug() << "DoBuild( " << imagePath << index;
    if (!image)
        return InvalidPointer;

    connect(image, SIGNAL(progressUpdate(QString)), this, SLOT(handleProgressUpdate(QString)));
    connect(&progressDialog, SIGNAL(abortPressed()), image, SLOT(handleAbort()));

    const ResultCode result = image->loadScene(imagePath, loadPreviews, buildPreviews, shrinkFullFaces, buildOnly);

    disconnect(&progressDialog, SIGNAL(abortPressed()), image, SLOT(handleAbort()));
    disconnect(image, SIGNAL(progressUpdate(QString)), this, SLOT(handleProgressUpdate(QString)));
    qDebug() << "DoBuild complete";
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
