#include "ui/commands/tourcommand.h"

TourCommand::TourCommand(Tour &tour, const QString &sceneId, const QString &nodeId, const QString &text)
    : tour(tour)
    , m_sceneId(sceneId)
    , m_nodeId(nodeId)
{
    setText(text);
}
