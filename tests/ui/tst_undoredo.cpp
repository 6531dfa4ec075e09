// Undo and redo through the real window: every kind of edit is one step that puts
// the project file back byte for byte, the step is shown where it happened, the
// tour's modified state and the window title follow the history.

#include "ui/tourpropertiesdialog.h"
#include "viewer/sceneviewwidget.h"
#include "windowundertest.h"

#include <QAction>
#include <QMenuBar>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QWindow>

// Drives the real main window through its own widgets and checks that each edit can be undone and
// redone as one step. Every test gets a fresh window from init() and calls buildTour(), which
// leaves a saved two-scene project and its ids in alpha, beta and door. trigger() and click() wait
// for the window's work to end, so the checks after them see a settled state. States are compared
// through savedFile(), which really saves and so also moves the saved point that isModified() is
// measured from.
class UndoRedoTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyEditIsOneStep_data();
    void everyEditIsOneStep();
    void undoShowsWhereTheStepHappened();
    void deletedSceneComesBackWithItsNodesAndFaces();
    void modifiedFollowsTheSavedPoint();
    void titleNamesTheProject();
    void editMenuAndShortcuts();
    void newProjectForgetsTheHistory();

private:
    // Looks a child up by object name and type. findChild() gives null when nothing matches and
    // the callers use the result unchecked, so a widget renamed in the window has to be renamed
    // here too.
    template <typename T> T *widget(const char *name) { return w->main().findChild<T *>(QLatin1String(name)); }
    // Both wait for the scene a step brings into sight to be shown.
    void trigger(const char *action)
    {
        // QAction::trigger() does nothing on a disabled action, which
        // newProjectForgetsTheHistory() relies on.
        widget<QAction>(action)->trigger();
        MainWindowTest::waitForWork(w->main());
    }
    void click(const char *button)
    {
        widget<QPushButton>(button)->click();
        MainWindowTest::waitForWork(w->main());
    }
    void typeInto(const char *lineEdit, const QString &text);
    // The mnemonic ampersand is taken out so that the text compares with plain words such as "Undo
    // Add Node".
    QString undoText() { return widget<QAction>("action_Undo")->text().remove(QLatin1Char('&')); }
    SceneViewWidget *display() { return widget<SceneViewWidget>("display"); }
    QString currentNodeId() { return MainWindowTest::currentNodeId(w->main()); }
    QByteArray savedFile();
    void buildTour();
    void edit(const QString &kind);

    // Owned by the test: made in init() and deleted in cleanup(), so no history passes from one
    // test to the next.
    WindowUnderTest *w = nullptr;
    QString alpha;
    QString beta;
    // Id of the node in alpha that leads to beta; like the scene ids it is valid only once
    // buildTour() has run.
    QString door;
    QString projectFile;
};

void UndoRedoTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void UndoRedoTest::init()
{
    w = new WindowUnderTest;
    QVERIFY(w->ready());
    projectFile = w->folderPath() + QStringLiteral("/tour.vtp");
}

void UndoRedoTest::cleanup()
{
    // Whatever a test left unsaved is thrown away without a question.
    w->dialogs().questionAnswers << QMessageBox::Discard;
    delete w;
    w = nullptr;
}

// Replaces the whole text of a line edit the way a user does, with real key events. The closing
// Return makes a QLineEdit with acceptable content emit editingFinished() while the focus stays
// where it is.
void UndoRedoTest::typeInto(const char *lineEdit, const QString &text)
{
    auto *field = widget<QLineEdit>(lineEdit);
    field->setFocus();
    field->selectAll();
    // Needed for an empty text: keyClicks() then types nothing, and without the Backspace the old
    // content would merely stay selected.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Saves through the window and returns the bytes on disk, or an empty array if the file cannot be
// opened. It relies on buildTour() having stored the project under projectFile, and it clears the
// modified state, so check isModified() before calling it.
QByteArray UndoRedoTest::savedFile()
{
    trigger("action_Save_Project");
    QFile file(projectFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two scenes, and in the first a node "Door" that leads to the second; saved.
void UndoRedoTest::buildTour()
{
    alpha = w->importScene(QStringLiteral("alpha.png"));
    beta = w->importScene(QStringLiteral("beta.png"));
    // The import left beta on display; the node has to go into alpha.
    w->clickScene(alpha);
    QCOMPARE(w->currentSceneId(), alpha);
    display()->setView(10000, 20000);
    click("nodeAdd_pushButton");
    // A node just added is the current one, which is how its id is learned.
    door = currentNodeId();
    QVERIFY(!door.isEmpty());
    typeInto("nodetitle_lineEdit", QStringLiteral("Door"));
    // Entry 1 is beta, as the next check proves. This has to stay the last edit of buildTour():
    // undoShowsWhereTheStepHappened() and editMenuAndShortcuts() undo exactly one step and expect
    // it to be this one.
    widget<QComboBox>("nodedestination_comboBox")->setCurrentIndex(1);
    QCOMPARE(w->tour().sceneById(alpha).nodeById(door).destId(), beta);
    // Queued beforehand, because the file dialog takes its answer while the action runs.
    w->dialogs().fileAnswers << projectFile;
    trigger("action_Save_Project_As");
    QVERIFY(QFile::exists(projectFile));
    QVERIFY(!w->tour().isModified());
}

// Makes one edit of the given kind through the widgets a user would use. It expects the state
// buildTour() leaves, with alpha on display and door as the current node, and each value differs
// from the present one so that there is something to undo.
void UndoRedoTest::edit(const QString &kind)
{
    if (kind == "add scene") {
        w->importScene(QStringLiteral("gamma.png"));
    } else if (kind == "delete scene") {
        click("deletescene_pushButton");
    } else if (kind == "rename scene") {
        typeInto("sceneTitle_lineEdit", QStringLiteral("Porch"));
    } else if (kind == "set north") {
        display()->setView(0, 45000);
        click("setNorth_pushButton");
    } else if (kind == "add node") {
        display()->setView(-5000, 60000);
        click("nodeAdd_pushButton");
    } else if (kind == "delete node") {
        click("nodeDelete_pushButton");
    } else if (kind == "move node") {
        display()->setView(3000, -40000);
        click("nodeSet_pushButton");
    } else if (kind == "node type") {
        // A QComboBox signals only a change of its index, so this must not be the type the node
        // already has.
        widget<QComboBox>("nodetype_comboBox")->setCurrentIndex(5);
    } else if (kind == "destination") {
        // buildTour() chose entry 1, so entry 0 is a real change.
        widget<QComboBox>("nodedestination_comboBox")->setCurrentIndex(0);
    } else if (kind == "title") {
        typeInto("nodetitle_lineEdit", QStringLiteral("Gate"));
    } else if (kind == "description") {
        // Every keystroke changes the node; together they are one step.
        auto *description = widget<QPlainTextEdit>("nodedescription_plainTextEdit");
        description->setFocus();
        // These are 13 key presses and so 13 changes of the text; setting it in one call would not
        // show that they are merged.
        QTest::keyClicks(description, QStringLiteral("Mind the step"));
    } else if (kind == "address") {
        typeInto("nodeUrl_lineEdit", QStringLiteral("https://example.org/a.mp3"));
    } else if (kind == "arrival latitude") {
        typeInto("node_arrivalLat_lineEdit", QStringLiteral("12.5"));
    } else if (kind == "arrival longitude") {
        typeInto("node_arrivalLon_lineEdit", QStringLiteral("-30"));
    } else if (kind == "properties") {
        // In place before the action is triggered, since the dialog has to be filled in and
        // accepted from inside while it is open.
        w->dialogs().onTick = [] {
            // Null both when no modal widget is up and when it is another kind of dialog; the tick
            // then leaves and a later one tries again.
            auto *dialog = qobject_cast<TourPropertiesDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Two fields changed under one Ok have to come out as a single step.
            dialog->findChild<QLineEdit *>(QStringLiteral("title_LineEdit"))->setText(QStringLiteral("Mill"));
            dialog->findChild<QLineEdit *>(QStringLiteral("autoRotate_lineEdit"))->setText(QStringLiteral("700"));
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        };
        trigger("action_Properties");
        w->dialogs().onTick = nullptr;
    } else {
        // QFAIL records the failure and returns from edit() only; the calling test carries on with
        // its next line.
        QFAIL(qPrintable("unknown edit " + kind));
    }
}

void UndoRedoTest::everyEditIsOneStep_data()
{
    QTest::addColumn<QString>("kind");
    // The step's name as the menu shows it after "Undo " and "Redo ". It is compared exactly, so
    // rewording a step in the window means changing its row.
    QTest::addColumn<QString>("step");

    QTest::newRow("add scene") << "add scene"
                               << "Add Scene";
    QTest::newRow("delete scene with its nodes") << "delete scene"
                                                 << "Delete Scene";
    QTest::newRow("rename scene") << "rename scene"
                                  << "Rename Scene";
    QTest::newRow("set north") << "set north"
                               << "Set North";
    QTest::newRow("add node") << "add node"
                              << "Add Node";
    QTest::newRow("delete node") << "delete node"
                                 << "Delete Node";
    QTest::newRow("move node") << "move node"
                               << "Move Node";
    QTest::newRow("node type, naming the node") << "node type"
                                                << "Change Node Type";
    QTest::newRow("destination") << "destination"
                                 << "Change Node Destination";
    QTest::newRow("title") << "title"
                           << "Change Node Title";
    QTest::newRow("description, typed key by key") << "description"
                                                   << "Change Node Description";
    QTest::newRow("address") << "address"
                             << "Change Node Address";
    QTest::newRow("arrival latitude") << "arrival latitude"
                                      << "Change Arrival View";
    // Latitude and longitude are separate fields but share one step name.
    QTest::newRow("arrival longitude") << "arrival longitude"
                                       << "Change Arrival View";
    QTest::newRow("tour properties") << "properties"
                                     << "Change Tour Properties";
}

// Takes the project file before and after one edit, then expects undo to give back the first and
// redo the second. For "rename scene" the undo text goes from "Undo Change Node Destination", the
// last step of buildTour(), to "Undo Rename Scene" and back again.
void UndoRedoTest::everyEditIsOneStep()
{
    QFETCH(QString, kind);
    QFETCH(QString, step);

    buildTour();
    if (kind == "node type") {
        // A node without a title is named after its destination by a type change.
        typeInto("nodetitle_lineEdit", QString());
        QCOMPARE(w->tour().sceneById(alpha).nodeById(door).title(), QString());
    }
    // Taken after the title is cleared, so that the preparation for "node type" counts as part of
    // the starting point and not of the edit.
    const QByteArray before = savedFile();
    QVERIFY(!before.isEmpty());
    const QString stepsBefore = undoText();

    edit(kind);
    QCOMPARE(undoText(), "Undo " + step);
    // Has to come before the next savedFile(), which saves and so resets the modified state.
    QVERIFY(w->tour().isModified());
    const QByteArray after = savedFile();
    QVERIFY2(after != before, "the edit reached the project file");

    trigger("action_Undo");
    // Catches an edit that was split: had the description become several steps, one undo would
    // still leave "Undo Change Node Description" here.
    QCOMPARE(undoText(), stepsBefore);
    QCOMPARE(widget<QAction>("action_Redo")->text().remove(QLatin1Char('&')), "Redo " + step);
    // This saves while a step waits to be redone, so saving must not drop that step; the redo
    // below depends on it.
    QCOMPARE(QString::fromUtf8(savedFile()), QString::fromUtf8(before));

    trigger("action_Redo");
    QCOMPARE(undoText(), "Undo " + step);
    QCOMPARE(QString::fromUtf8(savedFile()), QString::fromUtf8(after));
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
}

void UndoRedoTest::undoShowsWhereTheStepHappened()
{
    buildTour();
    // Leaves the scene where the last step happened, so that undo has to bring alpha and its node
    // back by itself.
    w->clickScene(beta);
    QCOMPARE(w->currentSceneId(), beta);

    trigger("action_Undo"); // the destination chosen in alpha
    QCOMPARE(w->currentSceneId(), alpha);
    QCOMPARE(currentNodeId(), door);
    // No entry is chosen, since the node had no destination before that step.
    QCOMPARE(widget<QComboBox>("nodedestination_comboBox")->currentIndex(), -1);
    QCOMPARE(widget<QLineEdit>("nodetitle_lineEdit")->text(), QStringLiteral("Door"));

    // Showing another scene is no edit: it must neither add a step nor discard the one waiting to
    // be redone.
    w->clickScene(beta);
    trigger("action_Redo");
    QCOMPARE(w->currentSceneId(), alpha);
    QCOMPARE(currentNodeId(), door);
    QCOMPARE(widget<QComboBox>("nodedestination_comboBox")->currentIndex(), 1);
}

void UndoRedoTest::deletedSceneComesBackWithItsNodesAndFaces()
{
    buildTour();
    const QDir faces(w->folderPath() + QStringLiteral("/alpha"));
    // Only the names are compared later, not the bytes.
    const QStringList faceFiles = faces.entryList(QDir::Files, QDir::Name);
    QVERIFY(!faceFiles.isEmpty());
    const QString link = w->tour().sceneById(alpha).nodeById(door).destId();

    click("deletescene_pushButton");
    // Looking up an id that is gone yields a scene that is not valid.
    QVERIFY(!w->tour().sceneById(alpha).isValid());
    QCOMPARE(w->currentSceneId(), QString());

    trigger("action_Undo");
    QCOMPARE(w->tour().sceneCount(), 2);
    // The scene returns to its old place ahead of beta, not to the end of the tour.
    QCOMPARE(w->tour().scene(0).id(), alpha);
    QCOMPARE(w->tour().scene(0).nodeById(door).destId(), link);
    QCOMPARE(w->currentSceneId(), alpha);
    QVERIFY(w->sceneItem(alpha).isValid());
    QCOMPARE(faces.entryList(QDir::Files, QDir::Name), faceFiles);

    // Taking the import of a scene back leaves the faces built for it on disk.
    trigger("action_Redo");
    w->importScene(QStringLiteral("gamma.png"));
    const QDir gammaFaces(w->folderPath() + QStringLiteral("/gamma"));
    const QStringList gammaFiles = gammaFaces.entryList(QDir::Files, QDir::Name);
    QVERIFY(!gammaFiles.isEmpty());
    trigger("action_Undo");
    // Two scenes, less alpha deleted again by the redo, plus gamma, less gamma undone, leaves one.
    QCOMPARE(w->tour().sceneCount(), 1);
    QCOMPARE(w->currentSceneId(), QString());
    QCOMPARE(gammaFaces.entryList(QDir::Files, QDir::Name), gammaFiles);
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
}

// Follows the history around the saved point. With the save of buildTour() at position 0, the two
// edits lead to 2, and the undos to 1 (modified) and 0 (clean). Redo goes to 1, where the second
// save moves the saved point, so that position 0 now counts as modified and 1 as clean.
void UndoRedoTest::modifiedFollowsTheSavedPoint()
{
    buildTour();
    typeInto("nodetitle_lineEdit", QStringLiteral("Gate"));
    typeInto("nodeUrl_lineEdit", QStringLiteral("https://example.org"));
    QVERIFY(w->tour().isModified());

    trigger("action_Undo");
    QVERIFY(w->tour().isModified());
    trigger("action_Undo");
    QVERIFY2(!w->tour().isModified(), "back at the saved state");
    trigger("action_Redo");
    QVERIFY(w->tour().isModified());
    // Called for the save alone; the bytes are not needed.
    savedFile();
    QVERIFY(!w->tour().isModified());
    trigger("action_Undo");
    QVERIFY2(w->tour().isModified(), "undone past the saved state");
    trigger("action_Redo");
    QVERIFY(!w->tour().isModified());

    // Back at the saved point nothing is asked on closing.
    trigger("action_Undo");
    trigger("action_Redo");
    // No answer is queued here, unlike in cleanup(), because a project at its saved point must
    // close without asking.
    w->main().close();
    QVERIFY(!w->main().isVisible());
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
}

void UndoRedoTest::titleNamesTheProject()
{
    // The native window carries the title as the desktop gets it, with Qt's modified marker
    // already turned into an asterisk.
    QWindow *frame = w->main().windowHandle();
    QCOMPARE(w->main().windowTitle(), QStringLiteral("Vantora"));
    QVERIFY(!w->main().isWindowModified());

    buildTour();
    // Only the file name appears, without its folder.
    QCOMPARE(frame->title(), QStringLiteral("tour.vtp \u2014 Vantora"));
    QVERIFY(!w->main().isWindowModified());

    typeInto("nodetitle_lineEdit", QStringLiteral("Gate"));
    QVERIFY(w->main().isWindowModified());
    QCOMPARE(frame->title(), QStringLiteral("tour.vtp* \u2014 Vantora"));
    trigger("action_Undo");
    QCOMPARE(frame->title(), QStringLiteral("tour.vtp \u2014 Vantora"));

    // A new tour has no name; the marker still shows its changes.
    w->dialogs().questionAnswers << QMessageBox::Discard;
    trigger("action_New_Project");
    QCOMPARE(w->main().windowTitle(), QStringLiteral("Vantora"));
    w->importScene(QStringLiteral("delta.png"));
    QCOMPARE(frame->title(), QStringLiteral("Vantora*"));
    trigger("action_Undo");
    QCOMPARE(frame->title(), QStringLiteral("Vantora"));
}

void UndoRedoTest::editMenuAndShortcuts()
{
    QStringList menus;
    for (QAction *menu : w->main().menuBar()->actions())
        menus << menu->text();
    // Just the first three menus are fixed; others may follow them.
    QCOMPARE(menus.mid(0, 3), (QStringList{"&File", "&Edit", "&Tour"}));
    auto *undo = widget<QAction>("action_Undo");
    auto *redo = widget<QAction>("action_Redo");
    // Undo has exactly the platform's keys, while Redo below may have more than those.
    QCOMPARE(undo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
    // The platform's redo keys, and Ctrl+Y on every desktop.
    for (const QKeySequence &keys : QKeySequence::keyBindings(QKeySequence::Redo))
        QVERIFY(redo->shortcuts().contains(keys));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL + Qt::Key_Y)));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    buildTour();
    // With the focus on the node list, the shortcut reaches the window's history.
    QApplication::setActiveWindow(&w->main());
    // Qt delivers shortcuts only in the active window, so a key sent earlier could miss the
    // action.
    QVERIFY(QTest::qWaitForWindowActive(&w->main()));
    widget<QListView>("node_listWidget")->setFocus();
    QTest::keyClick(widget<QListView>("node_listWidget"), Qt::Key_Z, Qt::ControlModifier);
    // The one step undone is the destination set last in buildTour(), so the node leads nowhere
    // again.
    QCOMPARE(w->tour().sceneById(alpha).nodeById(door).destId(), QString());
    QVERIFY(redo->isEnabled());
    QTest::keySequence(widget<QListView>("node_listWidget"), QKeySequence(QKeySequence::Redo));
    QCOMPARE(w->tour().sceneById(alpha).nodeById(door).destId(), beta);
}

void UndoRedoTest::newProjectForgetsTheHistory()
{
    buildTour();
    QVERIFY(widget<QAction>("action_Undo")->isEnabled());
    // The tour was just saved, so no answer has to be queued for a question about changes.
    trigger("action_New_Project");
    QVERIFY(!widget<QAction>("action_Undo")->isEnabled());
    // With no step left the text is the bare word, without a step name.
    QCOMPARE(undoText(), QStringLiteral("Undo"));
    // The old tour's steps must not come back into the new, empty one.
    trigger("action_Undo");
    QCOMPARE(w->tour().sceneCount(), 0);
}

QTEST_MAIN(UndoRedoTest)
#include "tst_undoredo.moc"
