#ifndef FLOORPLANVIEW_H
#define FLOORPLANVIEW_H

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

class QMimeData;
class TourDocument;

// One floor plan drawn with its pins and its north arrow. A pin is dragged to move
// it, the arrow is dragged round to set north, and a scene dragged in from the scene
// list is pinned where it is dropped; the edits are only reported (on release or
// drop, one per drag) and made by the panel as undoable commands, so the view always
// draws what the document holds.
class FloorPlanView : public QWidget
{
    Q_OBJECT
public:
    explicit FloorPlanView(const TourDocument &document, QWidget *parent = nullptr);

    void setPlan(const QString &planId);
    QString planId() const { return m_planId; }
    void setCurrentScene(const QString &sceneId);

    // Where the plan image lies in the widget, and the widget point of a plan position.
    QRectF imageRect() const;
    QPointF pointOf(const QPointF &position) const;
    // The tip of the north arrow, for pointing at it.
    QPointF northHandle() const;

    QSize sizeHint() const override;

signals:
    void pinMoved(const QString &sceneId, const QPointF &position);
    void northSet(int millidegrees);
    void scenePicked(const QString &sceneId);
    // A scene from the scene list was dropped at `position` (0..1 of the plan).
    void sceneDropped(const QString &sceneId, const QPointF &position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void reloadImage();
    QString pinAt(const QPointF &point) const;
    // The tour's scene a drag carries, when this view can pin it; empty otherwise.
    QString sceneCarried(const QMimeData *data) const;
    QPointF positionOf(const QPointF &point) const;
    QPointF northCentre() const;
    int northAt(const QPointF &point) const;

    const TourDocument &document;
    QString m_planId;
    QString m_imagePath;
    QString m_currentScene;
    QImage image;
    // The drag under way: a pin (its scene) or the north arrow.
    QString draggedPin;
    QPointF dragPosition;
    bool draggingNorth = false;
    int dragNorth = 0;
    // A press only becomes a drag once the mouse has gone some way: a click (or the
    // first click of a double-click) leaves the pin or the arrow where it is.
    QPoint pressPoint;
    bool dragStarted = false;
    // A scene being dragged in from the list, drawn where it would land.
    QString incomingScene;
    QPointF incomingPosition;
};

#endif
