#ifndef FLOORPLANPANEL_H
#define FLOORPLANPANEL_H

#include <QDockWidget>
#include <QFileDialog>

class FloorPlanView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QUndoStack;
class TourDocument;

// The Floor Plan panel: the tour's plans, one shown at a time with its pins. The
// author adds a plan from an image file, names it, pins the current scene on it and
// drags pins and the north arrow. Every change is a command on the window's undo
// stack; the panel only follows the document.
class FloorPlanPanel : public QDockWidget
{
    Q_OBJECT
public:
    FloorPlanPanel(TourDocument &document, QUndoStack &history, QWidget *parent = nullptr);

    void setFileDialog(QSettings *settings, const QFileDialog::Options *options);
    // The plan shown ("" for none).
    QString currentPlan() const;
    void showPlan(const QString &planId);
    FloorPlanView *view() const { return m_view; }

public slots:
    void setCurrentScene(const QString &sceneId);
    // Asks for an image and adds it as a plan.
    void addPlan();
    // Adds the image as a plan named after the file; false (after saying why) when
    // it is no image the tour can show.
    bool addPlanFromFile(const QString &path);
    void deletePlan();
    void renameFromField();
    // Pins the current scene in the middle of the plan shown (or moves it there from
    // another plan); it is then dragged into place.
    void placeCurrentScene();
    void removeCurrentPin();

signals:
    // A pin was double-clicked: show its scene.
    void sceneWanted(const QString &sceneId);

private:
    void fillPlans();
    void updateCommands();

    TourDocument &document;
    QUndoStack &history;
    QSettings *settings = nullptr;
    const QFileDialog::Options *dialogOptions = nullptr;
    QString m_currentScene;
    QComboBox *plans = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QLineEdit *name = nullptr;
    QPushButton *placeButton = nullptr;
    QPushButton *removeButton = nullptr;
    FloorPlanView *m_view = nullptr;
};

#endif
