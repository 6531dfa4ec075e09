/*
 * Shows a combo box's items as a grid of buttons in a pop-up and reports the chosen item's index.
 * showBelow() rebuilds the buttons, places the window and gives the current type the focus. From
 * then on keys pass through eventFilter() or keyPressEvent() to handleKey(), which works from the
 * focused button. Picking emits a signal without closing the grid; the receiver does that.
 */
#include "ui/nodetypepicker.h"

#include "model/nodetype.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr int iconSide = 56;
constexpr int firstBlackType = 13;

// Grid place of a type: the white set (with Start) in rows 0 and 1, the black set in
// rows 2 and 3; links on the second row of their set, one column per 45 degrees.
QPoint gridPlace(int type, int (&nextColumn)[4])
{
    const bool black = type >= firstBlackType;
    // An angle of 90 gives column 2 and 315 gives column 7; the remainder brings 360 back to
    // column 0.
    if (nodeTypeCategory(type) == Link)
        return QPoint(nodeTypeAngle(type) / 45 % 8, black ? 3 : 1);
    const int row = black ? 2 : 0;
    // Other types fill their row from the left in the order they come, so the counters must start
    // at zero for each fill.
    return QPoint(nextColumn[row]++, row);
}

} // namespace

NodeTypePicker::NodeTypePicker(QComboBox *box)
    : QFrame(box, Qt::Popup)
    , grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("nodeTypePicker"));
    setAccessibleName(box->accessibleName());
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // The colour of the type box itself: the white markers need a darker ground.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(0x88, 0x88, 0xaa));
    setPalette(ground);
    setAutoFillBackground(true);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
}

void NodeTypePicker::fill(QComboBox *box)
{
    // Deleting a button also takes it out of the layout, so the grid is empty before it is filled
    // again.
    qDeleteAll(buttons);
    buttons.clear();
    int nextColumn[4] = {0, 0, 0, 0};
    for (int index = 0; index < box->count(); ++index) {
        auto *button = new QToolButton(this);
        const QString title = box->itemData(index, Qt::ToolTipRole).toString();
        button->setObjectName(QStringLiteral("nodeType_%1").arg(index));
        button->setIcon(box->itemIcon(index));
        button->setIconSize(QSize(iconSide, iconSide));
        button->setToolTip(title);
        button->setAccessibleName(title);
        button->setCheckable(true);
        button->setChecked(index == box->currentIndex());
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, index] { emit picked(index); });
        button->installEventFilter(this);
        // Appended once per item, so a button's position here equals its index in the box;
        // showBelow() and handleKey() rely on this.
        buttons << button;
        const QPoint place = gridPlace(box->itemData(index).toInt(), nextColumn);
        grid->addWidget(button, place.y(), place.x());
    }
}

void NodeTypePicker::showBelow(QComboBox *box)
{
    // The buttons must exist before the size is asked for.
    fill(box);
    adjustSize();
    QRect area(box->mapToGlobal(QPoint(0, box->height())), sizeHint());
    if (const QScreen *screen = box->screen()) {
        const QRect available = screen->availableGeometry();
        // With no room below, the grid goes above the box. For a box at y 1000, 30 high, on a
        // screen ending at 1079, a grid 250 high would reach 1279, so its bottom moves to 999.
        if (area.bottom() > available.bottom())
            area.moveBottom(box->mapToGlobal(QPoint(0, 0)).y() - 1);
        if (area.right() > available.right())
            area.moveRight(available.right());
        // Tested after the right edge, so a grid wider than the screen keeps its left side in
        // view.
        if (area.left() < available.left())
            area.moveLeft(available.left());
        if (area.top() < available.top())
            area.moveTop(available.top());
    }
    setGeometry(area);
    show();
    if (box->currentIndex() >= 0 && box->currentIndex() < buttons.count())
        buttons.at(box->currentIndex())->setFocus(Qt::PopupFocusReason);
}

bool NodeTypePicker::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the key from the button, which would otherwise move the focus in its
    // own way.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QFrame::eventFilter(watched, event);
}

void NodeTypePicker::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event->key()))
        QFrame::keyPressEvent(event);
}

bool NodeTypePicker::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int index = buttons.indexOf(qobject_cast<QToolButton *>(focusWidget()));
        // Without a focused type button there is nothing to pick, and the key is passed on as
        // unhandled.
        if (index < 0)
            return false;
        emit picked(index);
        return true;
    }
    case Qt::Key_Left:
        moveFocus(0, -1);
        return true;
    case Qt::Key_Right:
        moveFocus(0, 1);
        return true;
    case Qt::Key_Up:
        moveFocus(-1, 0);
        return true;
    case Qt::Key_Down:
        moveFocus(1, 0);
        return true;
    default:
        return false;
    }
}

void NodeTypePicker::moveFocus(int rowStep, int columnStep)
{
    const int at = grid->indexOf(focusWidget());
    if (at < 0)
        return;
    int row, column, rowSpan, columnSpan;
    grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    // Steps on until a type is found, so gaps in a row are skipped; at the edge of the grid the
    // focus stays where it is.
    for (row += rowStep, column += columnStep;
         row >= 0 && row < grid->rowCount() && column >= 0 && column < grid->columnCount();
         row += rowStep, column += columnStep) {
        // Up and down land on the nearest type of the row, the rows being of unequal length.
        for (int c = column; c >= 0; --c) {
            // Moving up from column 7 into a row of five types tries columns 7, 6 and 5, then
            // lands on 4. Sideways moves test a single column per step.
            if (QLayoutItem *item = grid->itemAtPosition(row, c)) {
                item->widget()->setFocus(Qt::TabFocusReason);
                return;
            }
            if (rowStep == 0)
                break;
        }
    }
}
