// The scene list's current row is always the scene on display: moving it with the
// keyboard shows the scene it lands on, exactly as a click does, so the highlighted
// scene is the one Delete removes.
#include "ui/mainwindow.h"

#include "ui/mainwindowform.h"

#include <QListWidget>

void MainWindow::followSceneListRow()
{
    QListWidget *list = ui->scenes_listWidget;
    connect(list, &QListWidget::currentItemChanged, this, [this, list] {
        // Looked at once the event that moved the row is over: a click has then
        // shown its scene already, and a move made by refreshScenes (which makes the
        // displayed scene current, or clears the row) agrees with the display.
        // Only a row that still differs, moved by the keyboard, is followed.
        QMetaObject::invokeMethod(
            this,
            [this, list] {
                QListWidgetItem *item = list->currentItem();
                if (item && item->data(Qt::UserRole).toString() != currentSceneId)
                    on_scenes_listWidget_itemClicked(item);
            },
            Qt::QueuedConnection);
    });
}
