// The markers' nodes: a copy of the shown scene's nodes that follows the document's
// announcements, so an edit, an undo, a deleted scene or a replaced tour shows at once
// and the viewer never holds on to the tour's own lists.
#include "viewer/sceneviewwidget.h"

#include "model/tourdocument.h"

void SceneViewWidget::followNodes(const TourDocument *document, const QString &sceneId)
{
    if (nodesDocument != document) {
        if (nodesDocument)
            disconnect(nodesDocument, nullptr, this, nullptr);
        nodesDocument = document;
        if (document) {
            connect(document, &TourDocument::tourReset, this, &SceneViewWidget::takeDocumentNodes);
            connect(document, &TourDocument::nodeInserted, this, &SceneViewWidget::followNodeChange);
            connect(document, &TourDocument::nodeRemoved, this, &SceneViewWidget::followNodeChange);
            connect(document, &TourDocument::nodeChanged, this, &SceneViewWidget::followNodeChange);
            connect(document, &TourDocument::sceneRemoved, this, [this](int, const QString &sceneId) {
                if (sceneId == nodesSceneId)
                    takeDocumentNodes();
            });
        }
    }
    nodesSceneId = sceneId;
    if (sceneId.isEmpty()) {
        nodes.clear();
        pressedNodeId.clear();
        markerMoving = false;
        update();
        return;
    }
    takeDocumentNodes();
}

void SceneViewWidget::followNodeChange(const QString &sceneId)
{
    if (!nodesSceneId.isEmpty() && sceneId == nodesSceneId)
        takeDocumentNodes();
}

// Copies the followed scene's nodes afresh. A scene that is gone (deleted, or not in a
// replaced tour) shows no markers, and a dragged or pressed marker whose node went
// away is let go.
void SceneViewWidget::takeDocumentNodes()
{
    if (nodesSceneId.isEmpty())
        return; // showing nodes handed in by setScene, or none
    const Scene *scene = nodesDocument ? &nodesDocument->scene(nodesSceneId) : nullptr;
    // An icon chosen again may be a file changed since it was read.
    forgetIcons();
    if (scene && scene->isValid()) {
        nodes = scene->nodes();
    } else {
        nodes.clear();
        nodesSceneId.clear();
    }
    bool pressedThere = false;
    for (const Node &node : qAsConst(nodes))
        pressedThere = pressedThere || node.id() == pressedNodeId;
    if (!pressedThere) {
        pressedNodeId.clear();
        markerMoving = false;
    }
    update();
}
