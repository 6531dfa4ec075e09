// Tour > Export Marzipano and Tour > Export Panellum: the folder dialog, validation
// and the progress dialog around the export engine.
#include "ui/mainwindow.h"

#include "export/exportvalidation.h"
#include "export/libraryfiles.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "ui/dialogexportprogress.h"
#include "ui/settingskeys.h"
#include "ui/workscope.h"

#include <QDebug>
#include <QMessageBox>
#include <QSettings>

#include <memory>

bool MainWindow::validateExport(const QString &outputFolder)
{
    const QString message = exportValidationError(tour, outputFolder);
    if (message.isEmpty())
        return true;
    QMessageBox::critical(this, QStringLiteral("Error"), message, QMessageBox::Ok);
    return false;
}

ResultCode MainWindow::exportSceneTiles(const Scene &scene, int maxTileSize, const QStringList &patterns,
                                        const QString &sceneFolder, int previewFaceSize, const int previewOrder[6],
                                        int &levelCount, int &faceSize)
{
    DialogExportProgress progress(progressDialog);
    const SceneTiles tiles =
        ::exportSceneTiles(scene, maxTileSize, patterns, sceneFolder, previewFaceSize, previewOrder, progress);
    levelCount = tiles.levelCount;
    faceSize = tiles.faceSize;
    return tiles.result;
}

void MainWindow::on_action_ExportMarzipano_triggered()
{
    qDebug() << "on_action_ExportMarzipano_triggered()";
    exportTour(true);
    qDebug() << "on_action_ExportMarzipano_triggered complete";
}

void MainWindow::on_action_ExportPanellum_triggered()
{
    qDebug() << "on_action_ExportPanellum_triggered()";
    exportTour(false);
    qDebug() << "on_action_ExportPanellum_triggered complete";
}

void MainWindow::exportTour(bool marzipano)
{
    if (workRunning)
        return;
    const WorkScope busy(workRunning);

    const QString library = libraryFolder(marzipano ? marzipanoLibrarySuffix : pannellumLibrarySuffix);
    const QString lastFolder = settings->value(SettingsKeys::lastOutputFolder, QString()).toString();
    const QString folder = QFileDialog::getExistingDirectory(
        this, marzipano ? tr("Select Marzipano Output Folder") : tr("Select Panellum Output Folder"), lastFolder,
        fileDialogOptions | QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!validateExport(folder))
        return;

    progressDialog.setTitle(marzipano ? QStringLiteral("Exporing Marzioano") : QStringLiteral("Exporing Panellum"));
    progressDialog.showDialog();
    progressDialog.setMaximum((tour.sceneCount() + 2) * 100);
    progressDialog.setProgressBase(0);
    settings->setValue(SettingsKeys::lastOutputFolder, folder);

    // The progress dialog lets events through while the export runs; it works on a
    // copy so nothing that slips through can change the tour under it.
    const Tour snapshot = tour;
    DialogExportProgress progress(progressDialog);
    std::unique_ptr<TourExport> exporter;
    if (marzipano)
        exporter.reset(new MarzipanoExport(snapshot, library, progress));
    else
        exporter.reset(new PannellumExport(snapshot, library, progress));
    const ResultCode result = exporter->run(folder);

    // The dialog goes first, so the error box is not hidden behind it.
    progressDialog.hide();
    if (result != Success) {
        QMessageBox::critical(nullptr, QStringLiteral("Error Exporting Tour: "), exporter->failureText(result),
                              QMessageBox::Ok);
        return;
    }
    // Worth knowing, not worth stopping for: the tour works without them.
    const QStringList warnings = exportWarnings(snapshot);
    if (!warnings.isEmpty())
        QMessageBox::warning(this, tr("Export Warnings"), warnings.join(QLatin1Char('\n')), QMessageBox::Ok);
    offerExportedTour(folder, marzipano ? QStringLiteral("mtour.html") : QStringLiteral("ptour.html"));
}
