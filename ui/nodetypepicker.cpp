#include "ui/nodetypepicker.h"

#include "model/nodetype.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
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
    if (nodeTypeCategory(type) == Link)
        return QPoint(nodeTypeAngle(type) / 45 % 8, black ? 3 : 1);
    const int row = black ? 2 : 0;
    return QPoint(nextColumn[row]++, row);
}

} // namespace

NodeTypePicker::NodeTypePicker(QComboBox *box)
    : QFrame(box, Qt::Popup)
    , grid(new QGridLayout(this))
    , buttons(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("nodeTypePicker"));
    setAccessibleName(box->accessibleName());
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    // Not exclusive: the arrow keys then move between the buttons without picking.
    buttons->setExclusive(false);
    connect(buttons, &QButtonGroup::idClicked, this, &NodeTypePicker::picked);
}

void NodeTypePicker::fill(QComboBox *box)
{
    for (QAbstractButton *old : buttons->buttons()) {
        buttons->removeButton(old);
        delete old;
    }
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
        buttons->addButton(button, index);
        const QPoint place = gridPlace(box->itemData(index).toInt(), nextColumn);
        grid->addWidget(button, place.y(), place.x());
    }
}

void NodeTypePicker::showBelow(QComboBox *box)
{
    fill(box);
    adjustSize();
    QRect area(box->mapToGlobal(QPoint(0, box->height())), sizeHint());
    if (const QScreen *screen = box->screen()) {
        const QRect available = screen->availableGeometry();
        if (area.bottom() > available.bottom())
            area.moveBottom(box->mapToGlobal(QPoint(0, 0)).y() - 1);
        if (area.right() > available.right())
            area.moveRight(available.right());
        if (area.left() < available.left())
            area.moveLeft(available.left());
        if (area.top() < available.top())
            area.moveTop(available.top());
    }
    setGeometry(area);
    show();
    if (QAbstractButton *current = buttons->button(box->currentIndex()))
        current->setFocus(Qt::PopupFocusReason);
}

void NodeTypePicker::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget())) {
            const int index = buttons->id(button);
            if (index >= 0) {
                emit picked(index);
                return;
            }
        }
        break;
    default:
        break;
    }
    QFrame::keyPressEvent(event);
}
