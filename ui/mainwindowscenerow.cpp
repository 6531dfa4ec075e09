// The current row of the scene list is always the scene on display: moving it with the
// keyboard shows what it lands on, exactly as a click does, so the highlighted item is
// the one Delete removes. (The node list does the same in NodeEditor.)
#include "ui/mainwindow.h"

#include "ui_mainwindow.h"

#include <QListWidget>

void MainWindow::followListRow(QListWidget *list, QString MainWindow::*shownId,
                               void (MainWindow::*show)(QListWidgetItem *))
{
    connect(list, &QListWidget::currentItemChanged, this, [this, list, shownId, show] {
        // Looked at once the event that moved the row is over: a click has then
        // shown its item already, and a move made by refreshScenes (which makes
        // the shown item current, or clears the row) agrees with the
        // display. Only a row that still differs, moved by the keyboard, is followed.
        QMetaObject::invokeMethod(
            this,
            [this, list, shownId, show] {
                QListWidgetItem *item = list->currentItem();
                if (item && item->data(Qt::UserRole).toString() != this->*shownId)
                    (this->*show)(item);
            },
            Qt::QueuedConnection);
    });
}

void MainWindow::followSceneListRow()
{
    followListRow(ui->scenes_listWidget, &MainWindow::currentSceneId, &MainWindow::on_scenes_listWidget_itemClicked);
}
