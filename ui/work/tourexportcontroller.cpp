// Tour > Export Marzipano and Tour > Export Panellum: the folder dialog, validation
// and the export run as a job under the progress dialog. ("Panellum" is the menu text's
// historical spelling, kept on purpose.)
#include "ui/work/tourexportcontroller.h"

#include "export/exportpreparation.h"
#include "ui/dialogjobprogress.h"
#include "ui/settingskeys.h"
#include "ui/work/jobrunner.h"

#include "ui/logging.h"
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

#include <memory>

TourExportController::TourExportController(const Tour &tour, JobRunner &jobs, QSettings *settings,
                                           const QFileDialog::Options *dialogOptions, QWidget *window)
    : QObject(window)
    , tour(tour)
    , jobs(jobs)
    , settings(settings)
    , dialogOptions(dialogOptions)
    , window(window)
{
}

void TourExportController::exportTour(bool marzipano)
{
    qCDebug(lcUi) << "exportTour(" << marzipano << ")";
    // The export works on its own copy of the tour, taken now: the run goes on a
    // worker thread, and nothing done meanwhile can change what it exports.
    const auto preparation = std::make_shared<ExportPreparation>(
        tour, marzipano ? ExportPreparation::Marzipano : ExportPreparation::Pannellum);
    const ExportViewer &viewer = preparation->viewer();
    const QString lastFolder = settings->value(SettingsKeys::lastOutputFolder, QString()).toString();
    const QString folder = QFileDialog::getExistingDirectory(window, tr(viewer.folderDialogTitle), lastFolder,
                                                             *dialogOptions | QFileDialog::ShowDirsOnly
                                                                 | QFileDialog::DontResolveSymlinks);
    // A cancelled pick is the user changing their mind, not an error.
    if (folder.isEmpty())
        return;
    const QString project = settings->value(SettingsKeys::lastFileName, QString()).toString();
    const QString invalid = preparation->validationError(folder, project);
    if (!invalid.isEmpty()) {
        QMessageBox::critical(window, QStringLiteral("Error"), invalid, QMessageBox::Ok);
        return;
    }
    settings->setValue(SettingsKeys::lastOutputFolder, folder);

    struct Outcome {
        ResultCode result = Success;
        QString failure;
    };
    auto outcome = std::make_shared<Outcome>();
    const auto work = [preparation, outcome, folder, project](DialogJobProgress &progress) {
        const QString problem = preparation->sourceProblem();
        if (!problem.isEmpty()) {
            outcome->result = ReadEquirectangularFailed;
            outcome->failure = problem;
            return;
        }
        if (!ExportPreparation::makeOutputFolder(folder)) {
            outcome->result = WriteFailed;
            outcome->failure = resultMessage(WriteFailed);
            return;
        }
        outcome->result = preparation->run(folder, project, progress);
        if (outcome->result != Success)
            outcome->failure = preparation->failureText(outcome->result);
    };
    const auto done = [this, preparation, outcome, folder] {
        if (outcome->result != Success) {
            QMessageBox::critical(nullptr, QStringLiteral("Error Exporting Tour: "), outcome->failure, QMessageBox::Ok);
            return;
        }
        // Worth knowing, not worth stopping for: the tour works without them.
        const QStringList warnings =
            preparation->sourceWarnings() + preparation->tourWarnings() + preparation->runWarnings();
        if (!warnings.isEmpty())
            QMessageBox::warning(window, tr("Export Warnings"), warnings.join(QLatin1Char('\n')), QMessageBox::Ok);
        emit exported(folder, QString::fromLatin1(preparation->viewer().page));
    };
    jobs.start(QString::fromLatin1(viewer.progressTitle), (preparation->tour().sceneCount() + 2) * 100, work, done);
}
