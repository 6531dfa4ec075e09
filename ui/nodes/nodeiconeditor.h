#ifndef NODEICONEDITOR_H
#define NODEICONEDITOR_H

#include <QFileDialog>
#include <QObject>
#include <QString>

class NodeEditor;
class QUndoStack;
class TourDocument;

namespace Ui {
class MainWindow;
}

// The icon fields of the node details: the current node's own picture in place of its
// type's marker (chosen, cleared, sized) and handing it on to every node of the same
// type. Each change is one step of the undo history made through the document, so the
// viewer and the fields follow an undo as they follow the edit.
class NodeIconEditor : public QObject
{
    Q_OBJECT
public:
    NodeIconEditor(TourDocument &document, QUndoStack &history, Ui::MainWindow &form, NodeEditor &nodes);

    // The window's choice of file dialogs, followed from then on.
    void setDialogOptions(const QFileDialog::Options *options) { m_dialogOptions = options; }

public slots:
    // Asks for a picture with a file dialog and gives it to the current node.
    void chooseIcon();
    // Gives the current node the picture at path, keeping its size. False, changing
    // nothing, when there is no current node or the file is no PNG or SVG picture.
    bool setIcon(const QString &path);
    void clearIcon();
    void setIconSize(int size);
    // The current node's icon and size for every node of its type in the tour (links
    // of every arrow direction counting as one type), as one step. Returns how many
    // nodes changed.
    int useForEveryNodeOfType();
    // Shows the current node's icon in the fields.
    void showIcon();

signals:
    void message(const QString &text);

private:
    void change(const QString &path, int size, const QString &text, int mergeId = -1);

    TourDocument &m_document;
    QUndoStack &m_history;
    Ui::MainWindow &m_form;
    NodeEditor &m_nodes;
    const QFileDialog::Options *m_dialogOptions = nullptr;
};

#endif
