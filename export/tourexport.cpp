#include "export/tourexport.h"

#include "export/exportfiles.h"
#include "export/exportprogress.h"
#include "export/exportsettings.h"
#include "export/libraryfiles.h"
#include "model/tour.h"

TourExport::TourExport(const Tour &tour, const QString &libraryFolder, ExportProgress &progress)
    : tour(tour)
    , libraryFolder(libraryFolder)
    , progress(progress)
{
}

TourExport::~TourExport() = default;

ResultCode TourExport::run(const QString &outputFolder)
{
    startConfiguration();
    m_failureDetail.clear();
    ResultCode result = Success;
    for (const Scene &scene : tour.scenes()) {
        progress.setText1(QStringLiteral("Exporting ") + scene.sceneName());
        const SceneTiles tiles = exportSceneTiles(scene, ExportSettings::maxTileSize,
                                                  ExportSettings::tilePathPatterns(),
                                                  outputFolder + QLatin1Char('/') + scene.exportId(),
                                                  ExportSettings::previewFaceSize,
                                                  ExportSettings::previewFaceOrder, progress);
        addScene(scene, tiles);
        progress.advanceProgressBase(100);
        result = tiles.result;
        if (result != Success) {
            m_failureDetail = tiles.detail;
            return result;
        }
    }

    progress.setText1(QStringLiteral("Saving Tour Configuration"));
    result = writeConfigurationFile(outputFolder + configurationFileName(), configurationPrefix(), configuration());
    progress.advanceProgressBase(100);
    if (result != Success)
        return result;

    progress.setText1(libraryStepText());
    if (!copyLibraryFiles(libraryFolder, outputFolder, tour.overwriteLibraryFiles()))
        return ResourceTransferFailed;
    return finish(outputFolder);
}
