#ifndef EXPORTRUN_H
#define EXPORTRUN_H

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the command-line exporter as built (VANTORA_EXPORT_PROGRAM).
struct ExportRun {
    int exitCode = -1; // -1 when it crashed or did not end
    QString out;
    QString err;
};

inline ExportRun runExport(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VANTORA_EXPORT_PROGRAM), arguments);
    ExportRun run;
    if (!process.waitForFinished(300000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

#endif
