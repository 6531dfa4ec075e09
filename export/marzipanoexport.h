#ifndef MARZIPANOEXPORT_H
#define MARZIPANOEXPORT_H

#include "export/tourexport.h"

#include <QJsonArray>

class Node;

// A tour for the Marzipano viewer: "mtour.js" holding APP_DATA, hotspot icons in
// "vticons" and "mtour.html" with the title and the scene list.
class MarzipanoExport : public TourExport
{
public:
    static const ExportViewer viewer;

    MarzipanoExport(const Tour &tour, const QString &libraryFolder, JobProgress &progress);

    // A node's hotspot object; an empty object for the start marker, which the tour
    // does not show. Media and music nodes carry "kind" and go into "mediaHotspots".
    static QJsonObject hotspot(const Tour &tour, const Node &node);
    // Where the scene opens: the tour's first view for the starting scene.
    static QJsonObject initialView(const Tour &tour, const Scene &scene);
    // The level list of a scene: level 1 first again as the preview level, then
    // every level written, each as wide as its tiles make it.
    static QJsonArray levels(const SceneTiles &tiles);
    static QString sceneListLine(const Scene &scene);
    // The page's settings: controls, the idle rotation (degrees per second to the
    // right, after a delay in milliseconds) and the fade between scenes.
    static QJsonObject settings(const Tour &tour);

protected:
    void startConfiguration() override;
    void addScene(const Scene &scene, const SceneTiles &tiles) override;
    QJsonObject configuration() const override;
    void addPlans(const QJsonArray &plans) override;
    QList<QPair<QString, QString>> pageSubstitutions() const override;

private:
    QJsonObject top;
    QJsonArray scenes;
    QString sceneList;
};

#endif
