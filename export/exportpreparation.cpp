/*
 * Takes one export through its stages for a chosen viewer. The checks read the private copy of the
 * tour and need no exporter; run() builds the exporter, which stays afterwards so that
 * failureText() and runWarnings() can ask it about that run. Before the first run those two fall
 * back to the general text for the result and to an empty list.
 */
#include "export/exportpreparation.h"

#include "export/exportvalidation.h"
#include "export/libraryfiles.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "processing/checks/panoramacheck.h"

#include <QDir>
#include <QFileInfo>

// The library folder is looked up through viewer(), which reads m_viewer, so m_viewer has to stay
// declared before m_libraryFolder.
ExportPreparation::ExportPreparation(const Tour &tour, Viewer viewer)
    : m_tour(tour)
    , m_viewer(viewer)
    , m_libraryFolder(::libraryFolder(this->viewer().librarySuffix))
{
}

// Defined here because the header only forward-declares TourExport, and unique_ptr needs the whole
// type to delete it.
ExportPreparation::~ExportPreparation() = default;

const ExportViewer &ExportPreparation::viewer() const
{
    return m_viewer == Marzipano ? MarzipanoExport::viewer : PannellumExport::viewer;
}

QString ExportPreparation::validationError(const QString &outputFolder, const QString &projectFile) const
{
    return exportValidationError(m_tour, outputFolder, projectFile);
}

QString ExportPreparation::sourceProblem()
{
    // Starts afresh, so a second call does not list the same warnings twice.
    m_sourceWarnings.clear();
    for (const Scene &scene : m_tour.scenes()) {
        const QFileInfo source(scene.imagePath());
        // exists() follows links, so a link whose target is gone reports false; the second test
        // sends it to the inspection instead of skipping it.
        if (!source.exists() && !source.isSymLink())
            continue;
        const PanoramaCheck check = PanoramaCheck::inspect(source.filePath());
        if (!check.isUsable())
            return check.problem();
        if (!check.hasPanoramaRatio())
            m_sourceWarnings << check.ratioWarning();
    }
    return QString();
}

bool ExportPreparation::makeOutputFolder(const QString &outputFolder)
{
    return QDir().mkpath(outputFolder);
}

QStringList ExportPreparation::tourWarnings() const
{
    return exportWarnings(m_tour);
}

ResultCode ExportPreparation::run(const QString &outputFolder, const QString &projectFile, JobProgress &progress)
{
    // reset() destroys the exporter of an earlier run, and its warnings go with it.
    if (m_viewer == Marzipano)
        m_exporter.reset(new MarzipanoExport(m_tour, m_libraryFolder, progress));
    else
        m_exporter.reset(new PannellumExport(m_tour, m_libraryFolder, progress));
    return m_exporter->run(outputFolder, projectFile);
}

QString ExportPreparation::failureText(ResultCode result) const
{
    return m_exporter ? m_exporter->failureText(result) : resultMessage(result);
}

QStringList ExportPreparation::runWarnings() const
{
    return m_exporter ? m_exporter->warnings() : QStringList();
}
