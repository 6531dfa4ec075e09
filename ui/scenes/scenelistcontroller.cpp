#include "ui/scenes/scenelistcontroller.h"

#include "model/tourdocument.h"
#include "processing/faces/facelogo.h"
#include "ui/commandgate.h"
#include "ui/commands/changescenecommand.h"
#include "ui/commands/listentrycommand.h"
#include "ui/importimagecheck.h"
#include "ui/logging.h"
#include "ui/scenenames.h"
#include "ui/scenes/naturalsortmodel.h"
#include "ui/scenes/scenelistmodel.h"
#include "ui/settingskeys.h"
#include "ui/work/scenebuildcontroller.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStatusBar>
#include <QUndoStack>

namespace {

// Texts the window has always shown under its own name.
QString trWindow(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

SceneListController::SceneListController(TourDocument &document, QUndoStack &history, const SceneWidgets &widgets,
                                         QObject *parent)
    : QObject(parent)
    , document(document)
    , history(history)
    , widgets(widgets)
{
    // Heard before the models hear of it: the viewer reads the shown scene's nodes on
    // every repaint and lets go of them first, and the row stops being current before
    // it goes, so the list does not hand the current row to a neighbour, which would
    // then be shown.
    connect(&document, &TourDocument::sceneAboutToBeRemoved, this, [this](int, const QString &sceneId) {
        if (sceneId != current)
            return;
        this->widgets.display->clearScene();
        setCurrentScene(QString());
    });
    model = new SceneListModel(document, this);
    sorted = new NaturalSortModel(this);
    sorted->setSourceModel(model);

    widgets.list->setModel(sorted);
    widgets.destinations->setModel(model);
    keepDestinationsQuiet();

    // A new tour has no current scene; what was shown belongs to the tour that went.
    connect(&document, &TourDocument::tourReset, this, [this] {
        this->widgets.display->clearScene();
        current.clear();
        setCurrentScene(QString());
        emit currentSceneChanged(QString());
    });
    connect(&document, &TourDocument::sceneChanged, this, [this](const QString &sceneId) {
        if (sceneId != current)
            return;
        const QString name = this->document.scene(sceneId).sceneName();
        if (this->widgets.title->text() != name)
            this->widgets.title->setText(name);
        // A rename may have sorted it elsewhere: it stays in sight.
        this->widgets.list->scrollTo(this->widgets.list->currentIndex());
    });
    connect(&document, &TourDocument::sceneInserted, this, &SceneListController::updateCommands);
    connect(&document, &TourDocument::sceneRemoved, this, &SceneListController::updateCommands);

    CommandGate::connect(widgets.list, &QAbstractItemView::clicked, this,
                         [this](const QModelIndex &index) { pickScene(idAt(index)); });
    followListRow();
    connect(widgets.list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SceneListController::updateCommands);
    setCurrentScene(QString());
}

void SceneListController::setFileDialog(QWidget *parent, QSettings *settings, const QFileDialog::Options *options)
{
    dialogParent = parent;
    this->settings = settings;
    dialogOptions = options;
}

QAbstractItemModel *SceneListController::sceneModel() const
{
    return model;
}

QAbstractItemModel *SceneListController::sortedModel() const
{
    return sorted;
}

QString SceneListController::idAt(const QModelIndex &index) const
{
    return index.data(SceneListModel::SceneIdRole).toString();
}

// Moving the current row with the keyboard shows the scene it lands on, as a click
// does. Looked at once the event that moved the row is over: a click has shown its
// scene by then, and a move made here (which makes the shown scene current, or
// clears the row) agrees with the viewer. Only a row that still differs is followed.
void SceneListController::followListRow()
{
    connect(widgets.list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The view also makes a row current without selecting it when it
                // gains the focus with none current; that is no choice of the user's.
                // Nor is a row made current by code while the list is disabled.
                const QModelIndex index = widgets.list->currentIndex();
                if (!CommandGate::isOpen(widgets.list) || !widgets.list->selectionModel()->isSelected(index))
                    return;
                const QString id = idAt(index);
                if (!id.isEmpty() && id != current)
                    pickScene(id);
            },
            Qt::QueuedConnection);
    });
}

// The box's index names a node's destination; its handler takes every change of the
// index for a choice. Rows coming and going move the index without anyone choosing.
void SceneListController::keepDestinationsQuiet()
{
    QComboBox *box = widgets.destinations;
    const auto quiet = [box] { box->blockSignals(true); };
    const auto loud = [box] { box->blockSignals(false); };
    // Connected after the box's own connections, so the "after" half runs once the
    // box has moved its index.
    // A box showing nothing would show the first scene that comes in; it goes on
    // showing nothing until a node names a destination.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, box, [this, box] {
        destinationsShowedNothing = box->currentIndex() < 0;
        box->blockSignals(true);
    });
    connect(model, &QAbstractItemModel::rowsInserted, box, [this, box] {
        if (destinationsShowedNothing)
            box->setCurrentIndex(-1);
        box->blockSignals(false);
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, box, quiet);
    connect(model, &QAbstractItemModel::rowsRemoved, box, loud);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, box, quiet);
    connect(model, &QAbstractItemModel::rowsMoved, box, loud);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, box, quiet);
    connect(model, &QAbstractItemModel::modelReset, box, [box] {
        box->setCurrentIndex(-1);
        box->blockSignals(false);
    });
}

void SceneListController::setCurrentScene(const QString &sceneId)
{
    const Scene &scene = document.scene(sceneId);
    const QString id = scene.isValid() ? sceneId : QString();
    const bool changed = id != current;
    current = id;

    QItemSelectionModel *selection = widgets.list->selectionModel();
    if (scene.isValid()) {
        const QModelIndex row = sorted->mapFromSource(model->indexOf(id));
        if (row != widgets.list->currentIndex() || !selection->isSelected(row))
            selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        widgets.list->scrollTo(row);
        widgets.title->setText(scene.sceneName());
    } else {
        selection->clearSelection();
        selection->clearCurrentIndex();
        widgets.title->clear();
    }
    updateCommands();
    if (changed)
        emit currentSceneChanged(current);
}

void SceneListController::updateCommands()
{
    const bool selected = widgets.list->selectionModel()->hasSelection();
    widgets.details->setEnabled(!current.isEmpty());
    widgets.deleteAction->setEnabled(selected);
    widgets.deleteButton->setEnabled(selected);
}

void SceneListController::setSceneBuilds(SceneBuildController *sceneBuilds)
{
    builds = sceneBuilds;
    connect(builds, &SceneBuildController::finished, this, &SceneListController::finishShowing);
}

bool SceneListController::showScene(const QString &sceneId, Shown then)
{
    const Scene &scene = document.scene(sceneId);
    if (!scene.isValid())
        return false;
    Showing asked;
    asked.scene = scene;
    asked.then = std::move(then);
    return startShowing(std::move(asked));
}

// Full-size faces are shown when they are there; a scene without them (one just
// imported, say) shows its preview, and the status bar says so.
bool SceneListController::startShowing(Showing asked)
{
    // One build at a time: the commands that could start another are disabled while
    // one runs, and the runner refuses a second job.
    if (!builds || showing)
        return false;
    qCDebug(lcUi) << "startShowing(" << asked.scene.id() << ")";
    asked.fullSizeAsked = widgets.fullSizeFaces && widgets.fullSizeFaces->isChecked();
    const Scene scene = asked.scene;
    const Tour &tour = document.tour();
    const FaceLogo logo = FaceLogo::fromFile(tour.logoPath(), tour.logoSize(), scene.northOffsetLon());
    asked.logo = logo.stamp();
    showing = std::move(asked);
    if (!builds->start(scene.id(), scene.imagePath(),
                       showing->fullSizeAsked ? SceneBuildController::ShowFullSizeIfBuilt
                                              : SceneBuildController::ShowPreview,
                       scene.sceneName(), logo)) {
        showing.reset();
        return false;
    }
    return true;
}

// The build's finished handler, on the GUI thread with the window free again. A new
// scene goes into the tour (one step of the history) only now that its faces could
// be shown: a failed or cancelled add leaves no trace.
void SceneListController::finishShowing(const SceneBuildResult &built)
{
    if (!showing || built.sceneId != showing->scene.id())
        return;
    const Showing asked = std::move(*showing);
    showing.reset();
    const QString sceneId = asked.scene.id();
    bool shown = built.result == Success;
    if (shown && asked.adding)
        history.push(SceneListCommand::adding(document, sceneId, asked.scene, tr("Add Scene")));
    // Looked up again: a scene shown again is taken as the tour has it now.
    const Scene &scene = document.scene(sceneId);
    shown = shown && scene.isValid() && built.faces.size() == 6;
    if (shown) {
        m_shownLogo = asked.logo;
        // The floor compass would cover the logo painted there.
        widgets.display->setCompassShown(asked.logo.isEmpty());
        widgets.display->setSceneTextures(scene.nodes(), built.faces);
        if (asked.fullSizeAsked && !built.fullSize)
            widgets.statusBar->showMessage(
                trWindow("Showing the preview of \"%1\": its full-size faces are not built yet "
                         "(Scenes > Batch Build Hi-Res Scenes builds them).")
                    .arg(scene.sceneName()));
        else
            widgets.statusBar->clearMessage();
    } else if (built.result != Success) {
        QMessageBox::critical(nullptr, trWindow("Error Changing Scene"),
                              resultMessage(built.result, built.failureDetail), QMessageBox::Ok);
    }

    // What was shown before stays shown when the new faces could not be.
    const QString previous = current;
    QString shownId = sceneId;
    if (!shown) {
        if (document.scene(previous).isValid() && previous != sceneId) {
            shownId = previous;
        } else {
            shownId.clear();
            widgets.display->clearScene();
        }
    }
    setCurrentScene(shownId);
    widgets.display->setNorthOffset(document.scene(shownId).northOffsetLon());
    emit sceneShown(current);
    if (shown && asked.adding && !asked.clash.isEmpty())
        widgets.statusBar->showMessage(tr("A scene named \"%1\" exists; the new scene is named \"%2\".")
                                           .arg(asked.clash, scene.sceneName()));
    if (asked.then)
        asked.then(shown);
}

void SceneListController::showPlace(const QString &sceneId, Shown then)
{
    if (!sceneId.isEmpty() && sceneId != current && document.scene(sceneId).isValid()) {
        const bool started = showScene(sceneId, [this, then](bool shown) {
            widgets.display->setView(0, document.scene(current).northOffsetLon());
            if (then)
                then(shown);
        });
        if (started)
            return;
    }
    setCurrentScene(current);
    const Scene &shown = document.scene(current);
    if (shown.isValid())
        widgets.display->setNorthOffset(shown.northOffsetLon());
    if (then)
        then(shown.isValid());
}

void SceneListController::pickScene(const QString &sceneId)
{
    if (sceneId.isEmpty() || sceneId == current)
        return;
    qCDebug(lcUi) << "pickScene(" << sceneId << ")";
    showScene(sceneId, [this](bool) { widgets.display->setView(0, document.scene(current).northOffsetLon()); });
}

void SceneListController::addScene()
{
    qCDebug(lcUi) << "addScene()";
    const QString lastImageDir = settings ? settings->value(SettingsKeys::lastImageDir, QString()).toString() : QString();
    const QString fileName = QFileDialog::getOpenFileName(
        dialogParent, tr("Import Panorama"), lastImageDir,
        tr("Panorama Images (*.jpg *.jpeg *.tif *.tiff *.png);;JPEG Images (*.jpg *.jpeg);;"
           "TIFF Images (*.tif *.tiff);;PNG Images (*.png);;All Files (*)"),
        nullptr, dialogOptions ? *dialogOptions : QFileDialog::Options());
    if (fileName.isEmpty())
        return;
    if (settings)
        settings->setValue(SettingsKeys::lastImageDir, QFileInfo(fileName).absoluteFilePath());
    if (!checkImportImage(dialogParent, fileName))
        return;
    const Tour &tour = document.tour();
    Showing adding;
    adding.adding = true;
    adding.scene.setImagePath(fileName);
    const QString baseName = QFileInfo(fileName).baseName();
    adding.clash = clashingSceneName(tour, baseName);
    adding.scene.setSceneName(freeSceneName(tour, baseName));
    adding.scene.setNorthOffsetLon(0);
    // The scene goes into the tour once its faces are built and shown (finishShowing).
    startShowing(std::move(adding));
}

void SceneListController::deleteScene()
{
    qCDebug(lcUi) << "deleteScene(" << current << ")";
    if (auto *deleting = SceneListCommand::deleting(document, current, current, tr("Delete Scene")))
        history.push(deleting);
}

void SceneListController::renameFromTitle()
{
    if (askingRename)
        return;
    const Scene &scene = document.scene(current);
    QString name = widgets.title->text();
    if (!scene.isValid() || scene.sceneName() == name)
        return;
    qCDebug(lcUi) << "renameFromTitle(" << name << ")";
    const QString clash = clashingSceneName(document.tour(), name, current);
    if (!clash.isEmpty()) {
        const QScopedValueRollback<bool> guard(askingRename, true);
        // Two scenes of one name cannot both be exported, and the user would not
        // know them apart in the lists: offer a free name instead.
        const QString free = freeSceneName(document.tour(), name, current);
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            dialogParent, tr("Rename Scene"),
            tr("A scene named \"%1\" exists. Name this scene \"%2\" instead?").arg(clash, free),
            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            widgets.title->setText(document.scene(current).sceneName());
            return;
        }
        name = free;
    }
    // The question pumped events; the scene may be gone or named so already.
    const Scene &now = document.scene(current);
    if (!now.isValid() || now.sceneName() == name) {
        widgets.title->setText(now.sceneName());
        return;
    }
    Scene renamed = now;
    renamed.setSceneName(name);
    history.push(new ChangeSceneCommand(document, now, renamed, tr("Rename Scene")));
    // Set anew, the field has no typing of its own left to undo: Ctrl+Z now takes the
    // rename back, also while the field keeps the focus.
    widgets.title->setText(document.scene(current).sceneName());
}

void SceneListController::setNorth()
{
    const int lon = widgets.display->currentLon();
    qCDebug(lcUi) << "setNorth(" << lon << ")";
    const Scene &scene = document.scene(current);
    if (scene.isValid()) {
        Scene turned = scene;
        turned.setNorthOffsetLon(lon);
        history.push(new ChangeSceneCommand(document, scene, turned, tr("Set North")));
    }
    widgets.display->setNorthOffset(lon);
}

void SceneListController::turnAround()
{
    const int lat = -widgets.display->currentLat();
    int lon = widgets.display->currentLon() + 180000;
    if (lon >= 360000)
        lon -= 360000;
    widgets.display->setView(lat, lon);
}
