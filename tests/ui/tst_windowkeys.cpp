// The keyboard in the main window: the usual shortcuts of the project commands,
// Delete for the item of the focused list (and for nothing else), and the node list's
// arrow keys showing the node they land on, as a click does. Node fields take no
// typing while no node is selected.

#include "windowundertest.h"

#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

class WindowKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shortcutsRunTheirCommands_data();
    void shortcutsRunTheirCommands();
    void deleteActsOnTheFocusedList_data();
    void deleteActsOnTheFocusedList();
    void nodeListKeysShowTheNode_data();
    void nodeListKeysShowTheNode();
    void nodeFieldsNeedASelectedNode();
    void historyKeysReachTheTourFromTextFields_data();
    void historyKeysReachTheTourFromTextFields();

private:
    // A scene with three nodes at different places; returns their ids in tour order.
    QStringList sceneWithNodes();
    QString currentNodeId() { return MainWindowTest::currentNodeId(w->main()); }
    QListView *nodeList() { return w->main().findChild<QListView *>("node_listWidget"); }
    SceneViewWidget *display() { return w->main().findChild<SceneViewWidget *>("display"); }

    QScopedPointer<WindowUnderTest> w;
};

void WindowKeysTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void WindowKeysTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
    w->main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w->main()));
}

void WindowKeysTest::cleanup()
{
    w.reset();
}

QStringList WindowKeysTest::sceneWithNodes()
{
    w->importScene("hall.jpg");
    QStringList ids;
    const QList<QPair<int, int>> places{{10000, 20000}, {-15000, 120000}, {5000, 250000}};
    const QStringList titles{"beta", "alpha", "gamma"};
    for (int i = 0; i < places.count(); ++i) {
        display()->setView(places[i].first, places[i].second);
        w->main().findChild<QAction *>("action_Add_Node")->trigger();
        auto *title = w->main().findChild<QLineEdit *>("nodetitle_lineEdit");
        title->setText(titles[i]);
        emit title->editingFinished();
        ids << currentNodeId();
    }
    return ids;
}

void WindowKeysTest::shortcutsRunTheirCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("new") << "action_New_Project" << QKeySequence(Qt::CTRL + Qt::Key_N);
    QTest::newRow("open") << "action_Open_Project" << QKeySequence(Qt::CTRL + Qt::Key_O);
    QTest::newRow("save") << "action_Save_Project" << QKeySequence(Qt::CTRL + Qt::Key_S);
    QTest::newRow("save as") << "action_Save_Project_As" << QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_S);
    QTest::newRow("quit") << "actionE_xit" << QKeySequence(Qt::CTRL + Qt::Key_Q);
}

void WindowKeysTest::shortcutsRunTheirCommands()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);
    auto *command = w->main().findChild<QAction *>(action);
    QVERIFY(command->shortcuts().contains(keys));
    QSignalSpy triggered(command, &QAction::triggered);
    w->dialogs().fileAnswers << QString();
    QTest::keySequence(&w->main(), keys);
    QCOMPARE(triggered.count(), 1);
    // Quit closes the window (nothing is unsaved); the others leave it open.
    QCOMPARE(w->main().isVisible(), action != "actionE_xit");
}

void WindowKeysTest::deleteActsOnTheFocusedList_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("scenesLeft");
    QTest::addColumn<int>("nodesLeft");
    QTest::newRow("scene list") << "scenes_listWidget" << 1 << 3;
    QTest::newRow("node list") << "node_listWidget" << 2 << 2;
    QTest::newRow("node title field") << "nodetitle_lineEdit" << 2 << 3;
    QTest::newRow("scene title field") << "sceneTitle_lineEdit" << 2 << 3;
}

void WindowKeysTest::deleteActsOnTheFocusedList()
{
    QFETCH(QString, focus);
    QFETCH(int, scenesLeft);
    QFETCH(int, nodesLeft);
    w->importScene("garden.jpg");
    const QStringList nodes = sceneWithNodes();
    const QString hallId = w->currentSceneId();
    QCOMPARE(currentNodeId(), nodes.last());

    // The progress dialog of the imports had the focus last.
    w->main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w->main()));
    auto *widget = w->main().findChild<QWidget *>(focus);
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Delete);

    QCOMPARE(w->tour().sceneCount(), scenesLeft);
    QCOMPARE(w->tour().sceneById(hallId).isValid(), scenesLeft == 2);
    if (scenesLeft == 2) {
        QCOMPARE(w->tour().sceneById(hallId).nodeCount(), nodesLeft);
        // The node deleted is the selected one.
        QCOMPARE(w->tour().sceneById(hallId).nodeById(nodes.last()).isValid(), nodesLeft == 3);
    }
}

void WindowKeysTest::nodeListKeysShowTheNode_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("shown");
    // The list sorts alpha, beta, gamma; gamma, added last, is selected.
    QTest::newRow("up") << QList<int>{Qt::Key_Up} << "beta";
    QTest::newRow("up twice") << QList<int>{Qt::Key_Up, Qt::Key_Up} << "alpha";
    QTest::newRow("home, then down") << QList<int>{Qt::Key_Home, Qt::Key_Down} << "beta";
    QTest::newRow("down past the end") << QList<int>{Qt::Key_Down} << "gamma";
}

void WindowKeysTest::nodeListKeysShowTheNode()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);
    sceneWithNodes();
    // Looking elsewhere, so that showing the node is seen.
    display()->setView(0, 0);

    QListView *list = nodeList();
    list->setFocus();
    for (int key : keys) {
        QTest::keyClick(list, Qt::Key(key));
        QTRY_COMPARE(currentNodeId(), list->currentIndex().data(Qt::UserRole).toString());
    }
    const Node &node = w->tour().sceneById(w->currentSceneId()).nodeById(currentNodeId());
    QCOMPARE(node.title(), shown);
    QCOMPARE(list->currentIndex().data().toString(), shown);
    QCOMPARE(list->selectionModel()->selectedIndexes().count(), 1);
    QCOMPARE(list->selectionModel()->selectedIndexes().first(), list->currentIndex());
    QCOMPARE(w->main().findChild<QLineEdit *>("nodetitle_lineEdit")->text(), shown);
    // The view faces the node, as after a click (unless it already was the shown one).
    if (keys != QList<int>{Qt::Key_Down}) {
        QCOMPARE(display()->currentLat(), node.lat());
        QCOMPARE(display()->currentLon(), node.lon());
    }
}

void WindowKeysTest::nodeFieldsNeedASelectedNode()
{
    auto *details = w->main().findChild<QGroupBox *>("nodedetails_groupBox");
    auto *title = w->main().findChild<QLineEdit *>("nodetitle_lineEdit");
    QVERIFY(!details->isEnabled());

    const QStringList nodes = sceneWithNodes();
    QVERIFY(details->isEnabled());
    QVERIFY(title->isEnabled());

    // After a delete no node is selected: the fields cannot take text that would be lost.
    w->main().findChild<QAction *>("action_Delete_Node")->trigger();
    QVERIFY(currentNodeId().isEmpty());
    QVERIFY(!details->isEnabled());
    QVERIFY(!title->isEnabled());
    QTest::keyClicks(title, "lost words");
    QVERIFY(title->text().isEmpty());

    // A click on a node brings them back.
    QListView *list = nodeList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, 0)).center());
    QTRY_VERIFY(!currentNodeId().isEmpty());
    QVERIFY(details->isEnabled());
    QVERIFY(title->isEnabled());
}

void WindowKeysTest::historyKeysReachTheTourFromTextFields_data()
{
    QTest::addColumn<QKeySequence>("redoKeys");
    QTest::newRow("platform redo") << QKeySequence(QKeySequence::Redo);
    QTest::newRow("ctrl+y") << QKeySequence(Qt::CTRL + Qt::Key_Y);
}

// After a rename is finished with Enter, the title field has nothing of its own to
// undo: Undo and Redo reach the tour while the field keeps the focus. Typing not yet
// finished is still undone in the field itself.
void WindowKeysTest::historyKeysReachTheTourFromTextFields()
{
    QFETCH(QKeySequence, redoKeys);
    const QString id = w->importScene("hall.jpg");
    // The progress window of the import had the focus for a while.
    w->main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w->main()));
    auto *title = w->main().findChild<QLineEdit *>("sceneTitle_lineEdit");
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    title->selectAll();
    QTest::keyClicks(title, "Garden");
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(w->tour().sceneById(id).sceneName(), QString("Garden"));
    QVERIFY(title->hasFocus());

    QTest::keySequence(title, QKeySequence(QKeySequence::Undo));
    QCOMPARE(w->tour().sceneById(id).sceneName(), QString("hall"));
    QCOMPARE(title->text(), QString("hall"));
    QTest::keySequence(title, redoKeys);
    QCOMPARE(w->tour().sceneById(id).sceneName(), QString("Garden"));
    QCOMPARE(title->text(), QString("Garden"));

    // Unfinished typing belongs to the field.
    QTest::keyClicks(title, "s");
    QTest::keySequence(title, QKeySequence(QKeySequence::Undo));
    QCOMPARE(title->text(), QString("Garden"));
    QCOMPARE(w->tour().sceneById(id).sceneName(), QString("Garden"));
    QVERIFY(MainWindowTest::undoStack(w->main()).canUndo());
}

QTEST_MAIN(WindowKeysTest)
#include "tst_windowkeys.moc"
