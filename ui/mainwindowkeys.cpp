// The keyboard side of the window: the usual shortcuts of the project commands and of
// undo and redo, Delete for the item of the focused list, and File > Recent Projects.
#include "ui/mainwindow.h"

#include "ui_mainwindow.h"
#include "ui/recentprojects.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// Some desktops have no binding for a standard key (Save As, Quit); the common one
// stands in, so every command has a shortcut everywhere.
void setStandardShortcut(QAction *action, QKeySequence::StandardKey key, const QKeySequence &fallback)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys << fallback;
    action->setShortcuts(keys);
}

// Delete acts on the list that has the keyboard focus and on no other widget, so it
// never takes a key press meant for a text field.
void deleteFromFocusedList(QAction *action, QAbstractItemView *list)
{
    action->setShortcut(QKeySequence(QKeySequence::Delete));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    list->addAction(action);
}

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

void MainWindow::setUpKeysAndRecentProjects()
{
    setStandardShortcut(ui->action_New_Project, QKeySequence::New, QKeySequence(Qt::CTRL + Qt::Key_N));
    setStandardShortcut(ui->action_Open_Project, QKeySequence::Open, QKeySequence(Qt::CTRL + Qt::Key_O));
    setStandardShortcut(ui->action_Save_Project, QKeySequence::Save, QKeySequence(Qt::CTRL + Qt::Key_S));
    setStandardShortcut(ui->action_Save_Project_As, QKeySequence::SaveAs,
                        QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_S));
    setStandardShortcut(ui->actionE_xit, QKeySequence::Quit, QKeySequence(Qt::CTRL + Qt::Key_Q));
    // The platform's own keys, more than one on some desktops (a form holds only one).
    ui->action_Undo->setShortcuts(QKeySequence::Undo);
    // Ctrl+Y redoes on every desktop, also where the platform's redo key is another.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!redoKeys.contains(QKeySequence(Qt::CTRL + Qt::Key_Y)))
        redoKeys << QKeySequence(Qt::CTRL + Qt::Key_Y);
    ui->action_Redo->setShortcuts(redoKeys);
    auto *historyKeys = new PassHistoryKeys(this);
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->installEventFilter(historyKeys);
    for (QPlainTextEdit *text : findChildren<QPlainTextEdit *>())
        text->installEventFilter(historyKeys);
    deleteFromFocusedList(ui->action_Delete_Scene, ui->scenes_listWidget);
    deleteFromFocusedList(ui->action_Delete_Node, ui->node_listWidget);

    auto *recentMenu = new QMenu(tr("Recent &Projects"), this);
    recentMenu->setObjectName(QStringLiteral("menu_Recent_Projects"));
    // Right below Open Project, wherever the other File entries sit.
    const QList<QAction *> fileEntries = ui->menu_File->actions();
    const int open = fileEntries.indexOf(ui->action_Open_Project);
    QAction *below = open + 1 < fileEntries.count() ? fileEntries.at(open + 1) : nullptr;
    ui->menu_File->insertMenu(below, recentMenu);
    recentProjects = new RecentProjects(settings, recentMenu, this);
    connect(recentProjects, &RecentProjects::chosen, this, &MainWindow::openRecentProject);
}
