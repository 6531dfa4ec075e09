/*
 * Keeps a floor plan's id, its pins and its north angle within their rules. Setting a pin for a
 * scene that has one moves it, and a null plan ignores new ids and pins.
 */
#include "model/floorplan.h"

#include "model/modelid.h"

#include <cmath>

FloorPlan::FloorPlan(bool isNull)
    : null(isNull)
{
    if (!null)
        m_id = newModelId();
}

void FloorPlan::setId(const QString &id)
{
    if (null || id.size() < MinimumModelIdLength)
        return;
    m_id = cleanModelId(id);
}

int FloorPlan::pinIndex(const QString &sceneId) const
{
    for (int i = 0; i < m_pins.size(); ++i) {
        if (m_pins.at(i).sceneId == sceneId)
            return i;
    }
    return -1;
}

void FloorPlan::setPin(const QString &sceneId, const QPointF &position)
{
    if (null || sceneId.isEmpty())
        return;
    const QPointF inside = clamped(position);
    const int index = pinIndex(sceneId);
    if (index >= 0)
        m_pins[index].position = inside;
    else
        m_pins.append(PlanPin{sceneId, inside});
}

bool FloorPlan::removePin(const QString &sceneId)
{
    const int index = pinIndex(sceneId);
    if (index < 0)
        return false;
    m_pins.removeAt(index);
    return true;
}

QPointF FloorPlan::clamped(const QPointF &position)
{
    // NaN would pass both comparisons below unchanged, so non-finite values become the middle,
    // 0.5; -0.2 gives 0 and 1.7 gives 1.
    const auto inside = [](double value) {
        if (!std::isfinite(value))
            return 0.5;
        return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    };
    return QPointF(inside(position.x()), inside(position.y()));
}

int FloorPlan::normalisedNorth(int millidegrees)
{
    const int turn = 360000;
    // The remainder keeps the sign of the angle: -90000 stays negative and becomes 270000 below,
    // while 450000 gives 90000.
    const int angle = millidegrees % turn;
    return angle < 0 ? angle + turn : angle;
}

bool FloorPlan::operator==(const FloorPlan &other) const
{
    return null == other.null && m_id == other.m_id && m_name == other.m_name && m_imagePath == other.m_imagePath
        && m_north == other.m_north && m_pins == other.m_pins;
}
