#ifndef NODETYPEPICKER_H
#define NODETYPEPICKER_H

#include <QFrame>

class QButtonGroup;
class QComboBox;
class QGridLayout;

// The pop-up grid of the node type box: one button per type, each with the type's
// marker as icon and its name as tooltip and accessible name. The white and the black
// set each take two rows, the link arrows in the order of their directions, so the
// whole catalogue fits on a small screen without scrolling.
class NodeTypePicker : public QFrame
{
    Q_OBJECT
public:
    explicit NodeTypePicker(QComboBox *box);

    // Fills the grid from the box's items, marks the current one and shows the grid
    // under the box, moved as needed to stay on its screen.
    void showBelow(QComboBox *box);

signals:
    void picked(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill(QComboBox *box);

    QGridLayout *grid;
    QButtonGroup *buttons;
};

#endif
