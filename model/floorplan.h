#ifndef FLOORPLAN_H
#define FLOORPLAN_H

#include <QList>
#include <QPointF>
#include <QString>

// Where a scene was taken, marked on a floor plan: x and y from the plan image's
// left and top edges, as fractions of its width and height (0 .. 1), so the pin
// stays put however large the image is shown.
struct PlanPin {
    QString sceneId;
    QPointF position;

    bool operator==(const PlanPin &other) const
    {
        return sceneId == other.sceneId && position == other.position;
    }
};

// A drawing of one floor of the building the tour walks through, with a pin for
// every scene taken on it. A scene is pinned to at most one plan of the tour; the
// document keeps that true. north is the direction of north on the drawing, in
// millidegrees clockwise from the image's up, so that a visitor's heading can be
// drawn on the plan.
class FloorPlan
{
public:
    explicit FloorPlan(bool isNull = false);

    bool isValid() const { return !null; }

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString imagePath() const { return m_imagePath; }
    int north() const { return m_north; }
    const QList<PlanPin> &pins() const { return m_pins; }

    // Ids shorter than the model's minimum are ignored, as for scenes.
    void setId(const QString &id);
    void setName(const QString &name) { m_name = name; }
    void setImagePath(const QString &path) { m_imagePath = path; }
    // Any angle; kept as 0 .. 359999.
    void setNorth(int millidegrees) { m_north = normalisedNorth(millidegrees); }

    // Row of the scene's pin, or -1.
    int pinIndex(const QString &sceneId) const;
    // The scene's position, clamped into the plan; moves the pin if there is one.
    void setPin(const QString &sceneId, const QPointF &position);
    bool removePin(const QString &sceneId);

    // A position inside the plan: each coordinate in 0 .. 1, anything not a number
    // taken as the middle.
    static QPointF clamped(const QPointF &position);
    static int normalisedNorth(int millidegrees);

    bool operator==(const FloorPlan &other) const;
    bool operator!=(const FloorPlan &other) const { return !(*this == other); }

private:
    bool null;
    QString m_id;
    QString m_name;
    QString m_imagePath;
    int m_north = 0;
    QList<PlanPin> m_pins;
};

// The plan a scene is pinned to, and where.
struct ScenePin {
    QString planId; // empty: the scene is on no plan
    QPointF position;

    bool isPlaced() const { return !planId.isEmpty(); }
    bool operator==(const ScenePin &other) const { return planId == other.planId && position == other.position; }
    bool operator!=(const ScenePin &other) const { return !(*this == other); }
};

#endif
