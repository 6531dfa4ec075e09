#ifndef HISTORYCONTROLLER_H
#define HISTORYCONTROLLER_H

#include <QObject>
#include <QString>
#include <QUndoStack>

class QAction;
class QWidget;
class TourDocument;

// The undo history of the tour: the stack of steps, Edit > Undo and Redo with the
// step they name and their keys, and the tour's modified state, which is simply "the
// history is not at the point last saved". After each undo or redo it tells where the
// step happened, so the window can bring that place into sight.
class HistoryController : public QObject
{
    Q_OBJECT
public:
    explicit HistoryController(TourDocument &document, QObject *parent = nullptr);

    QUndoStack &stack() { return undoStack; }

    // Drives the actions: enabled, named after the step, and the platform's keys plus
    // Ctrl+Y. A trigger while an action is disabled (by its group too) steps nothing.
    void setActions(QAction *undo, QAction *redo);
    // Text fields below root keep Ctrl+Z and Ctrl+Y for their own typing while they
    // have some to undo or redo; otherwise the keys reach the tour's history.
    void passKeysFrom(QWidget *root);

    void undo();
    void redo();

signals:
    // After an undo or redo: the scene and node the step happened in (either may be empty).
    void stepped(const QString &sceneId, const QString &nodeId);

private:
    void step(bool back);

    TourDocument &document;
    QUndoStack undoStack;
};

#endif
