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

    // Validation is the caller's job: it shows its messages its own way. The run
    // still refuses, before writing anything, to write over the tour's own sources.
    ResultCode run(const QString &outputFolder);

    // The text to show for a run that ended with `result`: what went wrong in
    // particular when the run knows it (a full disk, a source in the way), otherwise
    // the result's own message.
    QString failureText(ResultCode result) const;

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
    // Set by a step that knows more than its result code says.
    QString failure;

private:
    void removeLeftovers(const QString &outputFolder) const;
};

#endif
