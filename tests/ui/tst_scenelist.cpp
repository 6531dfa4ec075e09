/*
 * Drives a real main window through its scene list, buttons and actions, and checks that the tour,
 * the list, the destination box and the view agree afterwards. Each test gets a fresh window and a
 * fresh watcher, which answers the file dialog and collects messages as "title|text". A test
 * usually imports generated panoramas, acts on a widget, waits for the work to end and then
 * compares. The temporary folder outlives the single test, so the test functions use different
 * picture names to keep clear of each other's files and faces.
 */
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "progressheadings.h"
#include "reportwatch.h"
#include "scenelistprobe.h"
#include "windowundertest.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class SceneListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void importTwiceGivesTwoScenes();
    void cancelledImportDialogChangesNothing();
    void renameResorts();
    void deleteOnlyScene();
    void clickingCurrentSceneDoesNothing();
    void clickingAnotherSceneShowsIt();
    void turnAround_data();
    void turnAround();
    void setNorth();
    void refreshWithUnknownId();
    void cancelDuringImport();
    void unreadableImageShowsError();
    void doBuildWithoutImage();
    void batchPercent();

private:
    // Returns nothing and does not check the outcome; a caller that cares looks at the watcher's
    // messages or the scene count.
    void import(const QString &path);
    // Builds a new probe on each call, so it works on the window of the running test.
    SceneListProbe sceneList() { return SceneListProbe(*window); }
    QComboBox *destinations() { return window->findChild<QComboBox *>("nodedestination_comboBox"); }
    SceneViewWidget *display() { return window->findChild<SceneViewWidget *>("display"); }

    QTemporaryDir dir;
    // Both are owned here as plain pointers: init() creates them and cleanup() deletes them.
    MainWindow *window = nullptr;
    ModalWatcher *watcher = nullptr;
};

void SceneListTest::initTestCase()
{
    // Has to come before the cache path is looked up: without test mode the next line would delete
    // the user's real cache folder.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
    QVERIFY(dir.isValid());
}

void SceneListTest::init()
{
    window = new MainWindow;
    window->setOption(false);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    watcher = new ModalWatcher;
}

void SceneListTest::cleanup()
{
    delete watcher;
    watcher = nullptr;
    delete window;
    window = nullptr;
}

void SceneListTest::import(const QString &path)
{
    // The answer must be queued before the click, since the click is what opens the file dialog.
    watcher->fileAnswers << path;
    window->findChild<QPushButton *>("addscene_pushButton")->click();
    MainWindowTest::waitForWork(*window);
}

void SceneListTest::importTwiceGivesTwoScenes()
{
    const QString path = makePanorama(dir.path(), "beach.jpg");
    import(path);
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    import(path);
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));

    const Tour &tour = MainWindowTest::tour(*window);
    QCOMPARE(tour.sceneCount(), 2);
    // Both scenes have the same image path, so the id is what tells them apart in the code.
    QVERIFY(tour.scene(0).id() != tour.scene(1).id());
    // The second gets a name of its own, so the two can be told apart and exported.
    QCOMPARE(tour.scene(0).sceneName(), QString("beach"));
    QCOMPARE(tour.scene(1).sceneName(), QString("beach 2"));
    QCOMPARE(tour.scene(0).imagePath(), path);
    QCOMPARE(sceneList().count(), 2);
    QCOMPARE(destinations()->count(), 2);
    // The box carries the scene id as item data, in the order of the tour.
    QCOMPARE(destinations()->itemData(1).toString(), tour.scene(1).id());

    // The second import is the scene on show.
    QCOMPARE(MainWindowTest::currentSceneId(*window), tour.scene(1).id());
    QCOMPARE(sceneList().currentId(), tour.scene(1).id());
    QCOMPARE(window->findChild<QLineEdit *>("sceneTitle_lineEdit")->text(), QString("beach 2"));
    QVERIFY(window->findChild<QGroupBox *>("scenedetails_groupBox")->isEnabled());
    QVERIFY(window->findChild<QGroupBox *>("nodelist_groupBox")->isEnabled());
    QVERIFY(window->findChild<QPushButton *>("deletescene_pushButton")->isEnabled());
    QVERIFY(QFileInfo::exists(dir.path() + "/beach/face000_preview.png"));
    QVERIFY(!MainWindowTest::progressDialog(*window).isVisible());

    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
    // Despite the key's name, the stored value is the full path of the picture and not its folder.
    QCOMPARE(s.value("lastimagedir").toString(), QFileInfo(path).absoluteFilePath());
}

void SceneListTest::cancelledImportDialogChangesNothing()
{
    watcher->fileAnswers << QString();
    window->findChild<QAction *>("action_Add_Scene")->trigger();
    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 0);
    QCOMPARE(sceneList().count(), 0);
    QVERIFY(watcher->messages.isEmpty());
}

void SceneListTest::renameResorts()
{
    import(makePanorama(dir.path(), "alpha.jpg"));
    import(makePanorama(dir.path(), "beta.jpg"));
    // Held by reference, so the checks after the rename read the changed tour.
    const Tour &tour = MainWindowTest::tour(*window);
    const QString betaId = tour.scene(1).id();
    QCOMPARE(sceneList().text(0), QString("alpha"));

    // beta is current; rename it so it sorts first.
    auto *title = window->findChild<QLineEdit *>("sceneTitle_lineEdit");
    title->setText("aardvark");
    // setText() does not emit editingFinished(), which normally comes from Return or loss of
    // focus, so the rename would not start without this.
    emit title->editingFinished();

    // The rename moves the row in the list but not the scene in the tour: it stays at index 1
    // there and in the destination box, while the list shows it at row 0. Code must not use a list
    // row as a tour index.
    QCOMPARE(tour.scene(1).sceneName(), QString("aardvark"));
    QCOMPARE(sceneList().text(0), QString("aardvark"));
    QCOMPARE(sceneList().id(0), betaId);
    QCOMPARE(destinations()->itemText(1), QString("aardvark"));
    QCOMPARE(destinations()->itemText(0), QString("alpha"));
}

void SceneListTest::deleteOnlyScene()
{
    import(makePanorama(dir.path(), "only.jpg"));
    QCOMPARE(sceneList().count(), 1);
    window->findChild<QPushButton *>("deletescene_pushButton")->click();

    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 0);
    QCOMPARE(sceneList().count(), 0);
    QCOMPARE(window->findChild<QListView *>("node_listWidget")->model()->rowCount(), 0);
    QCOMPARE(destinations()->count(), 0);
    QVERIFY(MainWindowTest::currentSceneId(*window).isEmpty());
    QVERIFY(!window->findChild<QGroupBox *>("scenedetails_groupBox")->isEnabled());
    QVERIFY(!window->findChild<QAction *>("action_Delete_Scene")->isEnabled());
    QVERIFY(!window->findChild<QPushButton *>("deletescene_pushButton")->isEnabled());
    QVERIFY(!window->findChild<QGroupBox *>("nodelist_groupBox")->isEnabled());
    // Nothing left to delete: the command is harmless.
    window->findChild<QAction *>("action_Delete_Scene")->trigger();
    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 0);
}

void SceneListTest::clickingCurrentSceneDoesNothing()
{
    import(makePanorama(dir.path(), "same.jpg"));
    const QModelIndex item = sceneList().row(0);
    const QString id = MainWindowTest::currentSceneId(*window);
    QCOMPARE(item.data(Qt::UserRole).toString(), id);
    // A view away from north and from the horizon, so that a reset would show. It is set before
    // the spy exists, which therefore counts just what the click causes.
    display()->setView(10000, 20000);
    QSignalSpy bearing(display(), &SceneViewWidget::realBearingChanged);
    ProgressHeadings headings(MainWindowTest::progressDialog(*window));

    emit sceneList().list()->clicked(item);
    // Gives a scene change started by mistake the time to run, so that the checks below would
    // notice it.
    QVERIFY(MainWindowTest::waitForWork(*window));
    // No scene change began, and the view was not turned back to north.
    QVERIFY2(headings.shown.isEmpty(), qPrintable(headings.shown.join('\n')));
    QCOMPARE(bearing.count(), 0);
    QCOMPARE(display()->currentLat(), 10000);
    QCOMPARE(display()->currentLon(), 20000);
    QCOMPARE(MainWindowTest::currentSceneId(*window), id);
    QCOMPARE(sceneList().current(), item);
}

void SceneListTest::clickingAnotherSceneShowsIt()
{
    import(makePanorama(dir.path(), "first.jpg"));
    import(makePanorama(dir.path(), "second.jpg"));
    const Tour &tour = MainWindowTest::tour(*window);
    // Set on the scene that is not on show, so the offset takes effect when the click brings that
    // scene up.
    MainWindowTest::document(*window).setSceneNorthOffset(tour.scene(0).id(), 90000);
    const QModelIndex first = sceneList().rowNamed("first");
    QVERIFY(first.isValid());

    QSignalSpy bearing(display(), &SceneViewWidget::realBearingChanged);
    emit sceneList().list()->clicked(first);
    QVERIFY(MainWindowTest::waitForWork(*window));
    QCOMPARE(MainWindowTest::currentSceneId(*window), tour.scene(0).id());
    // The view looks level towards north, whose bearing is 0.
    QCOMPARE(display()->currentLon(), 90000);
    QCOMPARE(display()->currentLat(), 0);
    // Must precede last(), which may not be called on an empty list.
    QVERIFY(!bearing.isEmpty());
    // The bearing is the longitude less the north offset: 90000 - 90000 = 0. Argument 0 of the
    // signal is the latitude, argument 1 the bearing.
    QCOMPARE(bearing.last().at(1).toInt(), 0);
}

void SceneListTest::turnAround_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<int>("newLat");
    QTest::addColumn<int>("bearing");

    // Angles are in thousandths of a degree. Turning negates the latitude and adds 180000 to the
    // longitude, wrapped at 360000: 200000 + 180000 = 380000, which becomes 20000. The new scene
    // has no north offset, so bearing and longitude are equal.
    QTest::newRow("past the back") << 30000 << 200000 << -30000 << 20000;
    QTest::newRow("to the back") << 0 << 100000 << 0 << 280000;
    QTest::newRow("from behind") << -10000 << -90000 << 10000 << 90000;
}

void SceneListTest::turnAround()
{
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(int, newLat);
    QFETCH(int, bearing);

    import(makePanorama(dir.path(), "turn.jpg"));
    display()->setView(lat, lon);
    QSignalSpy spy(display(), &SceneViewWidget::realBearingChanged);
    window->findChild<QPushButton *>("turnAround_pushButton")->click();
    // One turn must give exactly one signal; the one setView() may send came before the spy was
    // made.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toInt(), newLat);
    QCOMPARE(spy.last().at(1).toInt(), bearing);
    QCOMPARE(display()->currentLat(), newLat);
}

// Setting north stores the longitude in view as the scene's offset, so the same view then reads as
// bearing 45000 - 45000 = 0. The latitude is untouched, and the label shows 5000 as 5 whole
// degrees.
void SceneListTest::setNorth()
{
    import(makePanorama(dir.path(), "north.jpg"));
    display()->setView(5000, 45000);
    window->findChild<QPushButton *>("setNorth_pushButton")->click();
    QCOMPARE(MainWindowTest::tour(*window).scene(0).northOffsetLon(), 45000);
    QCOMPARE(window->findChild<QLabel *>("currentLon_label")->text(), QString("0"));
    QCOMPARE(window->findChild<QLabel *>("currentLat_label")->text(), QString("5"));
}

void SceneListTest::refreshWithUnknownId()
{
    import(makePanorama(dir.path(), "known.jpg"));
    // An id that no scene has clears the current scene, the title and the selection, but leaves
    // the list as it was.
    MainWindowTest::setCurrentScene(*window, "0123456789abcdef");
    QVERIFY(MainWindowTest::currentSceneId(*window).isEmpty());
    QVERIFY(window->findChild<QLineEdit *>("sceneTitle_lineEdit")->text().isEmpty());
    QVERIFY(!sceneList().hasSelection());
    QCOMPARE(sceneList().count(), 1);
}

void SceneListTest::cancelDuringImport()
{
    ProgressDialog &progress = MainWindowTest::progressDialog(*window);
    bool cancelled = false;
    // import() does not return until the work has ended, so the cancel has to come from a callback
    // that runs while progress is reported.
    ReportWatch watch(progress, [&] {
        auto *text2 = progress.findChild<QLabel *>("text2");
        // The flag limits this to one click, and the prefix waits until the building stage has
        // begun.
        if (!cancelled && progress.isVisible() && text2->text().startsWith("Building")) {
            cancelled = true;
            progress.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        }
    });
    // A size no other test uses, so its translation maps have to be built first.
    import(makePanorama(dir.path(), "cancel.jpg", 1800, 900));
    // Shows that the building stage was reached and Cancel was really clicked, so the message
    // below comes from that.
    QVERIFY(cancelled);
    QCOMPARE(watcher->messages, QStringList{"Error Changing Scene|Operation Cancelled"});
    QVERIFY(!progress.isVisible());
    // A scene is only added once its picture could be shown: nothing is left behind,
    // not even a step to undo.
    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 0);
    QCOMPARE(sceneList().count(), 0);
    QVERIFY(MainWindowTest::currentSceneId(*window).isEmpty());
    QCOMPARE(MainWindowTest::undoStack(*window).count(), 0);
}

void SceneListTest::unreadableImageShowsError()
{
    // Refused at the import already: no scene is made of it.
    const QString path = dir.path() + "/broken.jpg";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a picture");
    // Closing flushes the text to disk, so the import reads the whole file.
    f.close();
    import(path);
    QCOMPARE(
        watcher->messages,
        QStringList{"Error Importing Image|\"" + path + "\" is not an image Vantora can read. No scene was added."});
    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 0);
    // No face folder, which would be named after the picture without its extension, may be left
    // behind.
    QVERIFY(!QFileInfo::exists(dir.path() + "/broken"));

    // A picture that breaks after its import fails when the scene is shown again.
    watcher->messages.clear();
    const QString later = makePanorama(dir.path(), "later.jpg");
    import(later);
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 1);
    // The import has already written a preview here; it must go, or the last check of this test
    // would find the old file.
    QVERIFY(QDir(dir.path() + "/later").removeRecursively());
    // QFile::copy() does not overwrite, so the good picture has to be removed before the broken
    // one takes its name.
    QVERIFY(QFile::remove(later));
    QVERIFY(QFile::copy(path, later));
    // Called directly because this scene is already current, and a click on the current scene does
    // nothing.
    MainWindowTest::changeScene(*window, MainWindowTest::tour(*window).scene(0).id());
    QCOMPARE(watcher->messages, QStringList{"Error Changing Scene|Unable to Read Equirectangular Image"});
    // Unlike a failed import, a failed display keeps the scene in the tour.
    QCOMPARE(MainWindowTest::tour(*window).sceneCount(), 1);
    QVERIFY(!QFileInfo::exists(dir.path() + "/later/face000_preview.png"));
}

void SceneListTest::doBuildWithoutImage()
{
    // The null third argument is what gets reported, not the path. The cast is there because
    // QCOMPARE wants both sides of one type.
    QCOMPARE(MainWindowTest::doBuild(*window, "/nowhere.jpg", nullptr), int(InvalidPointer));
}

void SceneListTest::batchPercent()
{
    ProgressDialog &progress = MainWindowTest::progressDialog(*window);
    // The range has to reach 300 first, as a progress bar ignores values beyond its maximum. With
    // 200 already done, 50 percent of the current build gives 200 + 50 = 250.
    progress.setMaximum(300);
    MainWindowTest::setBuildProgressOffset(*window, 200);
    window->handleBuildHiresPercentUpdate(50);
    QCOMPARE(progress.findChild<QProgressBar *>("progressBar")->value(), 250);
    window->handleProgressUpdate("Building Face: 2");
    QCOMPARE(progress.findChild<QLabel *>("text2")->text(), QString("Building Face: 2"));
}

// Supplies main() with an application object, which the widgets need. The moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SceneListTest)
#include "tst_scenelist.moc"
