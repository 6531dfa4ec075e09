// The camera of the scene view: angles, mouse dragging, the bearing signal, and the
// objects placed in the panorama's angular frame (markers, compass, crosshair).

#include "viewer/sceneviewwidget.h"

#include <QMouseEvent>
#include <QOpenGLTexture>
#include <QVector4D>
#include <QtGlobal>

#include <cmath>

namespace {

constexpr int fullTurn = 360000;
constexpr int maxLat = 60000;

} // namespace

void SceneViewWidget::setView(int lat, int lon)
{
    // Wrap in 64 bits: the loops below must not overflow for any int the caller sends.
    qint64 wrappedLon = lon;
    while (wrappedLon >= 180000)
        wrappedLon -= fullTurn;
    while (wrappedLon < -180000)
        wrappedLon += fullTurn;
    lon = int(wrappedLon);
    lat = qBound(-maxLat, lat, maxLat);

    viewLon = float(lon) / 1000.0f;
    viewLat = float(lat) / 1000.0f;
    viewMatrix = modelMatrix(-viewLon, -viewLat, 0.0f, 1.0f, false);
    update();

    qint64 bearing = qint64(lon) - northOffset;
    while (bearing >= fullTurn)
        bearing -= fullTurn;
    while (bearing < 0)
        bearing += fullTurn;
    emit realBearingChanged(lat, int(bearing));
}

int SceneViewWidget::currentLat() const
{
    return int(viewLat * 1000.0f);
}

int SceneViewWidget::currentLon() const
{
    return int(viewLon * 1000.0f);
}

void SceneViewWidget::setNorthOffset(int north)
{
    northOffset = north;
    update();
    // Unlike setView, a bearing of exactly a full turn is let through here.
    qint64 bearing = qint64(viewLon * 1000.0f - float(north));
    while (bearing > fullTurn)
        bearing -= fullTurn;
    while (bearing < 0)
        bearing += fullTurn;
    emit realBearingChanged(currentLat(), int(bearing));
}

void SceneViewWidget::setSelectedNode(const QString &id)
{
    selectedNodeId = id;
    update();
}

void SceneViewWidget::setClassicDrag(bool classic)
{
    classicDrag = classic;
}

void SceneViewWidget::mousePressEvent(QMouseEvent *event)
{
    dragStartPos = event->pos();
    dragStartLat = viewLat;
    dragStartLon = viewLon;
    grabValid = pointedDirection(event->pos(), grabDirection);
    pressMarker(event);
    event->accept();
}

void SceneViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Always measured from the press, so a long drag does not pile up rounding.
    if (dragMarker(event))
        return;
    const int dx = dragStartPos.x() - event->x();
    const int dy = event->y() - dragStartPos.y();
    if (event->buttons() != Qt::NoButton && !classicDrag) {
        if (grabValid)
            followGrabbedPoint(event->pos());
    } else if (event->buttons() != Qt::NoButton) {
        // The older feel: half a turn and more per widget width, the other way round.
        const float lon = (dragStartLon - float(dx) * 500.0f / float(viewportWidth)) * 1000.0f;
        const float lat = (dragStartLat - float(dy) * 500.0f / float(viewportHeight)) * 1000.0f;
        setView(int(lat), int(lon));
    }
    event->accept();
}

// Turns the camera so that the point grabbed at the press lies under pos again, as
// the exported tours do. Only the latitude limit can make the point slip.
void SceneViewWidget::followGrabbedPoint(const QPoint &pos)
{
    if (width() <= 0 || height() <= 0)
        return;
    bool invertible = false;
    const QMatrix4x4 inverse = projectionMatrix.inverted(&invertible);
    if (!invertible)
        return;
    // The direction under pos in the camera's own frame (looking along -z).
    const float x = 2.0f * float(pos.x()) / float(width()) - 1.0f;
    const float y = 1.0f - 2.0f * float(pos.y()) / float(height());
    const QVector4D far = inverse * QVector4D(x, y, 1.0f, 1.0f);
    if (qFuzzyIsNull(far.w()))
        return;
    const QVector3D c = far.toVector3DAffine().normalized();

    // The camera's world is its own turned up by lat about x, then round by lon about
    // y. Turning about y keeps latitudes, so lat alone must bring c to the grabbed
    // point's height: c.y cos(lat) - c.z sin(lat) = grabbed y.
    const double a = c.y();
    const double b = -c.z();
    const double reach = std::hypot(a, b);
    if (reach < 1e-9)
        return;
    const double phase = std::atan2(b, a);
    const double spread = std::acos(qBound(-1.0, double(grabDirection.y()) / reach, 1.0));
    auto wrapped = [](double angle) { return std::remainder(angle, 2.0 * M_PI); };
    const double first = wrapped(phase + spread);
    const double second = wrapped(phase - spread);
    const double now = double(viewLat) * M_PI / 180.0;
    const double lat = std::abs(first - now) <= std::abs(second - now) ? first : second;

    const double raisedZ = c.y() * std::sin(lat) + c.z() * std::cos(lat);
    const double cursorLon = std::atan2(double(c.x()), -raisedZ);
    const double grabbedLon = std::atan2(double(grabDirection.x()), -double(grabDirection.z()));
    const double lon = std::remainder(grabbedLon - cursorLon, 2.0 * M_PI);
    setView(int(lat * 180000.0 / M_PI), int(lon * 180000.0 / M_PI));
}

void SceneViewWidget::setCompassShown(bool shown)
{
    if (shown == compassShown)
        return;
    compassShown = shown;
    update();
}

void SceneViewWidget::drawCompass()
{
    if (!compassShown)
        return;
    // Flat on the floor just above the down face; its top turns to the longitude of north.
    const QMatrix4x4 model = modelMatrix(float(northOffset) / 1000.0f, 0.0f, 0.0f, 1.0f, false)
        * modelMatrix(0.0f, -90.0f, 19.5f, 15.0f, false);
    drawQuad(compassTexture, model, true);
}

void SceneViewWidget::drawNodeMarkers()
{
    for (const Node &node : qAsConst(nodes)) {
        const bool dragged = markerMoving && node.id() == pressedNodeId;
        const float yaw = float(dragged ? draggedLon : node.lon()) / 1000.0f;
        const float pitch = float(dragged ? draggedLat : node.lat()) / 1000.0f;
        // A type without a marker picture (outside the offered rows) draws no marker.
        const int type = node.type();
        // The node's own icon, at its size in screen pixels, where it has a usable one.
        QOpenGLTexture *icon = nullptr;
        if (!node.iconPath().isEmpty() && iconPicture(node.iconPath()).usable)
            icon = iconTexture(node.iconPath(), int(std::ceil(node.iconSize() * devicePixelRatioF())));
        if (icon)
            drawQuad(icon, markerModel(node, yaw, pitch, 19.0f), true);
        else if (type >= 0 && type < markerTextureCount)
            drawQuad(nodeTextures[type], modelMatrix(yaw, pitch, 19.0f, 3.0f, true), true);
        // Slightly nearer than the marker, so depth testing puts it on top. An empty
        // selection must not pick a node whose id is empty.
        if (!selectedNodeId.isEmpty() && node.id() == selectedNodeId) {
            const QMatrix4x4 over =
                icon ? markerModel(node, yaw, pitch, 18.99f) : modelMatrix(yaw, pitch, 18.99f, 3.0f, true);
            drawQuad(selectedTexture, over, true);
        }
    }
}

void SceneViewWidget::drawCrosshair()
{
    // Fixed to the camera rather than the panorama: no view matrix.
    drawQuad(crosshairTexture, modelMatrix(0.0f, 0.0f, 1.0f, 0.2f, false), false);
}
