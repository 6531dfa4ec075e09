/*
 * Keeps a list of plans, a name field and the pin buttons in step with the tour, and turns what
 * the user does into undo commands. An edit goes one way round: a click or a signal of the view
 * pushes a command, the command changes the document, and the document's signals lead back to
 * fillPlans() or updateCommands(). The combo box holds which plan is shown, with plan ids as its
 * item data, and the view's plan is set from it. The current scene comes from outside through
 * setCurrentScene().
 */
#include "ui/floorplans/floorplanpanel.h"

#include "model/tourdocument.h"
#include "ui/commands/plancommands.h"
#include "ui/floorplans/floorplanview.h"
#include "ui/settingskeys.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QUndoStack>
#include <QScrollArea>
#include <QVBoxLayout>

FloorPlanPanel::FloorPlanPanel(TourDocument &document, QUndoStack &history, QWidget *parent)
    : QDockWidget(tr("Floor Plan"), parent)
    , document(document)
    , history(history)
{
    // QMainWindow saves and restores a dock's place by its object name, so changing the name loses
    // the stored layout.
    setObjectName(QStringLiteral("floorPlan_dockWidget"));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);

    auto *top = new QHBoxLayout;
    plans = new QComboBox(content);
    plans->setObjectName(QStringLiteral("floorPlan_comboBox"));
    plans->setAccessibleName(tr("Floor plans"));
    plans->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addButton = new QPushButton(tr("Add..."), content);
    addButton->setObjectName(QStringLiteral("addPlan_pushButton"));
    addButton->setToolTip(tr("Add Floor Plan"));
    deleteButton = new QPushButton(tr("Delete"), content);
    deleteButton->setObjectName(QStringLiteral("deletePlan_pushButton"));
    deleteButton->setToolTip(tr("Delete Floor Plan"));
    top->addWidget(plans);
    top->addWidget(addButton);
    top->addWidget(deleteButton);
    layout->addLayout(top);

    name = new QLineEdit(content);
    name->setObjectName(QStringLiteral("planName_lineEdit"));
    name->setPlaceholderText(tr("Plan name"));
    name->setAccessibleName(tr("Plan name"));
    layout->addWidget(name);

    m_view = new FloorPlanView(document, content);
    m_view->setObjectName(QStringLiteral("floorPlan_view"));
    layout->addWidget(m_view, 1);

    auto *pins = new QHBoxLayout;
    placeButton = new QPushButton(tr("Place Current Scene"), content);
    placeButton->setObjectName(QStringLiteral("placeScene_pushButton"));
    placeButton->setToolTip(
        tr("Pin the scene shown in the middle of the plan (or drag a scene from the Scenes list onto the plan)"));
    removeButton = new QPushButton(tr("Remove Pin"), content);
    removeButton->setObjectName(QStringLiteral("removePin_pushButton"));
    pins->addWidget(placeButton);
    pins->addWidget(removeButton);
    layout->addLayout(pins);
    // Scrolled rather than squeezed: the panel must not widen the window past a
    // small screen.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumWidth(48);
    scroll->setWidget(content);
    setWidget(scroll);

    // Runs when the user picks a plan and when showPlan() moves the index; fillPlans() blocks this
    // signal and does the same work itself.
    connect(plans, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        m_view->setPlan(currentPlan());
        updateCommands();
    });
    connect(addButton, &QPushButton::clicked, this, &FloorPlanPanel::addPlan);
    connect(deleteButton, &QPushButton::clicked, this, &FloorPlanPanel::deletePlan);
    connect(name, &QLineEdit::editingFinished, this, &FloorPlanPanel::renameFromField);
    connect(placeButton, &QPushButton::clicked, this, &FloorPlanPanel::placeCurrentScene);
    connect(removeButton, &QPushButton::clicked, this, &FloorPlanPanel::removeCurrentPin);
    // push() runs the command at once, so the document already holds the new position when this
    // returns.
    connect(m_view, &FloorPlanView::pinMoved, this, [this](const QString &sceneId, const QPointF &position) {
        this->history.push(new PinCommand(this->document, sceneId, ScenePin{currentPlan(), position}, tr("Move Pin")));
    });
    connect(m_view, &FloorPlanView::sceneDropped, this, [this](const QString &sceneId, const QPointF &position) {
        const QString planId = currentPlan();
        // Chooses only the label: the same command moves a pin within this plan, brings it over
        // from another plan or places a scene that had no pin.
        const bool onThisPlan = this->document.pinOf(sceneId).planId == planId;
        this->history.push(new PinCommand(this->document, sceneId, ScenePin{planId, position},
                                          onThisPlan ? tr("Move Pin") : tr("Place Pin")));
    });
    connect(m_view, &FloorPlanView::northSet, this, [this](int north) {
        // Copied rather than referenced, because the command needs the plan as it was and as it
        // will be, differing only in north.
        const FloorPlan before = this->document.plan(currentPlan());
        FloorPlan after = before;
        after.setNorth(north);
        this->history.push(new ChangePlanCommand(this->document, before, after, tr("Set Plan North")));
    });
    connect(m_view, &FloorPlanView::scenePicked, this, &FloorPlanPanel::sceneWanted);

    // The view connected to the document in its own constructor, so on a reset or a removal it has
    // already dropped its plan when fillPlans() runs and gives it the next one.
    connect(&document, &TourDocument::tourReset, this, &FloorPlanPanel::fillPlans);
    // fillPlans() keeps the plan shown before, so the new one has to be brought up separately,
    // once it is in the list.
    connect(&document, &TourDocument::planInserted, this, [this](int, const QString &planId) {
        fillPlans();
        showPlan(planId);
    });
    connect(&document, &TourDocument::planRemoved, this, &FloorPlanPanel::fillPlans);
    connect(&document, &TourDocument::planChanged, this, &FloorPlanPanel::fillPlans);
    connect(&document, &TourDocument::pinChanged, this, &FloorPlanPanel::updateCommands);
    connect(&document, &TourDocument::sceneRemoved, this, &FloorPlanPanel::updateCommands);
    fillPlans();
}

void FloorPlanPanel::setFileDialog(QSettings *settings, const QFileDialog::Options *options)
{
    // Both pointers are kept, not copied, so what they point to must live as long as the panel may
    // open the dialog. Either may be null: the folder is then not remembered, or the default
    // options apply.
    this->settings = settings;
    dialogOptions = options;
}

QString FloorPlanPanel::currentPlan() const
{
    // With no item selected the data is an invalid QVariant, which turns into the empty id.
    return plans->currentData().toString();
}

void FloorPlanPanel::showPlan(const QString &planId)
{
    // An id that is not in the list leaves the plan shown as it is.
    const int index = plans->findData(planId);
    if (index >= 0)
        plans->setCurrentIndex(index);
}

void FloorPlanPanel::fillPlans()
{
    const QString shown = currentPlan();
    {
        // clear() and addItem() would each report an index change on the way, sending the view
        // through plans that are not the final choice.
        const QSignalBlocker quiet(plans);
        plans->clear();
        for (const FloorPlan &plan : document.tour().plans())
            plans->addItem(plan.name().isEmpty() ? tr("(unnamed plan)") : plan.name(), plan.id());
        // Stays on the plan shown if it still exists: with A, B and C listed and B shown, a rename
        // of A keeps B, while the removal of B falls back to A. An empty list gives -1.
        const int index = plans->findData(shown);
        plans->setCurrentIndex(index >= 0 ? index : (plans->count() > 0 ? 0 : -1));
    }
    // Only on a real change, since setPlan() abandons a drag under way in the view.
    if (m_view->planId() != currentPlan())
        m_view->setPlan(currentPlan());
    updateCommands();
}

void FloorPlanPanel::updateCommands()
{
    const FloorPlan &plan = document.plan(currentPlan());
    deleteButton->setEnabled(plan.isValid());
    name->setEnabled(plan.isValid());
    // A name being typed is not overwritten when the document changes for another reason; with no
    // plan left the field is emptied even if it has the focus.
    if (!name->hasFocus() || !plan.isValid())
        name->setText(plan.name());
    const bool scene = document.sceneIndex(m_currentScene) >= 0;
    const ScenePin pin = document.pinOf(m_currentScene);
    // Placing is offered for a scene that is unpinned or pinned on another plan. Removing works
    // wherever the pin is, even on a plan that is not shown.
    placeButton->setEnabled(plan.isValid() && scene && pin.planId != plan.id());
    removeButton->setEnabled(scene && pin.isPlaced());
}

void FloorPlanPanel::setCurrentScene(const QString &sceneId)
{
    // Set first, because showPlan() below can lead to updateCommands(), which reads it.
    m_currentScene = sceneId;
    // The plan the scene is on comes up with it.
    const ScenePin pin = document.pinOf(sceneId);
    if (pin.isPlaced())
        showPlan(pin.planId);
    m_view->setCurrentScene(sceneId);
    updateCommands();
}

void FloorPlanPanel::addPlan()
{
    const QString start = settings ? settings->value(SettingsKeys::lastImageDir).toString() : QString();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Add Floor Plan"), start, tr("Plan images (*.png *.jpg *.jpeg *.svg)"),
                                     nullptr, dialogOptions ? *dialogOptions : QFileDialog::Options());
    // An empty path means the dialog was cancelled; the remembered folder then stays as it was.
    if (path.isEmpty())
        return;
    if (settings)
        settings->setValue(SettingsKeys::lastImageDir, QFileInfo(path).absolutePath());
    addPlanFromFile(path);
}

bool FloorPlanPanel::addPlanFromFile(const QString &path)
{
    const QFileInfo info(path);
    // Lower case, so that "Ground.PNG" passes as png. The suffix alone is not enough: canRead()
    // below also looks at the content.
    const QString suffix = info.suffix().toLower();
    const bool known = suffix == QLatin1String("png") || suffix == QLatin1String("jpg")
        || suffix == QLatin1String("jpeg") || suffix == QLatin1String("svg");
    QImageReader reader(path);
    if (!known || !info.isFile() || !reader.canRead()) {
        QMessageBox::critical(this, tr("Add Floor Plan"),
                              tr("%1 is no PNG, JPEG or SVG image that can be read.").arg(info.fileName()));
        return false;
    }
    FloorPlan plan(false);
    // Only the last suffix goes: "ground.floor.png" becomes "ground.floor".
    plan.setName(info.completeBaseName());
    plan.setImagePath(info.absoluteFilePath());
    history.push(PlanListCommand::adding(document, plan, tr("Add Floor Plan")));
    showPlan(plan.id());
    return true;
}

void FloorPlanPanel::deletePlan()
{
    // deleting() may give no command, and then nothing goes on the undo stack.
    if (auto *command = PlanListCommand::deleting(document, currentPlan(), tr("Delete Floor Plan")))
        history.push(command);
}

void FloorPlanPanel::renameFromField()
{
    const FloorPlan before = document.plan(currentPlan());
    // editingFinished comes on Return and again when the field loses the focus; the comparison
    // keeps the second from adding an empty undo step. An emptied name is accepted and listed as
    // "(unnamed plan)".
    if (!before.isValid() || before.name() == name->text())
        return;
    FloorPlan after = before;
    after.setName(name->text());
    history.push(new ChangePlanCommand(document, before, after, tr("Rename Floor Plan")));
}

void FloorPlanPanel::placeCurrentScene()
{
    const QString planId = currentPlan();
    // The same conditions that enable the button, tested again because this is a public slot that
    // can be called without it.
    if (!document.plan(planId).isValid() || document.sceneIndex(m_currentScene) < 0
        || document.pinOf(m_currentScene).planId == planId)
        return;
    // Positions are fractions of the plan, so 0.5, 0.5 is the middle at any image size.
    history.push(new PinCommand(document, m_currentScene, ScenePin{planId, QPointF(0.5, 0.5)}, tr("Place Pin")));
}

void FloorPlanPanel::removeCurrentPin()
{
    if (!document.pinOf(m_currentScene).isPlaced())
        return;
    // A default ScenePin stands for a scene that is on no plan.
    history.push(new PinCommand(document, m_currentScene, ScenePin(), tr("Remove Pin")));
}
