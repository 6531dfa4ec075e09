// File > Import Web Tour: a published tour read back into a new project, which then
// opens like any other.
#include "ui/work/webtourimportcontroller.h"

#include "ui/dialogjobprogress.h"
#include "ui/importprojectname.h"
#include "ui/project/projectcontroller.h"
#include "ui/settingskeys.h"
#include "ui/work/jobrunner.h"
#include "webimport/webtour.h"
#include "webimport/webtourimport.h"
#include "webimport/webtourreader.h"

#include "ui/logging.h"
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QWidget>

#include <memory>

namespace {

// The scene count is not known before the tour is read, so the bar shows each scene
// on its own.
class ImportDialogProgress : public ForwardingJobProgress
{
public:
    using ForwardingJobProgress::ForwardingJobProgress;
    void advanceProgressBase(int) override { }
};

} // namespace

QString suggestedProjectFile(const QString &tourFile)
{
    const QDir tourDir = QFileInfo(tourFile).absoluteDir();
    QString name;
    WebTour peek;
    QString root;
    QString error;
    if (readWebTour(tourFile, root, peek, error))
        name = peek.title;
    // Only what a file name can hold on every desktop, and not too long of it.
    static const QRegularExpression unfit(QStringLiteral("[\\x00-\\x1f/\\\\:*?\"<>|]"));
    name = name.replace(unfit, QStringLiteral(" ")).simplified().left(100).trimmed();
    // No hidden file, and nothing that only names a folder.
    while (!name.isEmpty() && (name.at(0) == QLatin1Char('.') || name.at(0).isSpace()))
        name.remove(0, 1);
    if (name.isEmpty())
        name = tourDir.dirName();
    if (name.isEmpty())
        name = QStringLiteral("tour");
    QDir parent = tourDir;
    if (!parent.cdUp())
        parent = tourDir;
    return QDir::cleanPath(parent.absoluteFilePath(name + QStringLiteral(".vtp")));
}

WebTourImportController::WebTourImportController(ProjectController &project, JobRunner &jobs, QSettings *settings,
                                                 const QFileDialog::Options *dialogOptions, QWidget *window)
    : QObject(window)
    , project(project)
    , jobs(jobs)
    , settings(settings)
    , dialogOptions(dialogOptions)
    , window(window)
{
}

void WebTourImportController::importWebTour()
{
    qCDebug(lcUi) << "importWebTour()";
    if (!project.settleUnsavedChanges()) {
        qCDebug(lcUi) << "importWebTour complete";
        return;
    }

    // A tour folder is chosen through its page, its configuration file or any other
    // file in it.
    const QString lastDir = settings->value(SettingsKeys::lastDir, QString()).toString();
    const QString tourFile = QFileDialog::getOpenFileName(window, tr("Import Web Tour"), lastDir,
                                                          tr("Web Tours (*.html *.htm *.js *.json);;All Files (*)"),
                                                          nullptr, *dialogOptions);
    if (tourFile.isEmpty()) {
        qCDebug(lcUi) << "importWebTour complete";
        return;
    }
    const QFileInfo tourInfo(tourFile);
    QString projectFile = QFileDialog::getSaveFileName(
        window, tr("Save Imported Project"), suggestedProjectFile(tourFile), tr("Vantora Project Files (*vtp)"),
        nullptr, *dialogOptions | QFileDialog::DontConfirmOverwrite);
    if (projectFile.isEmpty()) {
        qCDebug(lcUi) << "importWebTour complete";
        return;
    }
    if (QFileInfo(projectFile).suffix().isEmpty())
        projectFile += QStringLiteral(".vtp");
    // Asked here rather than by the dialog, which never saw the ".vtp" added above.
    const QFileInfo existing(projectFile);
    const QString existingFolder = WebTourImport::imageFolderFor(projectFile);
    const bool overwrite = existing.exists() || existing.isSymLink() || QFileInfo::exists(existingFolder)
        || QFileInfo(existingFolder).isSymLink();
    if (overwrite
        && QMessageBox::question(
               window, tr("Import Web Tour"),
               tr("%1 or its folder %2 already exists. Replace them?")
                   .arg(QDir::toNativeSeparators(projectFile), QDir::toNativeSeparators(existingFolder)),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        qCDebug(lcUi) << "importWebTour complete";
        return;
    }

    struct Outcome {
        bool imported = false;
        QString error;
        QStringList notes;
    };
    auto outcome = std::make_shared<Outcome>();
    const auto work = [outcome, tourFile, projectFile, overwrite](DialogJobProgress &dialogProgress) {
        ImportDialogProgress progress(dialogProgress);
        WebTourImport import(progress);
        outcome->imported = import.run(tourFile, projectFile, overwrite);
        outcome->error = import.error();
        outcome->notes = import.notes();
    };
    const auto done = [this, outcome, projectFile] {
        if (!outcome->imported) {
            QMessageBox::critical(window, tr("Error Importing Tour"), outcome->error, QMessageBox::Ok);
            qCDebug(lcUi) << "importWebTour complete";
            return;
        }
        project.loadProject(projectFile);
        if (!outcome->notes.isEmpty())
            QMessageBox::information(window, tr("Web Tour Imported"), outcome->notes.join(QLatin1Char('\n')),
                                     QMessageBox::Ok);
        qCDebug(lcUi) << "importWebTour complete";
    };
    jobs.start(tr("Importing Web Tour"), 100, work, done);
}
