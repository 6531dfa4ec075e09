#ifndef NODETYPEPICKER_H
#define NODETYPEPICKER_H

#include <QFrame>

class QComboBox;
class QGridLayout;
class QToolButton;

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
    // The keys reach the type buttons first; the grid moves the focus itself, where a
    // button would follow the order of the types instead.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill(QComboBox *box);
    // The arrow keys move the focus to the next type in the grid, without picking it.
    void moveFocus(int rowStep, int columnStep);
    bool handleKey(int key);

    QGridLayout *grid;
    QList<QToolButton *> buttons; // by index in the box
};

#endif
