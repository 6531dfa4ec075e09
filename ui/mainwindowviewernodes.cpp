// Hotspots picked and dragged in the viewer: a press on a marker makes its node
// current, as the node list does (without turning the view); a marker dragged and let
// go moves its node in one undoable step.
#include "ui/mainwindow.h"

#include "ui/logging.h"

void MainWindow::pickNodeInView(const QString &id)
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "pickNodeInView(" << id << ")";
    refreshNodes(id);
}

void MainWindow::moveNodeInView(const QString &id, int lat, int lon)
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "moveNodeInView(" << id << "," << lat << "," << lon << ")";
    refreshNodes(id);
    Node moved = currentNode();
    moved.setLat(lat);
    moved.setLon(lon);
    changeCurrentNode(moved, tr("Move Node"));
    refreshNodes(currentNodeId);
}
