// Where an undone or redone step happened: its scene is shown, with its node current
// when it still exists.
#include "ui/mainwindow.h"

#include "ui/nodes/nodeeditor.h"
#include "ui/scenes/scenelistcontroller.h"

void MainWindow::showChangedPlace(const QString &sceneId, const QString &nodeId)
{
    // The scene may first have its faces built: the node is looked for once it is shown.
    scenes->showPlace(sceneId, [this, nodeId](bool) {
        const QString current = scenes->currentSceneId();
        const bool nodeThere = tour.sceneById(current).nodeById(nodeId).isValid();
        const QString shownNodeId = nodeThere ? nodeId : nodeEditor->currentNodeId();
        nodeEditor->setScene(current);
        nodeEditor->setCurrentNode(shownNodeId);
    });
}
