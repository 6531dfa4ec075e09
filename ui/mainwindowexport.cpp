// Tour > Export Marzipano and Tour > Export Panellum: the folder dialog, validation
// and the progress dialog around the export engine. ("Panellum" is the menu text's
// historical spelling, kept on purpose.)
#include "ui/mainwindow.h"

#include "export/exportvalidation.h"
#include "export/libraryfiles.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "ui/dialogjobprogress.h"
#include "ui/settingskeys.h"
#include "ui/workscope.h"

#include "ui/logging.h"
#include <QMessageBox>
#include <QSettings>

#include <memory>

bool MainWindow::validateExport(const QString &outputFolder)
{
    const QString project = settings->value(SettingsKeys::lastFileName, QString()).toString();
    const QString message = exportValidationError(tour, outputFolder, project);
    if (message.isEmpty())
        return true;
    QMessageBox::critical(this, QStringLiteral("Error"), message, QMessageBox::Ok);
    return false;
}

void MainWindow::on_action_ExportMarzipano_triggered()
{
    qCDebug(lcUi) << "on_action_ExportMarzipano_triggered()";
    exportTour(true);
    qCDebug(lcUi) << "on_action_ExportMarzipano_triggered complete";
}

void MainWindow::on_action_ExportPanellum_triggered()
{
    qCDebug(lcUi) << "on_action_ExportPanellum_triggered()";
    exportTour(false);
    qCDebug(lcUi) << "on_action_ExportPanellum_triggered complete";
}

void MainWindow::exportTour(bool marzipano)
{
    if (workRunning)
        return;
    const WorkScope busy(workRunning);

    const ExportViewer &viewer = marzipano ? MarzipanoExport::viewer : PannellumExport::viewer;
    const QString library = libraryFolder(viewer.librarySuffix);
    const QString lastFolder = settings->value(SettingsKeys::lastOutputFolder, QString()).toString();
    const QString folder = QFileDialog::getExistingDirectory(this, tr(viewer.folderDialogTitle), lastFolder,
                                                             fileDialogOptions | QFileDialog::ShowDirsOnly
                                                                 | QFileDialog::DontResolveSymlinks);
    // A cancelled pick is the user changing their mind, not an error.
    if (folder.isEmpty())
        return;
    if (!validateExport(folder))
        return;

    progressDialog.setTitle(QString::fromLatin1(viewer.progressTitle));
    progressDialog.showDialog();
    progressDialog.setMaximum((tour.sceneCount() + 2) * 100);
    progressDialog.setProgressBase(0);
    settings->setValue(SettingsKeys::lastOutputFolder, folder);

    // The progress dialog lets events through while the export runs; it works on a
    // copy so nothing that slips through can change the tour under it.
    const Tour snapshot = tour;
    const QString project = settings->value(SettingsKeys::lastFileName, QString()).toString();
    DialogJobProgress progress(progressDialog);
    std::unique_ptr<TourExport> exporter;
    if (marzipano)
        exporter.reset(new MarzipanoExport(snapshot, library, progress));
    else
        exporter.reset(new PannellumExport(snapshot, library, progress));
    const ResultCode result = exporter->run(folder, project);

    // The dialog goes first, so the error box is not hidden behind it.
    progressDialog.hide();
    if (result != Success) {
        QMessageBox::critical(nullptr, QStringLiteral("Error Exporting Tour: "), exporter->failureText(result),
                              QMessageBox::Ok);
        return;
    }
    // Worth knowing, not worth stopping for: the tour works without them.
    const QStringList warnings = exportWarnings(snapshot) + exporter->warnings();
    if (!warnings.isEmpty())
        QMessageBox::warning(this, tr("Export Warnings"), warnings.join(QLatin1Char('\n')), QMessageBox::Ok);
    offerExportedTour(folder, QString::fromLatin1(viewer.page));
}
