#ifndef SCENELISTCONTROLLER_H
#define SCENELISTCONTROLLER_H

#include <QFileDialog>
#include <QObject>
#include <QString>

#include <functional>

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
class SceneListModel;
class SceneViewWidget;
class TourDocument;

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
};

// The scene side of the window: which scene is current, and the commands on scenes
// (import, delete, rename, north, turn around, pick from the list). The list is a
// view on the document's scenes, sorted by name; the current scene is the list's
// current and only selected row, so the highlighted scene is the one Delete removes.
class SceneListController : public QObject
{
    Q_OBJECT
public:
    // Shows the scene's faces in the viewer. False when they could not be shown (the
    // function has told the user why); the viewer then still shows what it showed.
    using ShowFaces = std::function<bool(const QString &sceneId)>;

    SceneListController(TourDocument &document, QUndoStack &history, const SceneWidgets &widgets,
                        const bool &workRunning, QObject *parent = nullptr);

    void setShowFaces(ShowFaces show) { showFaces = std::move(show); }
    void setFileDialog(QWidget *parent, QSettings *settings, const QFileDialog::Options *options);

    QString currentSceneId() const { return current; }
    // Scenes in the tour's order (the destination box's list) and sorted by name (the list's).
    QAbstractItemModel *sceneModel() const;
    QAbstractItemModel *sortedModel() const;

    // Makes the scene current in the list and the title, without touching the viewer;
    // an id that names no scene leaves none current.
    void setCurrentScene(const QString &sceneId);
    // Shows the scene and makes it current. False when its faces could not be shown:
    // the scene shown before, if any, then stays on screen and current, so the list,
    // the title and the viewer always name the same scene.
    bool showScene(const QString &sceneId);
    // Brings the place of an undone or redone step into sight: its scene, shown when
    // it is not the current one.
    void showPlace(const QString &sceneId);

    // The user's commands.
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
    QString idAt(const QModelIndex &index) const;
    void followListRow();
    void keepDestinationsQuiet();
    void updateCommands();

    TourDocument &document;
    QUndoStack &history;
    SceneWidgets widgets;
    const bool &workRunning;
    ShowFaces showFaces;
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
