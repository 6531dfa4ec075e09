// The scene side of the main window: import, delete, rename, pick, north, turn.
#include "ui/mainwindow.h"

#include "ui/commands/changescenecommand.h"
#include "ui/commands/listentrycommand.h"
#include "ui/importimagecheck.h"
#include "ui/scenenames.h"
#include "ui/nodes/nodeeditor.h"
#include "ui_mainwindow.h"
#include "ui/settingskeys.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include "ui/logging.h"
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {
int refreshScenesDepth = 0;
}

QListWidgetItem *MainWindow::findListWidgetById(QListWidget *list, const QString &id)
{
    qCDebug(lcUi) << "findListWidgetById(" << id << ")";
    if (list) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            if (item->data(Qt::UserRole).toString() == id) {
                qCDebug(lcUi) << "findListWidgetById completed, index=" << row;
                return item;
            }
        }
    }
    qCDebug(lcUi) << "findListWidgetById completed (nothing found)";
    return nullptr;
}

void MainWindow::refreshScenes(const QString &id)
{
    if (refreshScenesDepth > 0) {
        qCDebug(lcUi) << "refreshScenes() re-entrant call - exited";
        return;
    }
    ++refreshScenesDepth;
    qCDebug(lcUi) << "refreshScenes(" << id << ") started";

    QListWidget *list = ui->scenes_listWidget;
    for (const Scene &scene : tour.scenes()) {
        if (QListWidgetItem *item = findListWidgetById(list, scene.id())) {
            item->setText(scene.sceneName());
            qCDebug(lcUi) << " --- scene update:  " << scene.id();
        } else {
            auto *added = new NaturalListItem(scene.sceneName());
            added->setData(Qt::UserRole, scene.id());
            list->insertItem(list->count(), added);
            qCDebug(lcUi) << " --- scene add:     " << scene.id();
        }
    }

    const QList<QListWidgetItem *> items = list->findItems(QString(), Qt::MatchContains);
    for (QListWidgetItem *item : items) {
        const QString itemId = item->data(Qt::UserRole).toString();
        if (!tour.sceneById(itemId).isValid()) {
            delete findListWidgetById(list, itemId);
            qCDebug(lcUi) << " --- scene remove: " << itemId;
        }
    }

    const Scene &scene = tour.sceneById(id);
    if (scene.isValid()) {
        currentSceneId = id;
        QListWidgetItem *item = findListWidgetById(list, id);
        if (item && item != list->currentItem()) {
            list->clearSelection();
            list->setCurrentItem(item, QItemSelectionModel::Select);
        }
        // A rename may have sorted it elsewhere: it stays in sight.
        if (item)
            list->scrollToItem(item);
        ui->sceneTitle_lineEdit->setText(scene.sceneName());
    } else {
        list->setCurrentRow(-1);
        list->clearSelection();
        ui->sceneTitle_lineEdit->clear();
        currentSceneId.clear();
    }

    {
        // Filling the box moves its index through passing values; no node may take
        // those as a chosen destination.
        QComboBox *destinations = ui->nodedestination_comboBox;
        const QSignalBlocker blocker(destinations);
        const int index = destinations->currentIndex();
        destinations->clear();
        for (const Scene &s : tour.scenes())
            destinations->addItem(s.sceneName(), s.id());
        destinations->setCurrentIndex(index);
    }

    const bool hasSelection = !list->selectedItems().isEmpty();
    ui->scenedetails_groupBox->setEnabled(!currentSceneId.isEmpty());
    ui->action_Add_Scene->setEnabled(true);
    ui->action_Delete_Scene->setEnabled(hasSelection);
    ui->deletescene_pushButton->setEnabled(hasSelection);

    qCDebug(lcUi) << "refreshScenes(" << id << ") completed";
    --refreshScenesDepth;
}

// Shows the scene in the viewer. False when it could not be shown: the scene shown
// before (if any) then stays on screen and current, so the scene list, the title
// and the viewer always name the same scene.
bool MainWindow::changeScene(const QString &id)
{
    // One job at a time: the commands that could start another are disabled while
    // one runs, but this is also reached from code.
    if (jobs.isBusy())
        return false;
    qCDebug(lcUi) << "changeScene( " << id << ")";
    const Scene &scene = tour.sceneById(id);
    if (!scene.isValid()) {
        qCDebug(lcUi) << "changeScene complete";
        return false;
    }
    const QString previousId = currentSceneId;
    const QString imagePath = scene.imagePath();
    const QString sceneName = scene.sceneName();
    // Full-size faces are shown when they are there; a scene without them (one just
    // imported, say) shows its preview, and the status bar says so.
    const bool hiResAsked = ui->action_Load_Hi_Res_If_Avail->isChecked();

    // The faces are built on a worker thread; the window waits for them with its
    // commands disabled, and shows them here.
    SceneBuildResult built;
    built.result = OperationCancelled;
    const QMetaObject::Connection taken =
        connect(&sceneBuilds, &SceneBuildController::finished, this, [&built](const SceneBuildResult &r) { built = r; });
    if (sceneBuilds.start(id, imagePath,
                          hiResAsked ? SceneBuildController::ShowFullSizeIfBuilt : SceneBuildController::ShowPreview,
                          sceneName))
        jobs.waitUntilIdle();
    disconnect(taken);
    const ResultCode result = built.result;
    const bool hiRes = built.fullSize;
    Face faces[6];
    for (int i = 0; i < built.faces.size() && i < 6; ++i)
        static_cast<QImage &>(faces[i]) = built.faces.at(i);

    // The tour is looked up again rather than trusting the reference taken above.
    const Scene &shown = tour.sceneById(id);
    const bool ok = result == Success && shown.isValid();
    QString shownId = id;
    int northOffset = 0;
    if (ok) {
        ui->display->setScene(shown.nodes(), faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);
        northOffset = shown.northOffsetLon();
        if (hiResAsked && !hiRes)
            statusBar()->showMessage(tr("Showing the preview of \"%1\": its full-size faces are not built yet "
                                        "(Scenes > Batch Build Hi-Res Scenes builds them).")
                                         .arg(sceneName));
        else
            statusBar()->clearMessage();
    } else {
        QMessageBox::critical(nullptr, tr("Error Changing Scene"), resultMessage(result, built.failureDetail),
                              QMessageBox::Ok);
        // The viewer still holds the faces of the scene shown before; it stays.
        const Scene &before = tour.sceneById(previousId);
        if (before.isValid() && previousId != id) {
            shownId = previousId;
            northOffset = before.northOffsetLon();
        } else {
            shownId.clear();
            ui->display->clearScene();
        }
    }

    refreshScenes(shownId);
    ui->display->setNorthOffset(northOffset);
    nodeEditor->setScene(shownId);
    qCDebug(lcUi) << "changeScene complete";
    return ok;
}

void MainWindow::addScene()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "Add_Scene()";
    const QString lastImageDir = settings->value(SettingsKeys::lastImageDir, QString()).toString();
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Import Panorama"), lastImageDir,
        tr("Panorama Images (*.jpg *.jpeg *.tif *.tiff *.png);;JPEG Images (*.jpg *.jpeg);;"
           "TIFF Images (*.tif *.tiff);;PNG Images (*.png);;All Files (*)"),
        nullptr, fileDialogOptions);
    if (!fileName.isEmpty())
        settings->setValue(SettingsKeys::lastImageDir, QFileInfo(fileName).absoluteFilePath());
    if (!fileName.isEmpty() && checkImportImage(this, fileName)) {
        Scene scene;
        scene.setImagePath(fileName);
        const QString baseName = QFileInfo(fileName).baseName();
        const QString clash = clashingSceneName(tour, baseName);
        scene.setSceneName(freeSceneName(tour, baseName));
        scene.setNorthOffsetLon(0);
        auto *adding = SceneListCommand::adding(document, scene.id(), scene, tr("Add Scene"));
        undoStack.push(adding);
        if (!changeScene(scene.id())) {
            // A scene is only added once its image could be read and shown; the
            // failed add leaves no trace, not even a step to redo.
            // An obsolete command is dropped by the stack's undo without being run.
            adding->undo();
            adding->setObsolete(true);
            undoStack.undo();
            refreshScenes(currentSceneId);
            nodeEditor->setScene(currentSceneId);
        } else if (!clash.isEmpty()) {
            statusBar()->showMessage(tr("A scene named \"%1\" exists; the new scene is named \"%2\".")
                                         .arg(clash, tour.sceneById(scene.id()).sceneName()));
        }
    }
    qCDebug(lcUi) << "Add_Scene() complete";
}

void MainWindow::on_addscene_pushButton_clicked()
{
    addScene();
}

void MainWindow::on_action_Add_Scene_triggered()
{
    addScene();
}

void MainWindow::deleteScene()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "Delete_Scene()";
    if (tour.sceneById(currentSceneId).isValid()) {
        // The viewer reads the scene's node list on every repaint: let go of it first.
        ui->display->clearScene();
        undoStack.push(SceneListCommand::deleting(document, currentSceneId, currentSceneId, tr("Delete Scene")));
        refreshScenes(QString());
        nodeEditor->setScene(currentSceneId);
    }
    qCDebug(lcUi) << "Delete_Scene() complete";
}

void MainWindow::on_deletescene_pushButton_clicked()
{
    deleteScene();
}

void MainWindow::on_action_Delete_Scene_triggered()
{
    deleteScene();
}

void MainWindow::on_sceneTitle_lineEdit_editingFinished()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_sceneTitle_lineEdit_editingFinished()";
    const Scene &scene = tour.sceneById(currentSceneId);
    const QString text = ui->sceneTitle_lineEdit->text();
    if (scene.isValid() && scene.sceneName() != text) {
        QString name = text;
        const QString clash = clashingSceneName(tour, name, currentSceneId);
        // The question takes the focus from the field, which finishes its editing a
        // second time; that one must not ask again.
        static bool asking = false;
        if (!clash.isEmpty() && asking)
            return;
        if (!clash.isEmpty()) {
            const QScopedValueRollback<bool> guard(asking, true);
            // Two scenes of one name cannot both be exported, and the user would not
            // know them apart in the lists: offer a free name instead.
            const QString free = freeSceneName(tour, name, currentSceneId);
            const QMessageBox::StandardButton answer = QMessageBox::warning(
                this, tr("Rename Scene"),
                tr("A scene named \"%1\" exists. Name this scene \"%2\" instead?").arg(clash, free),
                QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes);
            if (answer != QMessageBox::Yes) {
                ui->sceneTitle_lineEdit->setText(tour.sceneById(currentSceneId).sceneName());
                qCDebug(lcUi) << "on_sceneTitle_lineEdit_editingFinished complete";
                return;
            }
            name = free;
        }
        const Scene &current = tour.sceneById(currentSceneId);
        if (!current.isValid() || current.sceneName() == name) {
            refreshScenes(currentSceneId);
            return;
        }
        Scene renamed = current;
        renamed.setSceneName(name);
        undoStack.push(new ChangeSceneCommand(document, current, renamed, tr("Rename Scene")));
        refreshScenes(currentSceneId);
    }
    qCDebug(lcUi) << "on_sceneTitle_lineEdit_editingFinished complete";
}

void MainWindow::on_scenes_listWidget_itemClicked(QListWidgetItem *item)
{
    const QString id = item ? item->data(Qt::UserRole).toString() : QString();
    if (workRunning || id == currentSceneId)
        return;
    qCDebug(lcUi) << "scenes_listWidget_itemClicked(" << id << ")";
    changeScene(id);
    ui->display->setView(0, tour.sceneById(currentSceneId).northOffsetLon());
    qCDebug(lcUi) << "scenes_listWidget_itemClicked() complete";
}

void MainWindow::on_setNorth_pushButton_clicked()
{
    if (workRunning)
        return;
    const int lon = ui->display->currentLon();
    qCDebug(lcUi) << "Set_North(" << lon << ", " << ui->display->currentLat() << ")";
    const Scene &scene = tour.sceneById(currentSceneId);
    if (scene.isValid()) {
        Scene turned = scene;
        turned.setNorthOffsetLon(lon);
        undoStack.push(new ChangeSceneCommand(document, scene, turned, tr("Set North")));
    }
    ui->display->setNorthOffset(lon);
}

void MainWindow::on_turnAround_pushButton_clicked()
{
    if (workRunning)
        return;
    qCDebug(lcUi) << "on_turnAround_pushButton_clicked()";
    const int lat = -ui->display->currentLat();
    int lon = ui->display->currentLon() + 180000;
    if (lon >= 360000)
        lon -= 360000;
    ui->display->setView(lat, lon);
    qCDebug(lcUi) << "on_turnAround_pushButton_clicked complete";
}
