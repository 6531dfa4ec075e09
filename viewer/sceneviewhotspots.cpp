// Hotspots in the panorama: which marker lies under the mouse, picking a node by
// pressing on its marker, dragging the marker to move the node, the cursor that says
// what a press will do, and the node's title as a tool tip.

#include "viewer/sceneviewwidget.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVector4D>
#include <QtGlobal>

#include <cmath>

namespace {

constexpr double degreesPerRadian = 57.29577951308232;
constexpr qint64 fullTurn = 360000;
constexpr int quarterTurn = 90000;

// Latitude and longitude of a direction in degrees, by the frame in which a view of
// (lat, lon) looks along (cos lat sin lon, sin lat, -cos lat cos lon).
double latitudeOf(const QVector3D &d)
{
    return std::asin(qBound(-1.0, double(d.y()), 1.0)) * degreesPerRadian;
}

double longitudeOf(const QVector3D &d)
{
    return std::atan2(double(d.x()), -double(d.z())) * degreesPerRadian;
}

} // namespace

bool SceneViewWidget::pointedDirection(const QPoint &pos, QVector3D &direction) const
{
    if (width() <= 0 || height() <= 0)
        return false;
    bool invertible = false;
    const QMatrix4x4 inverse = (projectionMatrix * viewMatrix).inverted(&invertible);
    if (!invertible)
        return false;
    // A point on the far plane under the mouse; the camera sits at the origin.
    const float x = 2.0f * float(pos.x()) / float(width()) - 1.0f;
    const float y = 1.0f - 2.0f * float(pos.y()) / float(height());
    const QVector4D far = inverse * QVector4D(x, y, 1.0f, 1.0f);
    if (qFuzzyIsNull(far.w()))
        return false;
    direction = far.toVector3DAffine().normalized();
    return !direction.isNull();
}

QString SceneViewWidget::markerAt(const QPoint &pos) const
{
    QVector3D direction;
    if (nodes.isEmpty() || !pointedDirection(pos, direction))
        return QString();
    QString found;
    float nearest = 1.0f;
    for (const Node &node : qAsConst(nodes)) {
        const bool ownIcon = !node.iconPath().isEmpty() && iconPicture(node.iconPath()).usable;
        if (!ownIcon && (node.type() < 0 || node.type() >= markerTextureCount))
            continue; // drawn without a marker
        // The ray from the camera in the marker's own frame, where its square (or the
        // node's icon rectangle) spans -0.5 .. 0.5 in x and y at z = 0.
        const QMatrix4x4 toMarker =
            markerModel(node, float(node.lon()) / 1000.0f, float(node.lat()) / 1000.0f, 19.0f).inverted();
        const QVector3D origin = (toMarker * QVector4D(0.0f, 0.0f, 0.0f, 1.0f)).toVector3DAffine();
        const QVector3D along = (toMarker * QVector4D(direction, 0.0f)).toVector3D();
        if (qFuzzyIsNull(along.z()))
            continue;
        const float t = -origin.z() / along.z();
        if (t <= 0.0f)
            continue; // behind the camera
        const QVector3D hit = origin + t * along;
        const float reach = qMax(qAbs(hit.x()), qAbs(hit.y()));
        if (reach <= 0.5f && (found.isEmpty() || reach < nearest)) {
            found = node.id();
            nearest = reach;
        }
    }
    return found;
}

bool SceneViewWidget::pressMarker(QMouseEvent *event)
{
    pressedNodeId.clear();
    markerMoving = false;
    if (event->button() != Qt::LeftButton)
        return false;
    const QString id = markerAt(event->pos());
    if (id.isEmpty() || !pointedDirection(event->pos(), pressDirection)) {
        setCursor(Qt::ClosedHandCursor);
        return false;
    }
    for (const Node &node : qAsConst(nodes)) {
        if (node.id() == id) {
            pressedNodeLat = node.lat();
            pressedNodeLon = node.lon();
        }
    }
    pressedNodeId = id;
    emit nodePicked(id);
    return true;
}

bool SceneViewWidget::dragMarker(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        showCursorFor(event->pos());
        return false;
    }
    if (pressedNodeId.isEmpty())
        return false;
    event->accept();
    // A press that hardly moves is a click: it picks the node and moves nothing.
    if (!markerMoving && (event->pos() - dragStartPos).manhattanLength() < QApplication::startDragDistance())
        return true;
    QVector3D direction;
    if (!pointedDirection(event->pos(), direction))
        return true;
    markerMoving = true;
    setCursor(Qt::SizeAllCursor);
    // The node moves by as much as the pointer has turned since the press, so the
    // marker keeps its place under the mouse instead of jumping to its centre.
    double lonStep = longitudeOf(direction) - longitudeOf(pressDirection);
    if (lonStep >= 180.0)
        lonStep -= 360.0;
    if (lonStep < -180.0)
        lonStep += 360.0;
    const double latStep = latitudeOf(direction) - latitudeOf(pressDirection);
    draggedLat = qBound(-quarterTurn, pressedNodeLat + int(std::lround(latStep * 1000.0)), quarterTurn);
    qint64 lon = qint64(pressedNodeLon) + std::llround(lonStep * 1000.0);
    lon = ((lon + fullTurn / 2) % fullTurn + fullTurn) % fullTurn - fullTurn / 2;
    draggedLon = int(lon);
    update();
    return true;
}

void SceneViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QString id = pressedNodeId;
    const bool moved = markerMoving;
    pressedNodeId.clear();
    markerMoving = false;
    showCursorFor(event->pos());
    event->accept();
    if (moved) {
        emit nodeDragged(id, draggedLat, draggedLon);
        update();
    }
}

void SceneViewWidget::showCursorFor(const QPoint &pos)
{
    setCursor(markerAt(pos).isEmpty() ? Qt::OpenHandCursor : Qt::PointingHandCursor);
}

bool SceneViewWidget::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QOpenGLWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QString id = markerAt(help->pos());
    QString title;
    if (!id.isEmpty()) {
        for (const Node &node : qAsConst(nodes)) {
            if (node.id() == id)
                title = node.title();
        }
    }
    if (title.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), title, this);
    }
    return true;
}
