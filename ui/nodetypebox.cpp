/*
 * Replaces the combo box's list with a grid that is created on first opening and reused
 * afterwards. A pick closes the grid, then updates the box.
 */
#include "ui/nodetypebox.h"

#include "ui/nodetypepicker.h"

NodeTypeBox::NodeTypeBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &NodeTypeBox::showCurrentTitle);
}

void NodeTypeBox::showPopup()
{
    if (!picker) {
        picker = new NodeTypePicker(this);
        connect(picker, &NodeTypePicker::picked, this, [this](int index) {
            hidePopup();
            setCurrentIndex(index);
            // setCurrentIndex() does not emit activated, which listeners expect for a choice by
            // the user.
            emit activated(index);
        });
    }
    picker->showBelow(this);
}

void NodeTypeBox::hidePopup()
{
    if (picker)
        picker->hide();
    QComboBox::hidePopup();
}

// The box shows only an icon; its tooltip names the type it shows.
void NodeTypeBox::showCurrentTitle(int index)
{
    setToolTip(itemData(index, Qt::ToolTipRole).toString());
}
