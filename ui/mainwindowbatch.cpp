// Batch build: the full-size cube faces of every scene, one scene after the other.
#include "ui/mainwindow.h"

#include "ui/workscope.h"

#include "ui/logging.h"
#include <QMessageBox>
#include <QStatusBar>

// Builds only what is missing on disk and loads nothing, so the scene on display and
// the window's own scene image stay as they are.
void MainWindow::on_action_Build_Hi_Res_Scenes_triggered()
{
    if (workRunning)
        return;
    const WorkScope busy(workRunning);
    qCDebug(lcUi) << "on_action_Build_Hi_Res_Scenes_triggered()";

    const int count = tour.sceneCount();
    SceneImage image;
    progressDialog.setTitle(tr("Batch Scene Build"));
    progressDialog.setMaximum(100 * count);
    progressDialog.showDialog();

    // The list is taken once: the progress dialog pumps events while scenes build.
    QStringList imagePaths;
    QStringList sceneNames;
    for (int i = 0; i < count; ++i) {
        imagePaths << tour.scene(i).imagePath();
        sceneNames << tour.scene(i).sceneName();
    }

    ResultCode result = Success;
    buildProgressOffset = 0;
    for (int i = 0; i < count && result == Success; ++i) {
        progressDialog.setText1(tr("Building Scene: ") + sceneNames.at(i));
        connect(&image, SIGNAL(percentUpdate(int)), this, SLOT(handleBuildHiresPercentUpdate(int)));
        result = DoBuild(imagePaths.at(i), &image, i, false, false, true, true);
        disconnect(&image, SIGNAL(percentUpdate(int)), this, SLOT(handleBuildHiresPercentUpdate(int)));
        buildProgressOffset += 100;
    }
    progressDialog.hide();

    // Cancel is what the user asked for: told in the status bar, not as an error.
    if (result == Success)
        statusBar()->clearMessage();
    else if (result == OperationCancelled)
        statusBar()->showMessage(tr("Batch build cancelled. Faces built so far are kept."));
    else if (result != Success)
        QMessageBox::critical(nullptr, tr("Build Hi-res Error"), resultMessage(result, image.failureDetail()),
                              QMessageBox::Ok);
    qCDebug(lcUi) << "on_action_Build_Hi_Res_Scenes_triggered complete";
}
