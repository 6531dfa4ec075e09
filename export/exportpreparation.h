#ifndef EXPORTPREPARATION_H
#define EXPORTPREPARATION_H

#include "export/exportviewer.h"
#include "model/tour.h"
#include "processing/resultcode.h"

#include <QString>
#include <QStringList>

#include <memory>

class JobProgress;
class TourExport;

// One export of a tour, from the checks to the finished folder, as the editor and
// vantora-export both run it: validation, the viewer's library folder, a look at
// every source, the output folder, the run with its progress, and the warnings. It
// works on its own copy of the tour, so the run may go on a worker thread while the
// tour it was taken from changes.
class ExportPreparation
{
public:
    enum Viewer { Marzipano, Pannellum };

    ExportPreparation(const Tour &tour, Viewer viewer);
    ~ExportPreparation();
    ExportPreparation(const ExportPreparation &) = delete;
    ExportPreparation &operator=(const ExportPreparation &) = delete;

    const ExportViewer &viewer() const;
    const Tour &tour() const { return m_tour; }
    QString libraryFolder() const { return m_libraryFolder; }

    // The checks made before anything is written; projectFile is the file the tour
    // was opened from or saved to ("" for a tour never saved). The message to show
    // under the title "Error", or "" when the export may go on.
    QString validationError(const QString &outputFolder, const QString &projectFile) const;
    // Every source looked at before anything is written: the problem of the first file
    // that cannot be a panorama ("" when there is none). An odd shape only adds a
    // line to sourceWarnings(). A source that is gone is left to the run, which may
    // find faces it left behind.
    QString sourceProblem();
    QStringList sourceWarnings() const { return m_sourceWarnings; }
    // Creates the output folder when it is missing; false when that failed.
    static bool makeOutputFolder(const QString &outputFolder);
    // Links that lead to a scene no longer in the tour, one line each.
    QStringList tourWarnings() const;

    // The run itself: the tiles of every scene, the configuration, the library files,
    // the icons and the page, told to `progress`.
    ResultCode run(const QString &outputFolder, const QString &projectFile, JobProgress &progress);
    // The text for a run that ended with `result`.
    QString failureText(ResultCode result) const;
    // What the run found worth telling although it succeeded.
    QStringList runWarnings() const;

private:
    Tour m_tour;
    Viewer m_viewer;
    QString m_libraryFolder;
    QStringList m_sourceWarnings;
    std::unique_ptr<TourExport> m_exporter;
};

#endif
