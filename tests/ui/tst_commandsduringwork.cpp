// While long work runs, every command of the window is held off by its disabled
// state alone: a trigger from code (QAction::trigger() goes past the disabled
// state), a click or an invoked slot does nothing, and the same command works
// once the work is over.

#include "windowundertest.h"

#include "ui/work/jobrunner.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class CommandsDuringWorkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandWaitsForTheWork_data();
    void commandWaitsForTheWork();

private:
    // Gives the command as a user or a caller would, without waiting for what it starts.
    void give(const QString &command, bool busy);
    // What a command can change that a test can see.
    QString seen();

    QScopedPointer<WindowUnderTest> w;
    QString firstId;
    QString secondId;
    QStringList dialogsSeen;
    int jobsStarted = 0;
};

void CommandsDuringWorkTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
}

// Two scenes, the second on display with a node linking to the first picked, and a
// history that can go both ways.
void CommandsDuringWorkTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
    dialogsSeen.clear();
    jobsStarted = 0;
    firstId = w->importScene("first.jpg");
    secondId = w->importScene("second.jpg");
    QCOMPARE(w->tour().sceneCount(), 2);
    QCOMPARE(w->currentSceneId(), secondId);
    MainWindow &main = w->main();
    main.findChild<QPushButton *>("nodeAdd_pushButton")->click();
    QCOMPARE(w->tour().sceneById(secondId).nodeCount(), 1);
    const QString nodeId = w->tour().sceneById(secondId).node(0).id();
    Node linked = w->tour().sceneById(secondId).node(0);
    linked.setDestId(firstId);
    w->document().updateNode(secondId, linked);
    MainWindowTest::showNode(main, nodeId);
    main.findChild<SceneViewWidget *>("display")->setView(0, 30000);
    main.findChild<QPushButton *>("setNorth_pushButton")->click();
    main.findChild<QAction *>("action_Undo")->trigger();
    QVERIFY(main.findChild<QAction *>("action_Undo")->isEnabled());
    QVERIFY(main.findChild<QAction *>("action_Redo")->isEnabled());
    QCOMPARE(MainWindowTest::currentNodeId(main), nodeId);
    QVERIFY(w->dialogs().messages.isEmpty());
    // The imports' dialogs are no command's doing.
    w->dialogs().fileDialogTitles.clear();

    connect(&MainWindowTest::jobs(main), &JobRunner::busyChanged, this, [this](bool busy) {
        if (busy)
            ++jobsStarted;
    });
    // Dialogs of their own (Tour Properties) are seen and closed.
    w->dialogs().onTick = [this] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->objectName() == QLatin1String("TourPropertiesDialog")) {
                dialogsSeen << top->objectName();
                top->close();
            }
        }
    };
}

void CommandsDuringWorkTest::cleanup()
{
    if (w)
        w->dialogs().onTick = nullptr;
    w.reset();
}

void CommandsDuringWorkTest::commandWaitsForTheWork_data()
{
    QTest::addColumn<QString>("command");
    for (const char *command :
         {"action_New_Project", "action_Open_Project", "action_Import_Web_Tour", "action_Save_Project",
          "action_Save_Project_As", "actionE_xit", "action_Undo", "action_Redo", "action_Properties",
          "action_ExportMarzipano", "action_ExportPanellum", "action_Add_Scene", "action_Delete_Scene",
          "action_Build_Hi_Res_Scenes", "action_Add_Node", "action_Delete_Node", "addscene_pushButton",
          "deletescene_pushButton", "setNorth_pushButton", "turnAround_pushButton", "nodeAdd_pushButton",
          "nodeDelete_pushButton", "nodeSet_pushButton", "nodeGo_pushButton", "scene list click",
          "slot on_action_ExportMarzipano_triggered", "slot on_action_Properties_triggered"})
        QTest::newRow(command) << QString(command);
}

void CommandsDuringWorkTest::give(const QString &command, bool busy)
{
    MainWindow &main = w->main();
    if (command == QLatin1String("scene list click")) {
        QListView *list = w->sceneList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(w->sceneItem(firstId)).center());
    } else if (command.startsWith(QLatin1String("slot "))) {
        QVERIFY(QMetaObject::invokeMethod(&main, qPrintable(command.mid(5))));
    } else if (auto *action = main.findChild<QAction *>(command)) {
        action->trigger();
    } else {
        auto *button = main.findChild<QPushButton *>(command);
        QVERIFY2(button, qPrintable(command));
        button->click();
        // While busy also as code gives it, past the button's own check.
        if (busy)
            emit button->clicked();
    }
}

QString CommandsDuringWorkTest::seen()
{
    MainWindow &main = w->main();
    auto *display = main.findChild<SceneViewWidget *>("display");
    const QUndoStack &history = MainWindowTest::undoStack(main);
    const Scene &scene = w->tour().sceneById(w->currentSceneId());
    const Node &node = scene.nodeById(MainWindowTest::currentNodeId(main));
    return QStringList{QStringLiteral("history %1/%2").arg(history.index()).arg(history.count()),
                       QStringLiteral("scenes %1").arg(w->tour().sceneCount()),
                       QStringLiteral("current %1").arg(w->currentSceneId()),
                       QStringLiteral("nodes %1").arg(scene.nodeCount()),
                       QStringLiteral("node %1 at %2,%3").arg(node.id()).arg(node.lat()).arg(node.lon()),
                       QStringLiteral("north %1").arg(scene.northOffsetLon()),
                       QStringLiteral("view %1,%2").arg(display->currentLat()).arg(display->currentLon()),
                       QStringLiteral("file dialogs %1").arg(w->dialogs().fileDialogTitles.join(',')),
                       QStringLiteral("messages %1").arg(w->dialogs().messages.join(',')),
                       QStringLiteral("dialogs %1").arg(dialogsSeen.join(',')),
                       QStringLiteral("jobs %1").arg(jobsStarted),
                       QStringLiteral("cancel asked %1").arg(MainWindowTest::jobs(main).cancelRequested()),
                       QStringLiteral("window %1").arg(main.isVisible())}
        .join('\n');
}

void CommandsDuringWorkTest::commandWaitsForTheWork()
{
    QFETCH(QString, command);
    MainWindow &main = w->main();
    // Every file dialog is cancelled, every question answered with Cancel.
    w->dialogs().fileAnswers.clear();

    MainWindowTest::setWorkRunning(main, true);
    const QString before = seen();
    give(command, true);
    // Whatever a command would queue gets its turn.
    QTest::qWait(100);
    QCOMPARE(seen(), before);
    MainWindowTest::setWorkRunning(main, false);
    QVERIFY(w->dialogs().messages.isEmpty());

    // After the work, the same command does what it does.
    const QString after = seen();
    give(command, false);
    QVERIFY(MainWindowTest::waitForWork(main));
    QTest::qWait(100);
    QVERIFY2(seen() != after, qPrintable(command + ":\n" + seen()));
}

QTEST_MAIN(CommandsDuringWorkTest)
#include "tst_commandsduringwork.moc"
