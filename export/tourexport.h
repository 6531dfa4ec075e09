#ifndef TOUREXPORT_H
#define TOUREXPORT_H

#include "export/exportednodeicons.h"
#include "export/exportviewer.h"
#include "export/scenetiles.h"
#include "processing/resultcode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class JobProgress;
class Node;
class Scene;
class Tour;

// One export run of a validated tour into an output folder: the tiles of every scene,
// then the viewer configuration, the library files, the icons and the page. The
// viewer's names and texts come from its ExportViewer; a viewer's exporter builds the
// configuration and says what goes into the page.
class TourExport
{
public:
    TourExport(const ExportViewer &viewer, const Tour &tour, const QString &libraryFolder, JobProgress &progress);
    virtual ~TourExport();

    TourExport(const TourExport &) = delete;
    TourExport &operator=(const TourExport &) = delete;

    // Validation is the caller's job: it shows its messages its own way. The run
    // still refuses, before writing anything, to write over the tour's own sources:
    // its images and projectFile, the file the tour was opened from or saved to
    // ("" for a tour never saved).
    ResultCode run(const QString &outputFolder, const QString &projectFile = QString());

    // The text to show for a run that ended with `result`: what went wrong in
    // particular when the run knows it (a full disk, a source in the way), otherwise
    // the result's own message.
    QString failureText(ResultCode result) const;
    // What the last run found worth telling although it succeeded: a kept library
    // file that is not the one shipped, faces that could not go beside a photo.
    QStringList warnings() const { return m_warnings; }

protected:
    virtual void startConfiguration() = 0;
    virtual void addScene(const Scene &scene, const SceneTiles &tiles) = 0;
    virtual QJsonObject configuration() const = 0;
    // The tour's floor plans as the page reads them; called only when there are some.
    virtual void addPlans(const QJsonArray &plans) = 0;
    // The configuration as written: indented JSON of configuration(), unless the
    // viewer needs an order of keys of its own.
    virtual QByteArray configurationJson() const;
    // The logo's settings for the configuration, once the run has copied its
    // picture into the tour; an empty object for a tour without a logo. Read back by
    // the web import: the faces already show the logo.
    QJsonObject logoSettings() const;
    // Files of the viewer's own, written after the library files and before the icons.
    virtual ResultCode writeViewerFiles(const QString &outputFolder);
    // The page template's placeholders and what replaces them, in the order they win.
    virtual QList<QPair<QString, QString>> pageSubstitutions() const = 0;

    // Puts the node's own icon, when it has a usable one, into its hotspot object as
    // "customIcon" (ExportedNodeIcons::pageEntry); the page shows it in place of the
    // built-in marker.
    QJsonObject withNodeIcon(QJsonObject spot, const Node &node) const;

    const ExportViewer &viewer;
    const Tour &tour;
    ExportedNodeIcons nodeIcons;
    const QString libraryFolder;
    JobProgress &progress;
    // Set by a step that knows more than its result code says.
    QString failure;

private:
    QStringList m_warnings;
    // The logo's file in the output folder, once written; empty otherwise.
    QString m_logoFile;
    // The logo painted on each scene's faces, read once per run; a logo that
    // cannot be used is named among the warnings and left out.
    ResultCode prepareLogo();
    ResultCode writeLogo(const QString &outputFolder);
    void removeLeftovers(const QString &outputFolder) const;
};

#endif
