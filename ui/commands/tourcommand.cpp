/*
 * Stores the document, scene and node and labels the undo step.
 */
#include "ui/commands/tourcommand.h"

TourCommand::TourCommand(TourDocument &document, const QString &sceneId, const QString &nodeId, const QString &text)
    : document(document)
    , m_sceneId(sceneId)
    , m_nodeId(nodeId)
{
    setText(text);
}
