/*
 * Draws a plan and turns mouse and drag events into signals, without changing the document. Pins
 * are held as fractions of the image, and pointOf() and positionOf() convert between those and
 * widget points through imageRect(), so painting and hit testing agree at any widget size. A press
 * chooses the arrow or a pin, moves change only the drag state that paintEvent() draws, and the
 * release clears that state before it reports the result. setPlan() resets all of it.
 */
#include "ui/floorplans/floorplanview.h"

#include "model/tourdocument.h"
#include "ui/scenes/scenelistmodel.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const double PinRadius = 9.0;
const double ArrowLength = 26.0;
// A plan is shown, not printed: a drawing of any size is read at no more than this.
const int MaxShownSide = 2048;

} // namespace

FloorPlanView::FloorPlanView(const TourDocument &document, QWidget *parent)
    : QWidget(parent)
    , document(document)
{
    setMinimumSize(200, 160);
    setMouseTracking(false);
    setAccessibleName(tr("Floor plan"));
    setAcceptDrops(true);
    connect(&document, &TourDocument::planChanged, this, [this](const QString &id) {
        if (id == m_planId)
            update();
    });
    connect(&document, &TourDocument::pinChanged, this, [this] { update(); });
    connect(&document, &TourDocument::planRemoved, this, [this](int, const QString &id) {
        if (id == m_planId)
            setPlan(QString());
    });
    connect(&document, &TourDocument::tourReset, this, [this] { setPlan(QString()); });
    connect(&document, &TourDocument::sceneChanged, this, [this] { update(); });
}

QSize FloorPlanView::sizeHint() const
{
    return QSize(280, 240);
}

void FloorPlanView::setPlan(const QString &planId)
{
    m_planId = planId;
    // A drag belongs to the plan it began on; carried over, its release would report a pin or a
    // north for the wrong plan.
    draggedPin.clear();
    draggingNorth = false;
    dragStarted = false;
    incomingScene.clear();
    reloadImage();
    update();
}

void FloorPlanView::setCurrentScene(const QString &sceneId)
{
    m_currentScene = sceneId;
    update();
}

void FloorPlanView::reloadImage()
{
    const QString path = document.plan(m_planId).imagePath();
    // The same image is not read twice, but one that failed is tried again the next time a plan is
    // set.
    if (path == m_imagePath && !image.isNull())
        return;
    m_imagePath = path;
    image = QImage();
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    // Read no larger than a screen needs, whatever size the file claims.
    const QSize size = reader.size();
    // 6000 x 3000 is read as 2048 x 1024. A format that cannot tell its size beforehand gives an
    // invalid one, and the image is read unscaled.
    if (size.isValid() && (size.width() > MaxShownSide || size.height() > MaxShownSide))
        reader.setScaledSize(size.scaled(MaxShownSide, MaxShownSide, Qt::KeepAspectRatio));
    image = reader.read();
}

QRectF FloorPlanView::imageRect() const
{
    // Leaves 11 pixels free on each side, so a pin of radius 9 on the very edge of the plan is
    // drawn whole.
    const QSizeF area = QSizeF(size()) - QSizeF(2 * PinRadius + 4, 2 * PinRadius + 4);
    // Without an image a 4:3 area stands in, so pins can still be seen and moved: a 280 x 240
    // widget gives 258 x 193.5 at (11, 23.25).
    QSizeF shown = image.isNull() ? QSizeF(4, 3) : QSizeF(image.size());
    shown.scale(area, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QPointF FloorPlanView::pointOf(const QPointF &position) const
{
    const QRectF rect = imageRect();
    return QPointF(rect.left() + position.x() * rect.width(), rect.top() + position.y() * rect.height());
}

QPointF FloorPlanView::positionOf(const QPointF &point) const
{
    const QRectF rect = imageRect();
    // A widget no larger than its margins leaves no area to divide by; the answer is then the
    // middle of the plan.
    if (rect.width() <= 0 || rect.height() <= 0)
        return QPointF(0.5, 0.5);
    return FloorPlan::clamped(
        QPointF((point.x() - rect.left()) / rect.width(), (point.y() - rect.top()) / rect.height()));
}

QPointF FloorPlanView::northCentre() const
{
    const QRectF rect = imageRect();
    // 32 pixels in from the right and the top, more than the arrow's 26, so the tip stays within
    // those two edges at any angle.
    return QPointF(rect.right() - ArrowLength - 6, rect.top() + ArrowLength + 6);
}

QPointF FloorPlanView::northHandle() const
{
    const int north = draggingNorth ? dragNorth : document.plan(m_planId).north();
    // North is in thousandths of a degree, clockwise from straight up. Widget y grows downwards,
    // hence the minus before the cosine: 90000 puts the tip 26 pixels to the right of the centre.
    const double angle = north / 1000.0 * M_PI / 180.0;
    return northCentre() + QPointF(std::sin(angle), -std::cos(angle)) * ArrowLength;
}

int FloorPlanView::northAt(const QPointF &point) const
{
    const QPointF d = point - northCentre();
    // The reverse of northHandle(): a point straight to the right gives 90 degrees and so 90000,
    // one straight to the left gives -90000 before normalisedNorth().
    const double degrees = std::atan2(d.x(), -d.y()) * 180.0 / M_PI;
    return FloorPlan::normalisedNorth(int(std::lround(degrees * 1000.0)));
}

QString FloorPlanView::pinAt(const QPointF &point) const
{
    const FloorPlan &plan = document.plan(m_planId);
    // The pin drawn last lies on top.
    for (int i = plan.pins().size() - 1; i >= 0; --i) {
        const PlanPin &pin = plan.pins().at(i);
        const QPointF d = pointOf(pin.position) - point;
        // Two pixels more than the pin's radius, so a press just beside it still takes hold.
        if (std::hypot(d.x(), d.y()) <= PinRadius + 2)
            return pin.sceneId;
    }
    return QString();
}

void FloorPlanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    const FloorPlan &plan = document.plan(m_planId);
    if (!plan.isValid()) {
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("Add a floor plan to pin the scenes on it."));
        return;
    }
    const QRectF area = imageRect();
    if (image.isNull()) {
        painter.fillRect(area, QColor(230, 230, 230));
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, tr("The plan image cannot be read."));
    } else {
        painter.drawImage(area, image);
    }

    for (const PlanPin &pin : plan.pins()) {
        // A scene already pinned here would otherwise show twice, at its old place and under the
        // mouse.
        if (pin.sceneId == incomingScene)
            continue;
        // The document keeps the old position until the release, so the dragged pin is drawn from
        // the drag state instead.
        const QPointF position = pin.sceneId == draggedPin ? dragPosition : pin.position;
        const QPointF at = pointOf(position);
        const bool current = pin.sceneId == m_currentScene;
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(current ? QColor(255, 170, 0) : QColor(30, 110, 200));
        painter.drawEllipse(at, PinRadius, PinRadius);
        painter.setPen(Qt::black);
        const QString name = document.scene(pin.sceneId).sceneName();
        painter.drawText(at + QPointF(PinRadius + 3, 4), name);
    }

    // The scene being dragged in, hollow until it is dropped.
    if (!incomingScene.isEmpty()) {
        const QPointF at = pointOf(incomingPosition);
        painter.setPen(QPen(QColor(30, 110, 200), 3));
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawEllipse(at, PinRadius, PinRadius);
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(PinRadius + 3, 4), document.scene(incomingScene).sceneName());
    }

    // The north arrow: a needle from the centre, its tip dragged round.
    const QPointF centre = northCentre();
    const QPointF tip = northHandle();
    painter.setPen(QPen(QColor(200, 30, 30), 3));
    painter.drawLine(centre, tip);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(tip, 5, 5);
    painter.setPen(QColor(200, 30, 30));
    painter.drawText(QRectF(tip.x() - 20, tip.y() - 22, 40, 16), Qt::AlignCenter, tr("N"));
}

void FloorPlanView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !document.plan(m_planId).isValid())
        return;
    pressPoint = event->pos();
    dragStarted = false;
    const QPointF d = event->localPos() - northHandle();
    // The arrow is tested before the pins because it is drawn over them: where both lie under the
    // mouse, the arrow is taken.
    if (std::hypot(d.x(), d.y()) <= 8) {
        draggingNorth = true;
        // northHandle() reads dragNorth as soon as draggingNorth is set; without this the arrow
        // would jump to the value of an earlier drag.
        dragNorth = document.plan(m_planId).north();
        return;
    }
    // Empty when the press hits no pin, and the moves that follow are then ignored.
    draggedPin = pinAt(event->localPos());
    if (!draggedPin.isEmpty())
        dragPosition = document.pinOf(draggedPin).position;
}

void FloorPlanView::mouseMoveEvent(QMouseEvent *event)
{
    if (!draggingNorth && draggedPin.isEmpty())
        return;
    // Matters only until the drag has begun; after that the pin follows even back to where it was
    // pressed.
    if (!dragStarted && (event->pos() - pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    dragStarted = true;
    if (draggingNorth) {
        dragNorth = northAt(event->localPos());
        update();
    } else if (!draggedPin.isEmpty()) {
        dragPosition = positionOf(event->localPos());
        update();
    }
}

void FloorPlanView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press and release in place is a click: it picks nothing up, and the rounding
    // of the mouse position must not nudge what was pressed.
    if (!dragStarted) {
        draggingNorth = false;
        draggedPin.clear();
        update();
        return;
    }
    dragStarted = false;
    if (draggingNorth) {
        draggingNorth = false;
        // Taken from the release point itself, as the last move event may have come from a
        // slightly different place.
        const int north = northAt(event->localPos());
        update();
        // An arrow brought back to where it was reports nothing, so no empty undo step is made.
        if (north != document.plan(m_planId).north())
            emit northSet(north);
        return;
    }
    if (draggedPin.isEmpty())
        return;
    // Copied and cleared before the signal: its receiver changes the document, and the view must
    // by then draw the pin from there again.
    const QString sceneId = draggedPin;
    draggedPin.clear();
    const QPointF position = positionOf(event->localPos());
    update();
    if (position != document.pinOf(sceneId).position)
        emit pinMoved(sceneId, position);
}

void FloorPlanView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this in place of the second press, so no drag is begun and the release that follows
    // finds nothing to report.
    const QString sceneId = pinAt(event->localPos());
    if (!sceneId.isEmpty())
        emit scenePicked(sceneId);
}

QString FloorPlanView::sceneCarried(const QMimeData *data) const
{
    if (!data || !document.plan(m_planId).isValid() || !data->hasFormat(QLatin1String(SceneListModel::SceneIdMimeType)))
        return QString();
    const QString sceneId = QString::fromUtf8(data->data(QLatin1String(SceneListModel::SceneIdMimeType)));
    // Only a scene of this tour counts; an id that the document does not know is treated like
    // foreign data.
    return document.sceneIndex(sceneId) >= 0 ? sceneId : QString();
}

void FloorPlanView::dragEnterEvent(QDragEnterEvent *event)
{
    if (sceneCarried(event->mimeData()).isEmpty())
        return event->ignore();
    // Accepted wherever the mouse comes in, margin included, because Qt sends move and drop events
    // only after an accepted enter; dragMoveEvent() then judges the position.
    event->acceptProposedAction();
}

void FloorPlanView::dragMoveEvent(QDragMoveEvent *event)
{
    const QString sceneId = sceneCarried(event->mimeData());
    // A pin lands on the plan, never on the margin around it.
    if (sceneId.isEmpty() || !imageRect().contains(event->posF())) {
        // Back over the margin the preview goes, and a scene already pinned on this plan shows its
        // own pin again.
        if (!incomingScene.isEmpty()) {
            incomingScene.clear();
            update();
        }
        return event->ignore();
    }
    incomingScene = sceneId;
    incomingPosition = positionOf(event->posF());
    event->acceptProposedAction();
    update();
}

void FloorPlanView::dragLeaveEvent(QDragLeaveEvent *)
{
    incomingScene.clear();
    update();
}

void FloorPlanView::dropEvent(QDropEvent *event)
{
    // Read from the event again rather than from incomingScene, which is cleared first so that
    // paintEvent() stops hiding the scene's real pin.
    const QString sceneId = sceneCarried(event->mimeData());
    incomingScene.clear();
    update();
    if (sceneId.isEmpty() || !imageRect().contains(event->posF()))
        return event->ignore();
    event->acceptProposedAction();
    emit sceneDropped(sceneId, positionOf(event->posF()));
}
