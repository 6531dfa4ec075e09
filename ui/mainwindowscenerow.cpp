// The current row of the node list is always the selected node: moving it with the
// keyboard shows what it lands on, exactly as a click does, so the highlighted item is
// the one Delete removes.
#include "ui/mainwindow.h"

#include "ui_mainwindow.h"

#include <QListWidget>

QListWidgetItem *MainWindow::findListWidgetById(QListWidget *list, const QString &id)
{
    if (list) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            if (item->data(Qt::UserRole).toString() == id)
                return item;
        }
    }
    return nullptr;
}

void MainWindow::followListRow(QListWidget *list, QString MainWindow::*shownId,
                               void (MainWindow::*show)(QListWidgetItem *))
{
    connect(list, &QListWidget::currentItemChanged, this, [this, list, shownId, show] {
        // Looked at once the event that moved the row is over: a click has then
        // shown its item already, and a move made by refreshNodes (which makes the
        // shown item current, or clears the row) agrees with the display. Only a row that still differs, moved by the keyboard, is followed.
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

void MainWindow::followNodeListRow()
{
    followListRow(ui->node_listWidget, &MainWindow::currentNodeId, &MainWindow::on_node_listWidget_itemClicked);
}
