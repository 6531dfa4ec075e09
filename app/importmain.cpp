// vantora-import: a published web tour opened as a project, for scripts and for
// tours whose project file is lost.

#include "app/importoptions.h"
#include "app/terminalprogress.h"
#include "app/toolmessages.h"
#include "webimport/webtourimport.h"

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

std::atomic<bool> interrupted{false};

void interrupt(int)
{
    interrupted = true;
}

// Ctrl-C or a polite kill stops the import at its next step, which then removes
// what it had written, like any other failed import.
class InterruptibleProgress : public TerminalProgress
{
public:
    using TerminalProgress::TerminalProgress;
    bool cancelRequested() override { return interrupted.load(); }
};

void message(const QString &text)
{
    toolMessage("vantora-import", text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Vantora"));
    QCoreApplication app(argc, argv);
    installQuietMessageHandler();

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const ImportOptions options = ImportOptions::parse(arguments);
    const int usageStatus = usageExitStatus("vantora-import", options.help, options.error, ImportOptions::usage());
    if (usageStatus >= 0)
        return usageStatus;

    InterruptibleProgress progress(stderr, isatty(fileno(stderr)));
    std::signal(SIGINT, interrupt);
    std::signal(SIGTERM, interrupt);
    std::signal(SIGHUP, interrupt);
    WebTourImport import(progress);
    const bool imported = import.run(options.tour, options.projectFile, options.overwrite);
    progress.finishLine();
    if (!imported && import.outputExists()) {
        message(import.error() + QStringLiteral("; give --overwrite to replace it"));
        return ExitUsage;
    }
    if (!imported) {
        message(QStringLiteral("Error Importing Tour: ") + import.error());
        return ExitFailed;
    }
    // Values left out say where they are, as a compiler says where a fault is.
    const QStringList leftOut = import.leftOut();
    for (const QString &note : import.notes())
        message(leftOut.contains(note) ? note : QStringLiteral("note: ") + note);
    message(QStringLiteral("imported %1 scene(s) and %2 node(s) into %3")
                .arg(import.sceneCount())
                .arg(import.nodeCount())
                .arg(options.projectFile));
    return ExitSuccess;
}
