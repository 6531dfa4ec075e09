// vantora-export: the tour export without a window, for scripts that publish tours.

#include "app/exportoptions.h"
#include "app/terminalprogress.h"
#include "app/toolmessages.h"
#include "export/exportpreparation.h"
#include "model/tour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

void message(const QString &text)
{
    toolMessage("vantora-export", text);
}

} // namespace

// Runs as a chain of gates: a stage that fails reports its problem and returns at once, so each
// later stage can rely on the earlier ones. Warnings are printed but leave the exit status alone.
int main(int argc, char *argv[])
{
    // The translation maps are cached under the same name as the editor's.
    QCoreApplication::setApplicationName(QStringLiteral("Vantora"));
    QCoreApplication app(argc, argv);
    installQuietMessageHandler();

    QStringList arguments = QCoreApplication::arguments();
    // parse() expects the list without the program name, which would otherwise count as a
    // positional argument.
    arguments.removeFirst();
    const ExportOptions options = ExportOptions::parse(arguments);
    const int usageStatus = usageExitStatus("vantora-export", options.help, options.error, ExportOptions::usage());
    // A negative status means go on. With no arguments at all, parse() sets an error and the tool
    // ends here with 2.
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
    // Viewer None cannot reach this choice: parse() turns it into an error and the run has already
    // ended above, so anything but Marzipano means Pannellum.
    ExportPreparation preparation(tour, options.viewer == ExportOptions::Marzipano ? ExportPreparation::Marzipano
                                                                                   : ExportPreparation::Pannellum);
    // An empty output argument is passed on as empty, not as the path derived from it above.
    const QString invalid =
        preparation.validationError(options.outputFolder.isEmpty() ? QString() : outputFolder, projectFile);
    if (!invalid.isEmpty()) {
        message(QStringLiteral("Error: ") + invalid);
        return ExitFailed;
    }
    // Every source is looked at before anything is written: a file that cannot be a
    // panorama ends the run now, naming it; an odd shape is worth a warning only.
    const QString problem = preparation.sourceProblem();
    if (!problem.isEmpty()) {
        message(QStringLiteral("Error Exporting Tour: ") + problem);
        return ExitFailed;
    }
    for (const QString &warning : preparation.sourceWarnings())
        message(QStringLiteral("warning: ") + warning);
    // Comes after the checks on the paths and sources, so a run they refuse ends before this
    // creates a folder.
    if (!ExportPreparation::makeOutputFolder(outputFolder)) {
        message(QStringLiteral("cannot create the output folder ") + outputFolder);
        return ExitFailed;
    }

    TerminalProgress progress(stderr, isatty(fileno(stderr)));
    for (const QString &warning : preparation.tourWarnings())
        message(QStringLiteral("warning: ") + warning);
    const ResultCode result = preparation.run(outputFolder, projectFile, progress);
    // Closes the progress line before any message. On a terminal the text would otherwise continue
    // that line; in a log file the last step would appear only after the messages, when the
    // destructor prints it.
    progress.finishLine();

    if (result != Success) {
        message(QStringLiteral("Error Exporting Tour: ") + preparation.failureText(result));
        return ExitFailed;
    }
    for (const QString &warning : preparation.runWarnings())
        message(QStringLiteral("warning: ") + warning);
    message(QStringLiteral("exported %1 scene(s) to %2").arg(tour.sceneCount()).arg(outputFolder));
    return ExitSuccess;
}
