// Keeps the node list and the node detail widgets in step with the current scene.
#include "ui/mainwindow.h"

#include "model/nodetype.h"
#include "ui/mainwindowform.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
int refreshNodesDepth = 0;

// Millidegrees shown as degrees: 45500 reads 45.5, 0 reads 0.
QString degreesText(int millidegrees)
{
    return QString::number(float(millidegrees) / 1000.0f, 'g', 6);
}
}

void MainWindow::refreshNodes(const QString &id)
{
    if (refreshNodesDepth >= 1) {
        qDebug() << "refreshNodes() re-entrant call - exited";
        return;
    }
    ++refreshNodesDepth;
    qDebug() << "refreshNodes(" << id << ") started";

    Scene &scene = tour.sceneById(currentSceneId);
    QListWidget *list = ui->node_listWidget;

    for (const Node &node : scene.nodes()) {
        const QIcon icon(QString::fromLatin1(nodeTypeMenuIcon(node.type())));
        if (QListWidgetItem *item = findListWidgetById(list, node.id())) {
            item->setText(node.title());
            item->setIcon(icon);
            qDebug() << " --- node update:  " << node.id();
        } else {
            auto *added = new QListWidgetItem(node.title());
            added->setData(Qt::UserRole, node.id());
            added->setIcon(icon);
            list->insertItem(list->count(), added);
            qDebug() << " --- node add:     " << node.id();
        }
    }

    const QList<QListWidgetItem *> items = list->findItems(QString(), Qt::MatchContains);
    for (QListWidgetItem *item : items) {
        const QString itemId = item->data(Qt::UserRole).toString();
        if (!scene.nodeById(itemId).isValid()) {
            delete findListWidgetById(list, itemId);
            qDebug() << " --- node remove: " << itemId;
        }
    }

    const Node &node = scene.nodeById(id);
    if (node.isValid()) {
        currentNodeId = id;
        list->clearSelection();
        if (QListWidgetItem *item = findListWidgetById(list, id))
            list->setCurrentItem(item, QItemSelectionModel::Select);
        QComboBox *destinations = ui->nodedestination_comboBox;
        if (destinations->currentData(Qt::UserRole).toString() != node.destId())
            destinations->setCurrentIndex(
                destinations->findData(node.destId(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (ui->nodetype_comboBox->currentIndex() != node.type())
            ui->nodetype_comboBox->setCurrentIndex(node.type());
        ui->node_arrivalLon_lineEdit->setText(degreesText(node.arrivalLon()));
        ui->node_arrivalLat_lineEdit->setText(degreesText(node.arrivalLat()));
        ui->nodetitle_lineEdit->setText(node.title());
        ui->nodedescription_plainTextEdit->document()->setPlainText(node.description());
        ui->nodeUrl_lineEdit->setText(node.url());
    } else {
        // Cleared first, so the change handlers set off below find no node to change.
        currentNodeId.clear();
        ui->nodetype_comboBox->setCurrentIndex(0);
        ui->node_arrivalLat_lineEdit->setText(QStringLiteral("0"));
        ui->node_arrivalLon_lineEdit->setText(QStringLiteral("0"));
        ui->nodetitle_lineEdit->clear();
        ui->nodedescription_plainTextEdit->document()->clear();
        ui->nodeUrl_lineEdit->clear();
        ui->nodedestination_comboBox->setCurrentIndex(-1);
        list->setCurrentRow(-1);
        list->clearSelection();
    }

    const bool haveScene = !currentSceneId.isEmpty();
    ui->nodelist_groupBox->setEnabled(haveScene);
    ui->nodedetails_groupBox->setEnabled(haveScene);
    ui->action_Add_Node->setEnabled(haveScene);
    ui->nodeAdd_pushButton->setEnabled(haveScene);

    const bool haveNode = !list->selectedItems().isEmpty();
    ui->action_Delete_Node->setEnabled(haveNode);
    ui->nodeDelete_pushButton->setEnabled(haveNode);

    const bool haveSceneSelected = !ui->scenes_listWidget->selectedItems().isEmpty();
    ui->action_Delete_Scene->setEnabled(haveSceneSelected);
    ui->deletescene_pushButton->setEnabled(haveSceneSelected);

    ui->display->setSelectedNode(currentNodeId);
    ui->display->refresh();

    qDebug() << "refreshNode(" << id << ") complete";
    --refreshNodesDepth;
}
