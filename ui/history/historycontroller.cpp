#include "ui/history/historycontroller.h"

#include "model/tourdocument.h"
#include "ui/commandgate.h"
#include "ui/commands/tourcommand.h"
#include "ui/logging.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

namespace {

// A text field takes Undo and Redo for its own typing. Once it has none to undo or
// redo (the text was set anew when an edit was finished, or nothing was typed), the
// keys pass on to the tour's history, so Ctrl+Z after renaming a scene undoes the
// rename even while the field keeps the focus.
class PassHistoryKeys : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = key->matches(QKeySequence::Redo) || isRedoFallback(key);
        if (!undo && !redo)
            return false;
        bool ownStep = false;
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            ownStep = undo ? edit->isUndoAvailable() : edit->isRedoAvailable();
        else if (auto *text = qobject_cast<QPlainTextEdit *>(watched))
            ownStep = undo ? text->document()->isUndoAvailable() : text->document()->isRedoAvailable();
        else
            return false;
        if (ownStep)
            return false;
        // Not taken by the field: the window's shortcut runs.
        event->ignore();
        return true;
    }

    static bool isRedoFallback(const QKeyEvent *key)
    {
        return QKeySequence(key->key() | int(key->modifiers())) == QKeySequence(Qt::CTRL + Qt::Key_Y);
    }
};

} // namespace

HistoryController::HistoryController(TourDocument &document, QObject *parent)
    : QObject(parent)
    , document(document)
{
    connect(&undoStack, &QUndoStack::indexChanged, this, [this] {
        // Back at the saved point the tour holds what its file holds: nothing to save,
        // no question on closing.
        this->document.setModified(!undoStack.isClean());
    });
}

void HistoryController::setActions(QAction *undo, QAction *redo)
{
    undo->setEnabled(undoStack.canUndo());
    redo->setEnabled(undoStack.canRedo());
    connect(&undoStack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&undoStack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(&undoStack, &QUndoStack::undoTextChanged, undo, [undo](const QString &step) {
        undo->setText(step.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(step));
    });
    connect(&undoStack, &QUndoStack::redoTextChanged, redo, [redo](const QString &step) {
        redo->setText(step.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(step));
    });
    CommandGate::connect(undo, &QAction::triggered, this, &HistoryController::undo);
    CommandGate::connect(redo, &QAction::triggered, this, &HistoryController::redo);

    // The platform's own keys, more than one on some desktops (a form holds only one).
    undo->setShortcuts(QKeySequence::Undo);
    // Ctrl+Y redoes on every desktop, also where the platform's redo key is another.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL + Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL + Qt::Key_Y);
    redo->setShortcuts(redoKeys);
}

void HistoryController::passKeysFrom(QWidget *root)
{
    auto *historyKeys = new PassHistoryKeys(this);
    for (QLineEdit *edit : root->findChildren<QLineEdit *>())
        edit->installEventFilter(historyKeys);
    for (QPlainTextEdit *text : root->findChildren<QPlainTextEdit *>())
        text->installEventFilter(historyKeys);
}

void HistoryController::undo()
{
    step(true);
}

void HistoryController::redo()
{
    step(false);
}

void HistoryController::step(bool back)
{
    if (back ? !undoStack.canUndo() : !undoStack.canRedo())
        return;
    qCDebug(lcUi) << (back ? "undo(" : "redo(") << (back ? undoStack.undoText() : undoStack.redoText()) << ")";
    const int index = undoStack.index();
    const QUndoCommand *command = undoStack.command(back ? index - 1 : index);
    // A step made of several (a Start node with the first view it sets) is shown
    // where its first part happened.
    if (command && command->childCount() > 0)
        command = command->child(0);
    const auto *tourCommand = dynamic_cast<const TourCommand *>(command);
    const QString sceneId = tourCommand ? tourCommand->sceneId() : QString();
    const QString nodeId = tourCommand ? tourCommand->nodeId() : QString();
    if (back)
        undoStack.undo();
    else
        undoStack.redo();
    emit stepped(sceneId, nodeId);
}
