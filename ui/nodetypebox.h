#ifndef NODETYPEBOX_H
#define NODETYPEBOX_H

#include <QComboBox>

class NodeTypePicker;

// The node type combo box. Its items and signals are those of a plain combo box, but
// it opens a grid of all types (NodeTypePicker) instead of a long list: 24 large
// icons in one column would not fit on a screen without scrolling.
class NodeTypeBox : public QComboBox
{
    Q_OBJECT
public:
    explicit NodeTypeBox(QWidget *parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

private:
    void showCurrentTitle(int index);

    NodeTypePicker *picker = nullptr;
};

#endif
