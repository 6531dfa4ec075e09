#ifndef SCENELISTCONTROLLER_H
#define SCENELISTCONTROLLER_H

#include "model/scene.h"

#include <QFileDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class NaturalSortModel;
class QAbstractItemModel;
class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QSettings;
class QStatusBar;
class QUndoStack;
class SceneBuildController;
class SceneListModel;
class SceneViewWidget;
class TourDocument;
struct SceneBuildResult;

// The widgets of the window's scene side that the controller drives.
struct SceneWidgets
{
    QListView *list = nullptr;
    QLineEdit *title = nullptr;
    QGroupBox *details = nullptr;
    QAction *deleteAction = nullptr;
    QPushButton *deleteButton = nullptr;
    // Lists every scene in the tour's order, for a node's destination.
    QComboBox *destinations = nullptr;
    SceneViewWidget *display = nullptr;
    QStatusBar *statusBar = nullptr;
    // Checked: a scene shows its full-size faces when they are built.
    QAction *fullSizeFaces = nullptr;
};

// The scene side of the window: which scene is current, and the commands on scenes
// (import, delete, rename, north, turn around, pick from the list). The list is a
// view on the document's scenes, sorted by name; the current scene is the list's
// current and only selected row, so the highlighted scene is the one Delete removes.
// It owns which scene is current: others ask currentSceneId() or follow
// currentSceneChanged().
//
// Showing a scene builds its faces on a worker thread (SceneBuildController) while
// the window goes on; the scene becomes current, or is added, only in the build's
// finished handler, once its faces could be shown.
class SceneListController : public QObject
{
    Q_OBJECT
public:
    // Runs once a scene's faces were handed to the viewer (true) or could not be (false,
    // the user was told why); in both cases the list, the title and the viewer agree.
    using Shown = std::function<void(bool shown)>;

    SceneListController(TourDocument &document, QUndoStack &history, const SceneWidgets &widgets,
                        QObject *parent = nullptr);

    // The builds that make and load the faces of a scene to be shown.
    void setSceneBuilds(SceneBuildController *builds);
    void setFileDialog(QWidget *parent, QSettings *settings, const QFileDialog::Options *options);

    // The logo painted on the faces on display (FaceLogo::stamp; empty without one).
    QByteArray shownLogo() const { return m_shownLogo; }
    QString currentSceneId() const { return current; }
    // Scenes in the tour's order (the destination box's list) and sorted by name (the list's).
    QAbstractItemModel *sceneModel() const;
    QAbstractItemModel *sortedModel() const;

    // Makes the scene current in the list and the title, without touching the viewer;
    // an id that names no scene leaves none current.
    void setCurrentScene(const QString &sceneId);
    // Starts showing the scene; once its faces are shown it is current. When they could
    // not be shown the scene shown before, if any, stays on screen and current, so
    // the list, the title and the viewer always name the same scene. False (and
    // `then` never runs) when nothing was started: no such scene, or work runs.
    bool showScene(const QString &sceneId, Shown then = Shown());
    // Brings the place of an undone or redone step into sight: its scene, shown when
    // it is not the current one. `then` runs once that is done, at once when no
    // scene had to be shown.
    void showPlace(const QString &sceneId, Shown then = Shown());

    // The user's commands. The window connects them through CommandGate: while long
    // work runs their widgets and actions are disabled, and nothing reaches them.
    void pickScene(const QString &sceneId);
    void addScene();
    void deleteScene();
    void renameFromTitle();
    void setNorth();
    void turnAround();

signals:
    void currentSceneChanged(const QString &sceneId);
    // After every showScene, shown or not, with the scene now current (it may be the
    // one current before): what was picked in the scene before is picked no longer.
    void sceneShown(const QString &sceneId);

private:
    // A scene whose faces are being built to be shown; `adding` when it is not in
    // the tour yet and goes in once its faces could be shown.
    struct Showing
    {
        Scene scene;
        bool adding = false;
        bool fullSizeAsked = false;
        // Named when the new scene's name had to differ from the picture's.
        QString clash;
        // The logo the faces are built with (FaceLogo::stamp).
        QByteArray logo;
        Shown then;
    };
    bool startShowing(Showing showing);
    QByteArray m_shownLogo;
    void finishShowing(const SceneBuildResult &built);
    QString idAt(const QModelIndex &index) const;
    void followListRow();
    void keepDestinationsQuiet();
    void updateCommands();

    TourDocument &document;
    QUndoStack &history;
    SceneWidgets widgets;
    SceneBuildController *builds = nullptr;
    std::optional<Showing> showing;
    QWidget *dialogParent = nullptr;
    QSettings *settings = nullptr;
    const QFileDialog::Options *dialogOptions = nullptr;
    SceneListModel *model = nullptr;
    NaturalSortModel *sorted = nullptr;
    QString current;
    // The rename question takes the focus from the title field, which finishes its
    // editing a second time; that one must not ask again.
    bool askingRename = false;
    bool destinationsShowedNothing = true;
};

#endif
