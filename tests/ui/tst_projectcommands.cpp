// New, Open, Save and Save As through the real window, and the question asked before
// unsaved work could be lost.
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "scenelistprobe.h"
#include "shownwindow.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QVariant setting(const char *key)
{
    // QSettings objects in one process that name the same store see each other's changes at once,
    // so a value just written by the window can be read here without a sync().
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora").value(key);
}

void setSetting(const char *key, const QVariant &value)
{
    // Lets a test plant a value as if the application had stored it; failedSaveIsReported() uses
    // this to make a file the current project.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora").setValue(key, value);
}

QString lastFileName()
{
    return setting("lastfilename").toString();
}

// Two scenes, a node linking them and tour properties away from the defaults.
void fillTour(Tour &tour, const QString &folder)
{
    Scene hall;
    // Nothing here creates the picture files; the tests only need the path as text.
    hall.setImagePath(folder + "/pictures/hall.jpg");
    hall.setSceneName("Hall");
    hall.setNorthOffsetLon(12000);
    Scene garden;
    garden.setImagePath(folder + "/pictures/garden.jpg");
    garden.setSceneName("Garden");
    Node door;
    door.setType(3);
    door.setLat(-5000);
    door.setLon(90500);
    door.setTitle("To the garden");
    door.setDescription("Through the door");
    // The door refers to its destination by id, not by position, so garden has to be constructed
    // before the node is filled in, although it is appended to the tour after hall.
    door.setDestId(garden.id());
    door.setArrivalLat(1000);
    door.setArrivalLon(-45000);
    door.setUrl("https://example.org/garden");
    hall.nodes().append(door);
    tour.scenes().append(hall);
    tour.scenes().append(garden);
    tour.setTitle("Old House");
    tour.setAuthor("R. Stone");
    // Latitude comes before longitude after the id: the round trip in
    // saveAsThenOpenInFreshWindow() expects 2000 and 3000 back in that order.
    tour.setStartingScene(hall.id(), 2000, 3000);
    tour.setAutoRotate(7000);
    tour.setCompass(true);
}

} // namespace

class ProjectCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void saveAsThenOpenInFreshWindow();
    void unchangedTourIsNeverWrittenOrAsked();
    void saveAsCopiesAnUnchangedProject();
    void cancelledOpenKeepsTheTour();
    void damagedCountKeepsTheTour();
    void unsavedWorkQuestion_data();
    void unsavedWorkQuestion();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void corruptProjectIsReported();

private:
    // Finds the action by object name and fires it without going through the menu. The result of
    // the lookup is not checked, so the name must match one in the window.
    void trigger(const char *action) { window->findChild<QAction *>(action)->trigger(); }
    // Looks the tour up in the current window on each call, so it follows newWindow(). The
    // reference belongs to that window and must not be kept across a replacement.
    const Tour &tour() { return MainWindowTest::tour(*window); }
    void newWindow();

    // Shared by the whole run, unlike the window and the watcher, which init() creates and
    // cleanup() deletes around each test. Tests that count files or reuse names make a temporary
    // folder of their own.
    QTemporaryDir dir;
    MainWindow *window = nullptr;
    ModalWatcher *watcher = nullptr;
};

void ProjectCommandsTest::initTestCase()
{
    // Sends the QStandardPaths locations to test folders instead of the user's real ones.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
}

void ProjectCommandsTest::newWindow()
{
    // The pointer is null on the first call, which delete accepts. Deleting a widget sends no
    // close event, so a modified tour raises no question here, unlike close().
    delete window;
    window = showMainWindow();
}

void ProjectCommandsTest::init()
{
    newWindow();
    // A new watcher for each test means empty answer queues and empty records, so a check such as
    // messages.isEmpty() speaks for the current test alone.
    watcher = new ModalWatcher;
}

void ProjectCommandsTest::cleanup()
{
    delete watcher;
    watcher = nullptr;
    delete window;
    window = nullptr;
}

void ProjectCommandsTest::saveAsThenOpenInFreshWindow()
{
    MainWindowTest::editTour(*window, [&](Tour &t) { fillTour(t, dir.path()); });
    // A copy, not a reference: newWindow() below destroys the window that holds the original, and
    // the comparison needs the values afterwards.
    const Tour written = tour();
    const QString fileName = dir.path() + "/old house.vtp";

    // The answer is queued before the action is triggered, because the command deals with its
    // dialog inside trigger() and the checks follow directly after it returns.
    watcher->fileAnswers << fileName;
    trigger("action_Save_Project_As");
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    QVERIFY(QFile::exists(fileName));
    QVERIFY(!tour().isModified());
    QCOMPARE(lastFileName(), fileName);
    // Despite its key, this setting holds the absolute path of the project file, not of its
    // folder.
    QCOMPARE(setting("lastdir").toString(), QFileInfo(fileName).absoluteFilePath());

    newWindow();
    // The new window starts without scenes, so everything compared below must have come from the
    // file.
    QCOMPARE(tour().sceneCount(), 0);
    watcher->fileAnswers << fileName;
    trigger("action_Open_Project");
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));

    QVERIFY(!tour().isModified());
    QCOMPARE(lastFileName(), fileName);
    QCOMPARE(tour().title(), written.title());
    QCOMPARE(tour().author(), written.author());
    QCOMPARE(tour().startingScene(), written.startingScene());
    QCOMPARE(tour().startingSceneLat(), 2000);
    QCOMPARE(tour().startingSceneLon(), 3000);
    QCOMPARE(tour().autoRotate(), 7000);
    QVERIFY(tour().compass());
    QCOMPARE(tour().sceneCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const Scene &expected = written.scenes().at(i);
        const Scene &scene = tour().scene(i);
        // Ids have to survive the round trip, as nodes and the starting scene refer to scenes by
        // id; a scene given a new id on loading would leave the door pointing nowhere.
        QCOMPARE(scene.id(), expected.id());
        QCOMPARE(scene.sceneName(), expected.sceneName());
        QCOMPARE(scene.imagePath(), expected.imagePath());
        QCOMPARE(scene.northOffsetLon(), expected.northOffsetLon());
        QCOMPARE(scene.nodeCount(), expected.nodeCount());
    }
    const Node &expectedNode = written.scenes().at(0).nodes().at(0);
    const Node &node = tour().scene(0).node(0);
    QCOMPARE(node.id(), expectedNode.id());
    QCOMPARE(node.type(), expectedNode.type());
    QCOMPARE(node.lat(), expectedNode.lat());
    QCOMPARE(node.lon(), expectedNode.lon());
    QCOMPARE(node.title(), expectedNode.title());
    QCOMPARE(node.description(), expectedNode.description());
    QCOMPARE(node.destId(), expectedNode.destId());
    QCOMPARE(node.arrivalLat(), expectedNode.arrivalLat());
    QCOMPARE(node.arrivalLon(), expectedNode.arrivalLon());
    QCOMPARE(node.url(), expectedNode.url());

    // The list shows the opened scenes; none is on display until one is picked.
    QCOMPARE(SceneListProbe(*window).count(), 2);
    QVERIFY(MainWindowTest::currentSceneId(*window).isEmpty());
}

void ProjectCommandsTest::unchangedTourIsNeverWrittenOrAsked()
{
    // The tour of a fresh window counts as unmodified, so Save asks for no name and New asks no
    // question. When the tests run in order, the one before this leaves a file name in the
    // settings, and it has to be gone by the end.
    trigger("action_Save_Project");
    trigger("action_New_Project");
    QVERIFY(watcher->fileDialogTitles.isEmpty());
    QVERIFY(watcher->messages.isEmpty());
    QVERIFY(lastFileName().isEmpty());
}

// Save As is how a copy is made: it asks for a name even when nothing changed, writes
// the whole tour there and goes on with the new file.
void ProjectCommandsTest::saveAsCopiesAnUnchangedProject()
{
    QTemporaryDir work;
    const QString original = work.path() + "/original.vtp";
    MainWindowTest::editTour(*window, [&](Tour &t) { fillTour(t, work.path()); });
    watcher->fileAnswers << original;
    trigger("action_Save_Project_As");
    QVERIFY(QFile::exists(original));
    QVERIFY(!tour().isModified());

    const QString copy = work.path() + "/copy.vtp";
    watcher->fileAnswers << copy;
    trigger("action_Save_Project_As");
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    QVERIFY(QFile::exists(copy));
    QCOMPARE(lastFileName(), copy);
    QVERIFY(!tour().isModified());
    // Loads the copy into a separate Tour, so the check sees what is on disk and not what the
    // window still holds in memory.
    Tour copied;
    QVERIFY(copied.load(copy));
    QCOMPARE(copied.sceneCount(), 2);
    QCOMPARE(copied.title(), QString("Old House"));

    // Cancelling the dialog writes nothing and keeps the current file.
    watcher->fileAnswers << QString();
    trigger("action_Save_Project_As");
    QCOMPARE(lastFileName(), copy);
    // The two files are original.vtp and copy.vtp; a third would mean that the cancelled dialog
    // had written something.
    QCOMPARE(QDir(work.path()).entryList(QDir::Files).count(), 2);
}

// Cancelling the Open dialog changes nothing: no question, the tour stays as it was.
void ProjectCommandsTest::cancelledOpenKeepsTheTour()
{
    QTemporaryDir work;
    MainWindowTest::editTour(*window, [&](Tour &t) { fillTour(t, work.path()); });
    watcher->fileAnswers << QString();
    trigger("action_Open_Project");
    QCOMPARE(watcher->fileDialogTitles, QStringList{"Open Project"});
    // The tour is modified here, yet no question appears: it is asked only once a file has been
    // picked.
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    QCOMPARE(tour().sceneCount(), 2);
    QCOMPARE(tour().title(), QString("Old House"));
    QVERIFY(tour().isModified());
}

// What a command leaves behind: Kept is the same tour, still modified; Emptied is a tour without
// scenes, either blank after New or the other project after Open; Closed is a hidden window.
enum class Ending { Kept, Emptied, Closed };
// addColumn() and QFETCH pass values through Qt's meta-type system, which has to know the enum.
// The macro must stand outside any namespace, and so does the enum.
Q_DECLARE_METATYPE(Ending)

void ProjectCommandsTest::unsavedWorkQuestion_data()
{
    QTest::addColumn<QString>("command"); // action name, or "frame" for closing the window
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAnswer"); // "" cancels the save dialog
    QTest::addColumn<Ending>("ending");

    // Held as int to fit the "answer" column; the test turns the value back into a StandardButton.
    const int save = QMessageBox::Save, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    const QStringList commands{"action_New_Project", "action_Open_Project", "actionE_xit", "frame"};
    // Four commands with four answers each give 16 rows.
    for (const QString &command : commands) {
        const bool closes = command == "actionE_xit" || command == "frame";
        const Ending gone = closes ? Ending::Closed : Ending::Emptied;
        QTest::newRow(qPrintable(command + " cancel")) << command << cancel << QString() << Ending::Kept;
        QTest::newRow(qPrintable(command + " discard")) << command << discard << QString() << gone;
        // Backing out of the save dialog counts as cancelling the whole command, since going on
        // would lose the work the user asked to keep.
        QTest::newRow(qPrintable(command + " save, dialog cancelled")) << command << save << QString() << Ending::Kept;
        QTest::newRow(qPrintable(command + " save")) << command << save << "saved.vtp" << gone;
    }
}

void ProjectCommandsTest::unsavedWorkQuestion()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, saveAnswer);
    QFETCH(Ending, ending);

    QTemporaryDir work;
    // A null name serves two purposes: as a file answer it cancels the save dialog, and in
    // QFile::exists() below it gives false, matching "not saved".
    const QString savedName = saveAnswer.isEmpty() ? QString() : work.path() + "/" + saveAnswer;
    // Open asks for the file first, and only then about the changes it would replace.
    const bool opening = command == "action_Open_Project";
    const QString otherProject = work.path() + "/other.vtp";
    if (opening) {
        QFile file(otherProject);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Zero scenes make this project fit the same Emptied check as New, while the title "Other"
        // shows that it was really loaded.
        file.write("[General]\nnumScenes=0\ntitle=Other\n");
        file.close();
        watcher->fileAnswers << otherProject;
    }
    MainWindowTest::editTour(*window, [&](Tour &t) { fillTour(t, work.path()); });

    // The queues must follow the order in which the dialogs appear. For Open answered with Save,
    // the file answers are other.vtp and then saved.vtp, with this question coming between the two
    // dialogs.
    watcher->questionAnswers << QMessageBox::StandardButton(answer);
    if (answer == QMessageBox::Save)
        watcher->fileAnswers << savedName;
    if (command == "frame")
        window->close();
    else
        trigger(qPrintable(command));

    QCOMPARE(watcher->messages, QStringList{"Vantora|Save changes to the tour?"});
    QCOMPARE(window->isVisible(), ending != Ending::Closed);
    const bool saved = !savedName.isEmpty();
    QCOMPARE(QFile::exists(savedName), saved);
    // The save dialog is expected in both Save rows, also in the one where it is then cancelled.
    QCOMPARE(watcher->fileDialogTitles.contains("Save Project"), answer == QMessageBox::Save);
    QCOMPARE(watcher->fileDialogTitles.contains("Open Project"), opening);

    if (ending == Ending::Kept) {
        QCOMPARE(tour().sceneCount(), 2);
        QCOMPARE(tour().title(), QString("Old House"));
        QVERIFY(tour().isModified());
    } else if (ending == Ending::Emptied) {
        QCOMPARE(tour().sceneCount(), 0);
        QVERIFY(!tour().isModified());
        // After Open the current project is the opened file, even in the row that has just written
        // saved.vtp; after New there is none.
        QCOMPARE(lastFileName(), opening ? otherProject : QString());
        QCOMPARE(tour().title(), opening ? QString("Other") : QString());
    } else {
        // Closing only hides the window, and the object lives until cleanup(), so its tour can
        // still be read: clean after a save, still modified after a discard.
        QCOMPARE(tour().isModified(), !saved);
    }
}

void ProjectCommandsTest::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");
    QTest::newRow("save over a protected project") << "action_Save_Project"
                                                   << "protected.vtp";
    QTest::newRow("save as into a missing folder") << "action_Save_Project_As"
                                                   << "no such folder/tour.vtp";
}

void ProjectCommandsTest::failedSaveIsReported()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QTemporaryDir work;
    const QString fileName = work.path() + "/" + target;
    const QByteArray kept("title=Kept\n");
    if (command == "action_Save_Project") {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
        file.close();
        // The write is refused by file permissions alone, so this row needs a user who is bound by
        // them; root could write to the file anyway.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The window is already open at this point, so the row depends on Save taking the project
        // name from the settings when it runs. With a name there, no dialog is expected and none
        // is answered.
        setSetting("lastfilename", fileName);
    } else {
        watcher->fileAnswers << fileName;
    }
    const QString projectName = lastFileName();
    MainWindowTest::editTour(*window, [&](Tour &t) { fillTour(t, work.path()); });

    trigger(qPrintable(command));
    QCOMPARE(watcher->messages.count(), 1);
    QVERIFY2(watcher->messages.first().startsWith("Error Saving Project|"), qPrintable(watcher->messages.first()));
    QVERIFY2(watcher->messages.first().contains(fileName), qPrintable(watcher->messages.first()));
    // The tour must stay marked as modified, or a later New or Open would drop it without asking.
    QVERIFY(tour().isModified());
    QCOMPARE(tour().sceneCount(), 2);
    // A name that failed does not become the project's.
    QCOMPARE(lastFileName(), projectName);
    // The file exists only in the protected row, where its bytes have to be untouched. In the
    // other row the folder is missing and there is nothing to compare.
    if (QFile::exists(fileName)) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
    }
}

void ProjectCommandsTest::corruptProjectIsReported()
{
    QTemporaryDir work;
    const QString fileName = work.path() + "/damaged.vtp";
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end. It counts 12 bytes for the first line, 4 control bytes, 7 letters and the closing zero,
    // 24 in all.
    const QByteArray damaged("numScenes=2\n\x01\x02\x00\x03garbage", 24);
    {
        // The inner scope destroys the QFile, which flushes and closes it before the window reads
        // the file.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    watcher->fileAnswers << fileName;
    trigger("action_Open_Project");
    // Just one message: the tour is still unmodified, so the question about unsaved changes does
    // not come first.
    QCOMPARE(watcher->messages.count(), 1);
    QVERIFY2(watcher->messages.first().startsWith("Error Opening Project|"), qPrintable(watcher->messages.first()));
    QVERIFY2(watcher->messages.first().contains(fileName), qPrintable(watcher->messages.first()));
    QCOMPARE(tour().sceneCount(), 0);
    QVERIFY(lastFileName().isEmpty());

    // New work is saved under a new name, never over the unreadable file.
    MainWindowTest::editTour(*window, [&](Tour &t) { t.setTitle("Fresh start"); });
    // With no current file name Save has to ask for one, and the empty answer cancels that dialog.
    watcher->fileAnswers << QString();
    trigger("action_Save_Project");
    QVERIFY(watcher->fileDialogTitles.contains("Save Project"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
}

// A count the file does not back up with scenes is damage: the open is refused with a
// message and the tour on screen stays.
void ProjectCommandsTest::damagedCountKeepsTheTour()
{
    QTemporaryDir work;
    const QString fileName = work.path() + "/count.vtp";
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The count still fits a signed 32-bit integer, whose limit is 2147483647, so it reads as
        // a valid number. Only comparing it with the single scene entry present reveals the
        // damage.
        file.write("[General]\nnumScenes=2000000000\ntitle=Damaged\nscene_0_sceneName=Hall\n");
    }
    MainWindowTest::editTour(*window, [&](Tour &t) { fillTour(t, work.path()); });
    MainWindowTest::setCurrentScene(*window, QString());
    watcher->questionAnswers << QMessageBox::Discard;
    watcher->fileAnswers << fileName;
    trigger("action_Open_Project");
    // The question about unsaved changes is recorded as well and comes earlier, so the error is
    // the last message and not the first.
    QVERIFY2(watcher->messages.last().startsWith("Error Opening Project|"), qPrintable(watcher->messages.join('\n')));
    QCOMPARE(tour().sceneCount(), 2);
    // The answer was Discard, but the old tour may be given up only once the new one has loaded.
    QCOMPARE(tour().title(), QString("Old House"));
    QCOMPARE(SceneListProbe(*window).count(), 2);
}

QTEST_MAIN(ProjectCommandsTest)
#include "tst_projectcommands.moc"
