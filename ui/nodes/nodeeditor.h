#ifndef NODEEDITOR_H
#define NODEEDITOR_H

#include <QObject>
#include <QString>

class Node;
class NodeListModel;
class NodeListSortModel;
class NodeIconEditor;
class QModelIndex;
class QUndoStack;
class TourDocument;

namespace Ui {
class MainWindow;
}

// The node side of the window: the node list, the node details and the markers in the
// viewer, for the nodes of the scene on display. Every edit is a step of the undo
// history made through the document; the list, the fields and the viewer follow the
// document's announcements, so an undo shows at once wherever the node is shown.
//
// The editor works the form's node widgets (node_listWidget, the node detail fields,
// the node buttons and actions) and the viewer; the window wires its buttons, actions
// and the viewer's signals to the slots below and tells it which scene is on display.
class NodeEditor : public QObject
{
    Q_OBJECT
public:
    // The window connects the commands below through CommandGate: while long work runs
    // their widgets and actions are disabled, and nothing reaches them.
    NodeEditor(TourDocument &document, QUndoStack &history, Ui::MainWindow &form, QObject *parent = nullptr);

    QString sceneId() const { return m_sceneId; }
    // The node being edited, or empty.
    QString currentNodeId() const { return m_nodeId; }
    const Node &currentNode() const;
    NodeListModel *listModel() const { return m_model; }
    NodeIconEditor *iconEditor() const { return m_icons; }

public slots:
    // The scene on display changed (or was shown again): its nodes are listed and
    // marked in the viewer, and no node is current.
    void setScene(const QString &sceneId);
    // Makes the node of the scene on display current; an id it does not have leaves
    // no node current.
    void setCurrentNode(const QString &nodeId);

    void addNode();
    void deleteNode();
    // Moves the current node to where the view is centred.
    void moveNodeToView();
    // Follows the current node's link to its destination scene.
    void goToDestination();
    // A node chosen in the list: it becomes current and the view turns to face it.
    void showNode(const QString &nodeId);
    // A marker pressed in the viewer: its node becomes current, the view stays.
    void pickNode(const QString &nodeId);
    // A marker dragged and let go: its node moves there in one step.
    void dragNode(const QString &nodeId, int lat, int lon);

signals:
    // Asks the window to show the scene and then the view at (lat, lon).
    void goToScene(const QString &sceneId, int lat, int lon);
    // A note for the status bar.
    void message(const QString &text);
    // The fields have been brought up to the current node (or to none).
    void currentNodeShown();

private:
    void followList();
    void followFields();
    void followDocument();
    void showFields();
    void showEnabled();
    bool changeCurrentNode(const Node &after, const QString &text, int mergeId = -1);
    QString nodeIdAt(const QModelIndex &viewIndex) const;

    void editTitle();
    void editUrl();
    void editDescription();
    void editArrivalLat();
    void editArrivalLon();
    void chooseType(int index);
    void chooseDestination(int index);

    TourDocument &m_document;
    QUndoStack &m_history;
    Ui::MainWindow &m_form;
    NodeListModel *m_model = nullptr;
    NodeListSortModel *m_sorted = nullptr;
    NodeIconEditor *m_icons = nullptr;
    QString m_sceneId;
    QString m_nodeId;
};

#endif
