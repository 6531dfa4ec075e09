// The keyboard side of the window: the usual shortcuts of the project commands, the
// history's keys, and Delete for the item of the focused list.
#include "ui/mainwindow.h"

#include "ui_mainwindow.h"

#include <QAction>
#include <QKeySequence>
#include <QListWidget>
#include <QListView>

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
void deleteFromFocusedList(QAction *action, QWidget *list)
{
    action->setShortcut(QKeySequence(QKeySequence::Delete));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    list->addAction(action);
}

} // namespace

void MainWindow::setUpKeys()
{
    setStandardShortcut(ui->action_New_Project, QKeySequence::New, QKeySequence(Qt::CTRL + Qt::Key_N));
    setStandardShortcut(ui->action_Open_Project, QKeySequence::Open, QKeySequence(Qt::CTRL + Qt::Key_O));
    setStandardShortcut(ui->action_Save_Project, QKeySequence::Save, QKeySequence(Qt::CTRL + Qt::Key_S));
    setStandardShortcut(ui->action_Save_Project_As, QKeySequence::SaveAs,
                        QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_S));
    setStandardShortcut(ui->actionE_xit, QKeySequence::Quit, QKeySequence(Qt::CTRL + Qt::Key_Q));
    history.passKeysFrom(this);
    deleteFromFocusedList(ui->action_Delete_Scene, ui->scenes_listWidget);
    deleteFromFocusedList(ui->action_Delete_Node, ui->node_listWidget);
}
