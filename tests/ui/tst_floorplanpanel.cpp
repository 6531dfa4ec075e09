// The Floor Plan panel in the real window, used as an author would: a plan added
// through the file dialog, the current scene pinned, the pin and the north arrow
// dragged with the mouse, every step undone and redone, and the whole kept through
// a save and an open in a fresh window.

#include "ui/floorplans/floorplanview.h"
#include "ui/scenes/scenelistmodel.h"
#include "windowundertest.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QFileInfo>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

namespace {

// A plain floor outline with one inner wall, wider than high like most plans.
QString makePlanImage(const QString &folder)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 8));
    p.drawRect(20, 20, 360, 260);
    p.drawLine(220, 20, 220, 180);
    p.end();
    const QString path = folder + QStringLiteral("/ground floor.png");
    return image.save(path) ? path : QString();
}

// A move with the left button held. QTest moves the real pointer for widgets, which
// carries no button state under a virtual screen, so the event is sent as the window
// system would send it during a drag.
void dragTo(QWidget *widget, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A drag from another widget reaching `widget` at `at`, then dropped there (or left
// without a drop): the events the window system sends while QDrag runs. Whether the
// widget took the drop.
bool dropOn(QWidget *widget, const QMimeData *data, const QPoint &at, bool release = true)
{
    const Qt::DropActions actions = Qt::CopyAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    if (!release || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(widget, &leave);
        return false;
    }
    QDropEvent drop(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return drop.isAccepted();
}

bool near(const QPointF &a, const QPointF &b, double tolerance)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

class FloorPlanPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void planPinAndNorthAreUndoableAndSaved();
    void scenesDraggedFromTheListArePinned();

private:
    template <typename T> T *widget(WindowUnderTest &in, const char *name)
    {
        return in.main().findChild<T *>(QLatin1String(name));
    }
    void trigger(WindowUnderTest &in, const char *action)
    {
        widget<QAction>(in, action)->trigger();
        MainWindowTest::waitForWork(in.main());
    }
    QUndoStack &history(WindowUnderTest &in) { return MainWindowTest::undoStack(in.main()); }

    WindowUnderTest *w = nullptr;
    WindowUnderTest *reopened = nullptr;
};

void FloorPlanPanelTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void FloorPlanPanelTest::cleanup()
{
    for (WindowUnderTest **window : {&w, &reopened}) {
        if (*window)
            (*window)->dialogs().questionAnswers << QMessageBox::Discard;
        delete *window;
        *window = nullptr;
    }
}

void FloorPlanPanelTest::planPinAndNorthAreUndoableAndSaved()
{
    // The project, its panoramas and its plan outlive the first window.
    QTemporaryDir files;
    QVERIFY(files.isValid());
    w = new WindowUnderTest;
    QVERIFY(w->ready());
    w->importImage(makePanorama(files.path(), QStringLiteral("hall.png")));
    w->importImage(makePanorama(files.path(), QStringLiteral("kitchen.png")));
    QCOMPARE(w->tour().sceneCount(), 2);
    const QString hall = w->tour().scene(0).id();
    const QString kitchen = w->tour().scene(1).id();
    w->clickScene(hall);
    QCOMPARE(w->currentSceneId(), hall);

    auto *panel = widget<QDockWidget>(*w, "floorPlan_dockWidget");
    auto *view = widget<FloorPlanView>(*w, "floorPlan_view");
    auto *plans = widget<QComboBox>(*w, "floorPlan_comboBox");
    auto *place = widget<QPushButton>(*w, "placeScene_pushButton");
    QVERIFY(panel && view && plans && place);
    QVERIFY(view->isVisible());
    QVERIFY(!place->isEnabled());

    // Add: the file dialog is answered with the plan image.
    const QString planImage = makePlanImage(files.path());
    QVERIFY(!planImage.isEmpty());
    w->dialogs().fileAnswers << planImage;
    widget<QPushButton>(*w, "addPlan_pushButton")->click();
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
    QVERIFY(w->dialogs().fileDialogTitles.contains(QStringLiteral("Add Floor Plan")));
    QCOMPARE(w->tour().plans().size(), 1);
    const QString planId = w->tour().plans().first().id();
    QVERIFY(!planId.isEmpty());
    QCOMPARE(w->tour().plans().first().name(), QStringLiteral("ground floor"));
    QCOMPARE(QFileInfo(w->tour().plans().first().imagePath()).canonicalFilePath(),
             QFileInfo(planImage).canonicalFilePath());
    QCOMPARE(plans->currentText(), QStringLiteral("ground floor"));
    QCOMPARE(view->planId(), planId);
    QVERIFY(place->isEnabled());
    QCOMPARE(history(*w).undoText(), QStringLiteral("Add Floor Plan"));
    history(*w).undo();
    QVERIFY(w->tour().plans().isEmpty());
    QCOMPARE(plans->count(), 0);
    QVERIFY(view->planId().isEmpty());
    history(*w).redo();
    QCOMPARE(w->tour().plans().size(), 1);
    QCOMPARE(w->tour().plans().first().id(), planId);
    QCOMPARE(view->planId(), planId);

    // Place Current Scene pins the hall in the middle of the plan.
    place->click();
    QCOMPARE(w->document().pinOf(hall), (ScenePin{planId, QPointF(0.5, 0.5)}));
    QVERIFY(!w->document().pinOf(kitchen).isPlaced());
    QVERIFY(!place->isEnabled());
    QCOMPARE(history(*w).undoText(), QStringLiteral("Place Pin"));
    history(*w).undo();
    QVERIFY(!w->document().pinOf(hall).isPlaced());
    QVERIFY(place->isEnabled());
    history(*w).redo();
    QCOMPARE(w->document().pinOf(hall), (ScenePin{planId, QPointF(0.5, 0.5)}));

    // The pin is dragged to the lower left quarter: one step, made on release.
    const QPoint from = view->pointOf(QPointF(0.5, 0.5)).toPoint();
    const QPoint to = view->pointOf(QPointF(0.25, 0.75)).toPoint();
    const int stepsBefore = history(*w).count();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step)
        dragTo(view, from + (to - from) * step / 4);
    // Nothing changes in the document while the pin is only being dragged.
    QCOMPARE(w->document().pinOf(hall).position, QPointF(0.5, 0.5));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(history(*w).count(), stepsBefore + 1);
    QCOMPARE(history(*w).undoText(), QStringLiteral("Move Pin"));
    const ScenePin moved = w->document().pinOf(hall);
    QCOMPARE(moved.planId, planId);
    const double pixel = 1.0 / view->imageRect().width();
    QVERIFY2(near(moved.position, QPointF(0.25, 0.75), 2 * pixel),
             qPrintable(QString("pin at %1, %2").arg(moved.position.x()).arg(moved.position.y())));
    history(*w).undo();
    QCOMPARE(w->document().pinOf(hall), (ScenePin{planId, QPointF(0.5, 0.5)}));
    history(*w).redo();
    QCOMPARE(w->document().pinOf(hall), moved);
    // A click anywhere on the pin, or on the arrow's tip, leaves it where it is.
    const int stepsAfterDrag = history(*w).count();
    const QPoint offCentre(4, 3);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->pointOf(moved.position).toPoint() + offCentre);
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->northHandle().toPoint() + offCentre);
    QCOMPARE(history(*w).count(), stepsAfterDrag);
    QCOMPARE(w->document().pinOf(hall), moved);
    QCOMPARE(w->tour().plans().first().north(), 0);

    // The north arrow's tip, pointing up, is dragged round to the right: east.
    QCOMPARE(w->tour().plans().first().north(), 0);
    const QPointF tip = view->northHandle();
    const QPointF centre = tip + QPointF(0, 26);
    const QPoint east = (centre + QPointF(26, 0)).toPoint();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, tip.toPoint());
    dragTo(view, ((tip + QPointF(east)) / 2).toPoint());
    dragTo(view, east);
    QCOMPARE(w->tour().plans().first().north(), 0);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, east);
    QCOMPARE(history(*w).undoText(), QStringLiteral("Set Plan North"));
    const int north = w->tour().plans().first().north();
    QVERIFY2(std::abs(north - 90000) <= 3000, qPrintable(QString::number(north)));
    // Turning north moves no pin.
    QCOMPARE(w->document().pinOf(hall), moved);
    history(*w).undo();
    QCOMPARE(w->tour().plans().first().north(), 0);
    QCOMPARE(w->document().pinOf(hall), moved);
    history(*w).redo();
    QCOMPARE(w->tour().plans().first().north(), north);

    // Saved, and opened again in a new window.
    const QString projectFile = files.path() + QStringLiteral("/house.vtp");
    w->dialogs().fileAnswers << projectFile;
    trigger(*w, "action_Save_Project_As");
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
    QVERIFY(QFile::exists(projectFile));
    QVERIFY(!w->tour().isModified());
    delete w;
    w = nullptr;

    reopened = new WindowUnderTest;
    QVERIFY(reopened->ready());
    reopened->dialogs().fileAnswers << projectFile;
    trigger(*reopened, "action_Open_Project");
    QVERIFY2(reopened->dialogs().messages.isEmpty(), qPrintable(reopened->dialogs().messages.join('\n')));
    QCOMPARE(reopened->tour().sceneCount(), 2);
    QCOMPARE(reopened->tour().plans().size(), 1);
    const FloorPlan &plan = reopened->tour().plans().first();
    QCOMPARE(plan.name(), QStringLiteral("ground floor"));
    QCOMPARE(QFileInfo(plan.imagePath()).canonicalFilePath(), QFileInfo(planImage).canonicalFilePath());
    QCOMPARE(plan.north(), north);
    QCOMPARE(plan.pins().size(), 1);
    const ScenePin kept = reopened->document().pinOf(hall);
    QCOMPARE(kept.planId, plan.id());
    // Stored as millionths of the plan's size.
    QVERIFY(near(kept.position, moved.position, 1e-6));
    QVERIFY(!reopened->document().pinOf(kitchen).isPlaced());

    // The panel shows the plan, and the pin is where it was put: a double-click on
    // it, while the kitchen is shown, brings the hall back.
    auto *shownView = widget<FloorPlanView>(*reopened, "floorPlan_view");
    QCOMPARE(widget<QComboBox>(*reopened, "floorPlan_comboBox")->currentText(), QStringLiteral("ground floor"));
    reopened->clickScene(kitchen);
    QCOMPARE(reopened->currentSceneId(), kitchen);
    QCOMPARE(shownView->planId(), plan.id());
    QTest::mouseDClick(shownView, Qt::LeftButton, Qt::NoModifier,
                       shownView->pointOf(kept.position).toPoint() + QPoint(-3, 4));
    MainWindowTest::waitForWork(reopened->main());
    QCOMPARE(reopened->currentSceneId(), hall);
    QVERIFY(!reopened->tour().isModified());
}

void FloorPlanPanelTest::scenesDraggedFromTheListArePinned()
{
    QTemporaryDir files;
    QVERIFY(files.isValid());
    w = new WindowUnderTest;
    QVERIFY(w->ready());
    w->importImage(makePanorama(files.path(), QStringLiteral("hall.png")));
    w->importImage(makePanorama(files.path(), QStringLiteral("kitchen.png")));
    const QString hall = w->tour().scene(0).id();
    const QString kitchen = w->tour().scene(1).id();
    w->clickScene(hall);
    auto *view = widget<FloorPlanView>(*w, "floorPlan_view");
    auto *list = widget<QListView>(*w, "scenes_listWidget");
    QVERIFY(view && list);

    // What the list gives a drag of the kitchen's row, as its own drag would.
    QVERIFY(list->dragEnabled());
    QAbstractItemModel *rows = list->model();
    const QModelIndexList found =
        rows->match(rows->index(0, 0), SceneListModel::SceneIdRole, kitchen, 1, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QVERIFY(rows->flags(found.first()) & Qt::ItemIsDragEnabled);
    QScopedPointer<QMimeData> kitchenDrag(rows->mimeData(found));
    QVERIFY(kitchenDrag);

    // No plan yet: nothing to drop on.
    QVERIFY(!dropOn(view, kitchenDrag.data(), view->rect().center()));
    w->dialogs().fileAnswers << makePlanImage(files.path());
    widget<QPushButton>(*w, "addPlan_pushButton")->click();
    QCOMPARE(w->tour().plans().size(), 1);
    const QString planId = w->tour().plans().first().id();
    const int steps = history(*w).count();
    const double pixel = 1.0 / view->imageRect().width();

    // Dropped on the plan, the kitchen (not the scene shown) is pinned where it fell.
    QVERIFY(dropOn(view, kitchenDrag.data(), view->pointOf(QPointF(0.3, 0.6)).toPoint()));
    QCOMPARE(history(*w).count(), steps + 1);
    QCOMPARE(history(*w).undoText(), QStringLiteral("Place Pin"));
    ScenePin pin = w->document().pinOf(kitchen);
    QCOMPARE(pin.planId, planId);
    QVERIFY(near(pin.position, QPointF(0.3, 0.6), 2 * pixel));
    QVERIFY(!w->document().pinOf(hall).isPlaced());
    QCOMPARE(w->currentSceneId(), hall);

    // Dropped again, it moves; a drag that leaves, or ends on the margin round the
    // plan, changes nothing.
    QVERIFY(dropOn(view, kitchenDrag.data(), view->pointOf(QPointF(0.8, 0.2)).toPoint()));
    QCOMPARE(history(*w).undoText(), QStringLiteral("Move Pin"));
    pin = w->document().pinOf(kitchen);
    QVERIFY(near(pin.position, QPointF(0.8, 0.2), 2 * pixel));
    QVERIFY(!dropOn(view, kitchenDrag.data(), view->pointOf(QPointF(0.5, 0.5)).toPoint(), false));
    const QPoint margin = (view->imageRect().topLeft() - QPointF(3, 3)).toPoint();
    QVERIFY(view->rect().contains(margin));
    QVERIFY(!dropOn(view, kitchenDrag.data(), margin));
    QCOMPARE(history(*w).count(), steps + 2);
    QCOMPARE(w->document().pinOf(kitchen), pin);

    // Something else dragged in (a file, text, a scene the tour no longer has) is refused.
    QMimeData text;
    text.setText(kitchen);
    QVERIFY(!dropOn(view, &text, view->rect().center()));
    QMimeData stranger;
    stranger.setData(QLatin1String(SceneListModel::SceneIdMimeType), QByteArrayLiteral("no-such-scene"));
    QVERIFY(!dropOn(view, &stranger, view->rect().center()));
    QCOMPARE(history(*w).count(), steps + 2);

    // Both drops undo step by step.
    history(*w).undo();
    QVERIFY(near(w->document().pinOf(kitchen).position, QPointF(0.3, 0.6), 2 * pixel));
    history(*w).undo();
    QVERIFY(!w->document().pinOf(kitchen).isPlaced());
}

QTEST_MAIN(FloorPlanPanelTest)
#include "tst_floorplanpanel.moc"
