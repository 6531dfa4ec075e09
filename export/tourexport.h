#ifndef TOUREXPORT_H
#define TOUREXPORT_H

#include "export/scenetiles.h"
#include "processing/resultcode.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class ExportProgress;
class Scene;
class Tour;

// One export run of a validated tour into an output folder: the tiles of every scene,
// then the viewer configuration, the library files and the viewer's own last steps.
// A viewer fills in the configuration and the page.
class TourExport
{
public:
    TourExport(const Tour &tour, const QString &libraryFolder, ExportProgress &progress);
    virtual ~TourExport();

    TourExport(const TourExport &) = delete;
    TourExport &operator=(const TourExport &) = delete;

    // Validation is the caller's job: it shows its messages its own way.
    ResultCode run(const QString &outputFolder);
    // The last run's failure told in full, when there is more to say than the code.
    QString failureDetail() const { return m_failureDetail; }

protected:
    virtual void startConfiguration() = 0;
    virtual void addScene(const Scene &scene, const SceneTiles &tiles) = 0;
    virtual QJsonObject configuration() const = 0;
    virtual QString configurationFileName() const = 0; // "/mtour.js" or "/ptour.js"
    virtual QByteArray configurationPrefix() const = 0;
    virtual QString libraryStepText() const = 0;
    // Steps after the library files: icons, the page.
    virtual ResultCode finish(const QString &outputFolder) = 0;

    const Tour &tour;
    const QString libraryFolder;
    ExportProgress &progress;

private:
    QString m_failureDetail;
};

#endif
