#ifndef PANNELLUMEXPORT_H
#define PANNELLUMEXPORT_H

#include "export/tourexport.h"

class Node;

// A tour for the Pannellum viewer in its multi-resolution mode: "ptour.js" holding
// tourdata, "ptour.html" with the title, whole faces for browsers without WebGL and
// the markers of media and music hotspots in "vticons".
class PannellumExport : public TourExport
{
public:
    static const ExportViewer viewer;

    PannellumExport(const Tour &tour, const QString &libraryFolder, JobProgress &progress);

    static QJsonObject defaults(const Tour &tour);
    static QJsonObject hotspot(const Tour &tour, const Node &node);
    static QJsonObject sceneObject(const Tour &tour, const Scene &scene, const SceneTiles &tiles);

protected:
    void startConfiguration() override;
    void addScene(const Scene &scene, const SceneTiles &tiles) override;
    QJsonObject configuration() const override;
    void addPlans(const QJsonArray &plans) override;
    // "scenes" in the tour's order, which a JSON object of Qt's would sort.
    QByteArray configurationJson() const override;
    ResultCode writeViewerFiles(const QString &outputFolder) override;
    QList<QPair<QString, QString>> pageSubstitutions() const override;

private:
    // The top-level keys with the logo's settings, when the run wrote a logo.
    QJsonObject withLogo(const QJsonObject &object) const;
    QJsonObject top;
    QJsonObject scenes;
    QStringList sceneOrder; // export ids in tour order
    // Export id and tiles of every scene, for the fallback faces.
    QList<QPair<QString, SceneTiles>> sceneTiles;
};

#endif
