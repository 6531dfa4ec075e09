// A scene build owns the window until it ends: clicks that slip through while it
// runs start nothing, a Cancel is never lost, and no error box sits on top of a
// progress dialog that still shows.

#include "progressheadings.h"
#include "windowundertest.h"

#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QtTest>

#include <functional>

namespace {

// Every file of a folder with its bytes.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            contents.insert(name, file.readAll());
    }
    return contents;
}

// Runs an action once, right after the watched dialog has come on screen: queued
// from its show event, so it runs in the first events pumped after the show,
// before the work behind the dialog has connected or looked at anything.
class AfterShow : public QObject
{
public:
    AfterShow(QWidget *watched, std::function<void()> action)
        : act(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && act) {
            QMetaObject::invokeMethod(this, act, Qt::QueuedConnection);
            act = nullptr;
        }
        return false;
    }

private:
    std::function<void()> act;
};

void pressCancel(ProgressDialog &progress, const QString &how)
{
    if (how == "escape")
        QTest::keyClick(&progress, Qt::Key_Escape);
    else
        progress.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
}

} // namespace

class SceneWorkTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clickDuringBuildLeavesOtherSceneAlone_data();
    void clickDuringBuildLeavesOtherSceneAlone();
    void cancelBeforeWorkPollsIsKept_data();
    void cancelBeforeWorkPollsIsKept();
    void commandsWaitForTheBuild();
    void errorBoxHasNoProgressUnderIt_data();
    void errorBoxHasNoProgressUnderIt();

private:
    QScopedPointer<WindowUnderTest> w;
};

void SceneWorkTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
}

void SceneWorkTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
}

void SceneWorkTest::cleanup()
{
    w.reset();
}

void SceneWorkTest::clickDuringBuildLeavesOtherSceneAlone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel, then a click") << "button";
    QTest::newRow("Escape, then a click") << "escape";
}

// Cancel hides the dialog, so nothing blocks the window any more, and a click on
// another scene reaches the list while the build still runs (it only notices the
// cancel at its next check). That click must not start a second scene change.
void SceneWorkTest::clickDuringBuildLeavesOtherSceneAlone()
{
    QFETCH(QString, how);
    const QString otherId = w->importScene("other.jpg");
    const QString shownId = w->importScene("shown.jpg");
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
    // The click goes to a scene that is not the one on display while the build runs.
    QCOMPARE(w->currentSceneId(), shownId);
    const QString otherFaces = w->folderPath() + "/other";
    const QMap<QString, QByteArray> before = folderContents(otherFaces);
    QVERIFY(before.contains("face000_preview.png"));

    ProgressDialog &progress = w->progress();
    bool clicked = false;
    w->dialogs().onTick = [&] {
        // As soon as the build of the new scene shows: on a thread of its own it can
        // pass through its steps faster than this looks at them.
        auto *text1 = progress.findChild<QLabel *>("text1");
        if (!clicked && progress.isVisible() && text1->text() == "Loading Scene: big") {
            clicked = true;
            pressCancel(progress, how);
            w->clickScene(otherId);
        }
    };
    ProgressHeadings headings(progress);
    // A size no other test uses, so the build has maps and faces to make, and large
    // enough that the build, on a thread of its own, is still cutting faces when looked at.
    w->importScene("big.jpg", 4000, 2000);

    QVERIFY(clicked);
    QCOMPARE(w->dialogs().messages, QStringList{"Error Changing Scene|Operation Cancelled"});
    // No scene change for the other scene began.
    QVERIFY(headings.shown.contains("Loading Scene: big"));
    QVERIFY2(!headings.shown.contains("Loading Scene: other"), qPrintable(headings.shown.join('\n')));
    QCOMPARE(folderContents(otherFaces), before);
    // The cancelled import added nothing; the scene shown before is still shown and current.
    QCOMPARE(w->tour().sceneCount(), 2);
    QCOMPARE(w->currentSceneId(), shownId);
    QCOMPARE(w->sceneRows().currentId(), shownId);

    // Afterwards the other scene still shows its own picture.
    w->dialogs().onTick = nullptr;
    w->clickScene(otherId);
    QCOMPARE(w->currentSceneId(), otherId);
    QCOMPARE(w->dialogs().messages.count(), 1);
    QCOMPARE(folderContents(otherFaces), before);
}

void SceneWorkTest::cancelBeforeWorkPollsIsKept_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("scene change, Cancel") << "change"
                                          << "button"
                                          << "Error Changing Scene|Operation Cancelled";
    QTest::newRow("scene change, Escape") << "change"
                                          << "escape"
                                          << "Error Changing Scene|Operation Cancelled";
    // A cancelled batch build is no error: it is told in the status bar.
    QTest::newRow("batch build, Cancel") << "batch"
                                         << "button" << QString();
}

// The press comes before the work has connected to the dialog or looked at its abort
// flag, and the scene's faces are on disk, so the work itself would never notice.
void SceneWorkTest::cancelBeforeWorkPollsIsKept()
{
    QFETCH(QString, command);
    QFETCH(QString, how);
    QFETCH(QString, message);
    const QString firstId = w->importScene("first.jpg");
    const QString secondId = w->importScene("second.jpg");
    QVERIFY(w->dialogs().messages.isEmpty());

    ProgressDialog &progress = w->progress();
    AfterShow cancelAtOnce(&progress, [&] { pressCancel(progress, how); });
    ProgressHeadings headings(progress);
    if (command == "change")
        w->clickScene(firstId);
    else
        w->main().findChild<QAction *>("action_Build_Hi_Res_Scenes")->trigger();

    if (message.isEmpty())
        QTRY_VERIFY(!progress.isVisible());
    else
        QTRY_COMPARE(w->dialogs().messages, QStringList{message});
    // Cancel hides the dialog at once; the work tells its end when it has stopped.
    QVERIFY(MainWindowTest::waitForWork(w->main()));
    QVERIFY(!progress.isVisible());
    if (command == "change") {
        QVERIFY2(headings.shown.contains("Loading Scene: first"), qPrintable(headings.shown.join('\n')));
        // The scene that was not shown does not become current: list, title and
        // viewer stay with the scene on screen.
        QCOMPARE(w->currentSceneId(), secondId);
        QCOMPARE(w->sceneRows().currentId(), secondId);
        QCOMPARE(w->main().findChild<QLineEdit *>("sceneTitle_lineEdit")->text(), QString("second"));
    } else {
        QVERIFY(w->dialogs().messages.isEmpty());
        QVERIFY(w->main().statusBar()->currentMessage().contains("cancelled"));
        // Not even the first scene was built.
        QVERIFY(!QFileInfo::exists(w->folderPath() + "/first/face000.png"));
        QCOMPARE(w->currentSceneId(), secondId);
    }
}

// Commands that reach the window while a build runs do nothing at all.
void SceneWorkTest::commandsWaitForTheBuild()
{
    const QString keptId = w->importScene("kept.jpg");
    const QString shownId = w->importScene("shown.jpg");
    // A Set North that got through would store this.
    w->main().findChild<SceneViewWidget *>("display")->setView(0, 45000);
    ProgressDialog &progress = w->progress();
    bool tried = false;
    w->dialogs().onTick = [&] {
        if (tried || !progress.isVisible())
            return;
        tried = true;
        MainWindow &main = w->main();
        w->dialogs().fileAnswers << w->folderPath() + "/kept.jpg";
        main.findChild<QAction *>("action_Add_Scene")->trigger();
        main.findChild<QAction *>("action_Delete_Scene")->trigger();
        main.findChild<QPushButton *>("setNorth_pushButton")->click();
        main.findChild<QAction *>("action_New_Project")->trigger();
        main.findChild<QAction *>("action_Build_Hi_Res_Scenes")->trigger();
        w->clickScene(keptId);
    };
    w->importScene("late.jpg", 100, 50);
    QVERIFY(tried);
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
    QCOMPARE(w->tour().sceneCount(), 3);
    QCOMPARE(w->tour().scene(0).id(), keptId);
    QCOMPARE(w->tour().scene(1).id(), shownId);
    QCOMPARE(w->tour().scene(1).northOffsetLon(), 0);
    QCOMPARE(w->currentSceneId(), w->tour().scene(2).id());
    QVERIFY(!QFileInfo::exists(w->folderPath() + "/kept/face000.png"));
    // The add that was refused left its answer unused.
    QCOMPARE(w->dialogs().fileAnswers.count(), 1);
}

void SceneWorkTest::errorBoxHasNoProgressUnderIt_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("scene change") << "change"
                                  << "Error Changing Scene|Unable to Read Equirectangular Image";
    QTest::newRow("batch build") << "batch"
                                 << "Build Hi-res Error|Unable to Read Equirectangular Image";
}

void SceneWorkTest::errorBoxHasNoProgressUnderIt()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    const QString broken = w->folderPath() + "/broken.jpg";
    QFile file(w->folderPath() + "/not-a-picture.jpg");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a picture");
    file.close();

    QStringList progressUnderBox;
    w->dialogs().onMessageBox = [&](QMessageBox *box) {
        if (w->progress().isVisible())
            progressUnderBox << box->text();
    };
    // The picture breaks after its import, which refuses broken files.
    const QString otherId = w->importScene("other.jpg");
    const QString brokenId = w->importScene("broken.jpg");
    QVERIFY(QDir(w->folderPath() + "/broken").removeRecursively());
    QVERIFY(QFile::remove(broken));
    QVERIFY(file.copy(broken));
    QVERIFY(w->dialogs().messages.isEmpty());
    if (command == "change") {
        w->clickScene(otherId);
        w->clickScene(brokenId);
    }
    if (command == "batch") {
        w->dialogs().messages.clear();
        w->main().findChild<QAction *>("action_Build_Hi_Res_Scenes")->trigger();
    }
    QTRY_COMPARE(w->dialogs().messages, QStringList{message});
    QVERIFY2(progressUnderBox.isEmpty(), qPrintable(progressUnderBox.join('\n')));
}

QTEST_MAIN(SceneWorkTest)
#include "tst_scenework.moc"
