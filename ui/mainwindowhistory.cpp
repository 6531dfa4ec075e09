// Where an undone or redone step happened: its scene is shown, with its node current
// when it still exists.
#include "ui/mainwindow.h"

#include "ui/nodes/nodeeditor.h"
#include "ui/scenes/scenelistcontroller.h"

void MainWindow::showChangedPlace(const QString &sceneId, const QString &nodeId)
{
    scenes->showPlace(sceneId);
    const bool nodeThere = tour.sceneById(currentSceneId).nodeById(nodeId).isValid();
    const QString shownNodeId = nodeThere ? nodeId : nodeEditor->currentNodeId();
    nodeEditor->setScene(currentSceneId);
    nodeEditor->setCurrentNode(shownNodeId);
}
