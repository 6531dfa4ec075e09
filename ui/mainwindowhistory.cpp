// The undo history of the tour: Edit > Undo and Redo, the step they name, the scene
// and node a step is shown in, and the tour's modified state, which is simply
// "the history is not at the point last saved".
#include "ui/mainwindow.h"

#include "ui/commands/tourcommand.h"
#include "ui/nodes/nodeeditor.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include "ui/logging.h"

void MainWindow::connectHistory()
{
    connect(&undoStack, &QUndoStack::canUndoChanged, ui->action_Undo, &QAction::setEnabled);
    connect(&undoStack, &QUndoStack::canRedoChanged, ui->action_Redo, &QAction::setEnabled);
    connect(&undoStack, &QUndoStack::undoTextChanged, this, [this](const QString &step) {
        ui->action_Undo->setText(step.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(step));
    });
    connect(&undoStack, &QUndoStack::redoTextChanged, this, [this](const QString &step) {
        ui->action_Redo->setText(step.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(step));
    });
    connect(&undoStack, &QUndoStack::indexChanged, this, [this] {
        // Back at the saved point the tour holds what its file holds: nothing to save,
        // no question on closing.
        document.setModified(!undoStack.isClean());
        updateWindowTitle();
    });
}

void MainWindow::on_action_Undo_triggered()
{
    stepHistory(true);
}

void MainWindow::on_action_Redo_triggered()
{
    stepHistory(false);
}

void MainWindow::stepHistory(bool back)
{
    if (workRunning || (back ? !undoStack.canUndo() : !undoStack.canRedo()))
        return;
    qCDebug(lcUi) << (back ? "undo(" : "redo(") << (back ? undoStack.undoText() : undoStack.redoText()) << ")";
    const int index = undoStack.index();
    const QUndoCommand *step = undoStack.command(back ? index - 1 : index);
    // A step made of several (a Start node with the first view it sets) is shown
    // where its first part happened.
    if (step && step->childCount() > 0)
        step = step->child(0);
    const auto *command = dynamic_cast<const TourCommand *>(step);
    if (back)
        undoStack.undo();
    else
        undoStack.redo();
    showChangedPlace(command);
}

// Shows the scene a step happened in, with its node current when it still exists.
void MainWindow::showChangedPlace(const TourCommand *command)
{
    // The viewer reads the shown scene's nodes on every repaint; if the step took that
    // scene out, it lets go of it before anything is painted again.
    if (!tour.sceneById(currentSceneId).isValid()) {
        ui->display->clearScene();
        refreshScenes(QString());
    }
    const QString sceneId = command ? command->sceneId() : QString();
    const QString nodeId = command ? command->nodeId() : QString();
    if (!sceneId.isEmpty() && sceneId != currentSceneId && tour.sceneById(sceneId).isValid()) {
        changeScene(sceneId);
        ui->display->setView(0, tour.sceneById(currentSceneId).northOffsetLon());
    } else {
        refreshScenes(currentSceneId);
        const Scene &shown = tour.sceneById(currentSceneId);
        if (shown.isValid())
            ui->display->setNorthOffset(shown.northOffsetLon());
    }
    const bool nodeThere = tour.sceneById(currentSceneId).nodeById(nodeId).isValid();
    const QString shownNodeId = nodeThere ? nodeId : nodeEditor->currentNodeId();
    nodeEditor->setScene(currentSceneId);
    nodeEditor->setCurrentNode(shownNodeId);
}
