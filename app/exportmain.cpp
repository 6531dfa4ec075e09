// vantora-export: the tour export without a window, for scripts that publish tours.

#include "app/exportoptions.h"
#include "app/terminalprogress.h"
#include "app/toolmessages.h"
#include "export/exportvalidation.h"
#include "export/libraryfiles.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "model/tour.h"
#include "processing/checks/panoramacheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

void message(const QString &text)
{
    toolMessage("vantora-export", text);
}

} // namespace

int main(int argc, char *argv[])
{
    // The translation maps are cached under the same name as the editor's.
    QCoreApplication::setApplicationName(QStringLiteral("Vantora"));
    QCoreApplication app(argc, argv);
    installQuietMessageHandler();

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const ExportOptions options = ExportOptions::parse(arguments);
    const int usageStatus = usageExitStatus("vantora-export", options.help, options.error, ExportOptions::usage());
    if (usageStatus >= 0)
        return usageStatus;

    const QFileInfo project(options.projectFile);
    if (!project.isFile() || !project.isReadable()) {
        message(QStringLiteral("cannot read the project file ") + options.projectFile);
        return ExitFailed;
    }
    Tour tour;
    if (!tour.load(project.absoluteFilePath())) {
        message(QStringLiteral("cannot load the project file ") + options.projectFile);
        return ExitFailed;
    }
    tour.setOverwriteLibraryFiles(options.overwriteLibraryFiles);

    const QString outputFolder = QDir::cleanPath(QFileInfo(options.outputFolder).absoluteFilePath());
    const QString projectFile = project.absoluteFilePath();
    const QString invalid =
        exportValidationError(tour, options.outputFolder.isEmpty() ? QString() : outputFolder, projectFile);
    if (!invalid.isEmpty()) {
        message(QStringLiteral("Error: ") + invalid);
        return ExitFailed;
    }
    // Every source is looked at before anything is written: a file that cannot be a
    // panorama ends the run now, naming it; an odd shape is worth a warning only.
    for (const Scene &scene : tour.scenes()) {
        const QFileInfo source(scene.imagePath());
        // A source that is gone may have left faces behind; the export decides.
        if (!source.exists() && !source.isSymLink())
            continue;
        const PanoramaCheck check = PanoramaCheck::inspect(source.filePath());
        if (!check.isUsable()) {
            message(QStringLiteral("Error Exporting Tour: ") + check.problem());
            return ExitFailed;
        }
        if (!check.hasPanoramaRatio())
            message(QStringLiteral("warning: ") + check.ratioWarning());
    }
    if (!QDir().mkpath(outputFolder)) {
        message(QStringLiteral("cannot create the output folder ") + outputFolder);
        return ExitFailed;
    }

    const bool marzipano = options.viewer == ExportOptions::Marzipano;
    TerminalProgress progress(stderr, isatty(fileno(stderr)));
    std::unique_ptr<TourExport> exporter;
    if (marzipano)
        exporter.reset(new MarzipanoExport(tour, libraryFolder(MarzipanoExport::viewer.librarySuffix), progress));
    else
        exporter.reset(new PannellumExport(tour, libraryFolder(PannellumExport::viewer.librarySuffix), progress));
    for (const QString &warning : exportWarnings(tour))
        message(QStringLiteral("warning: ") + warning);
    const ResultCode result = exporter->run(outputFolder, projectFile);
    progress.finishLine();

    if (result != Success) {
        message(QStringLiteral("Error Exporting Tour: ") + exporter->failureText(result));
        return ExitFailed;
    }
    for (const QString &warning : exporter->warnings())
        message(QStringLiteral("warning: ") + warning);
    message(QStringLiteral("exported %1 scene(s) to %2").arg(tour.sceneCount()).arg(outputFolder));
    return ExitSuccess;
}
