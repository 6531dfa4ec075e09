// Project files through the real window: File > Recent Projects, the ".vtp" that Save
// As adds, the Open dialog's filters, and a failed Open that keeps the tour on screen.
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "shownwindow.h"

#include "ui/settingskeys.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QVariant setting(const QString &key)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora").value(key);
}

void removeSetting(const QString &key)
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora").remove(key);
}

QStringList recentSetting()
{
    // Reads the stored list, which the tests compare with the entries in the menu, so that the two
    // cannot drift apart unnoticed.
    return setting(SettingsKeys::recentProjects).toStringList();
}

// A saved project with one scene named after the file, so an open shows which one.
QString writeProject(const QString &folder, const QString &name)
{
    Tour tour;
    Scene scene;
    scene.setSceneName(name);
    scene.setImagePath(folder + "/" + name + ".jpg");
    tour.scenes().append(scene);
    tour.setTitle(name);
    const QString fileName = folder + "/" + name + ".vtp";
    // The folder must exist beforehand. A failed save gives a null name, which the callers do not
    // check; it shows up in their later comparisons.
    return tour.save(fileName) ? fileName : QString();
}

} // namespace

class ProjectFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recentProjectsKeepTheLastEight();
    void recentProjectOpens();
    void recentProjectsOfOneNameShowTheirFolders();
    void missingRecentProjectIsRemoved();
    void saveAsAddsTheSuffix_data();
    void saveAsAddsTheSuffix();
    void openOffersAllFiles();
    void failedOpenKeepsTheTour_data();
    void failedOpenKeepsTheTour();

private:
    void trigger(const char *action) { window->findChild<QAction *>(action)->trigger(); }
    const Tour &tour() { return MainWindowTest::tour(*window); }
    QMenu *recentMenu() { return window->findChild<QMenu *>("menu_Recent_Projects"); }
    QStringList recentEntries();
    void open(const QString &fileName);

    // A pointer, so that init() can give each test an empty folder of its own;
    // saveAsAddsTheSuffix() relies on this when it lists the whole folder.
    QTemporaryDir *dir = nullptr;
    MainWindow *window = nullptr;
    ModalWatcher *watcher = nullptr;
};

void ProjectFilesTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void ProjectFilesTest::init()
{
    // Has to happen before the window is shown, because a new window fills its menu from the
    // stored list. Entries left by an earlier test would otherwise spoil the expected lists.
    removeSetting(SettingsKeys::recentProjects);
    removeSetting(SettingsKeys::lastDir);
    dir = new QTemporaryDir;
    window = showMainWindow();
    watcher = new ModalWatcher;
}

void ProjectFilesTest::cleanup()
{
    // Goes in reverse order of creation, so the folder and the project files in it are removed
    // only after the window is gone.
    delete watcher;
    watcher = nullptr;
    delete window;
    window = nullptr;
    delete dir;
    dir = nullptr;
}

QStringList ProjectFilesTest::recentEntries()
{
    QStringList entries;
    // The full path is kept in the data of each action; its text shows a number and a short name,
    // which would not tell two files of the same name apart.
    for (QAction *action : recentMenu()->actions())
        entries << action->data().toString();
    return entries;
}

void ProjectFilesTest::open(const QString &fileName)
{
    // Queues the answer first, since the dialog is handled within trigger(). The command may still
    // fail or ask a question, so callers check the outcome themselves.
    watcher->fileAnswers << fileName;
    trigger("action_Open_Project");
}

void ProjectFilesTest::recentProjectsKeepTheLastEight()
{
    QVERIFY(recentMenu());
    // With the stored list removed in init() there is nothing to offer, so the submenu starts out
    // disabled.
    QVERIFY(!recentMenu()->isEnabled());
    // Right below Open Project in the File menu.
    const QList<QAction *> file = window->findChild<QMenu *>("menu_File")->actions();
    QCOMPARE(file.at(file.indexOf(window->findChild<QAction *>("action_Open_Project")) + 1),
             recentMenu()->menuAction());
    QCOMPARE(recentMenu()->title(), QString("Recent &Projects"));

    QStringList opened;
    for (int i = 0; i < 10; ++i) {
        // Prepending keeps the newest first, as the menu does: after the loop the list runs from
        // tour9 down to tour0.
        opened.prepend(writeProject(dir->path(), QString("tour%1").arg(i)));
        open(opened.first());
        QCOMPARE(tour().title(), QString("tour%1").arg(i));
    }
    // Opening one again moves it to the top instead of listing it twice.
    open(opened.at(3));
    // Mirrors the expected move. Index 3 is tour6, so the order becomes tour6, tour9, tour8,
    // tour7, tour5, tour4, tour3, tour2, and then tour1 and tour0.
    opened.move(3, 0);
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));

    // Only the first eight remain, so tour1 and tour0 drop out.
    const QStringList expected = opened.mid(0, 8);
    QCOMPARE(recentEntries(), expected);
    QCOMPARE(recentSetting(), expected);
    QVERIFY(recentMenu()->isEnabled());
    // The ampersand makes the digit a keyboard mnemonic.
    QCOMPARE(recentMenu()->actions().first()->text(), QString("&1 tour6.vtp"));

    // The list outlives the window.
    delete window;
    // Storing the new window in the member lets cleanup() delete it like the first one.
    window = showMainWindow();
    QCOMPARE(recentEntries(), expected);
}

// Two projects called tour.vtp in different folders: both entries say which folder.
void ProjectFilesTest::recentProjectsOfOneNameShowTheirFolders()
{
    // The subfolders must exist before writeProject() can save into them.
    QVERIFY(QDir(dir->path()).mkpath("a") && QDir(dir->path()).mkpath("b"));
    const QString first = writeProject(dir->path() + "/a", "tour");
    const QString second = writeProject(dir->path() + "/b", "tour");
    // A name that occurs once, to show that the folder is added only to entries that clash.
    const QString other = writeProject(dir->path(), "other");
    open(first);
    open(second);
    open(other);
    QCOMPARE(recentEntries(), (QStringList{other, second, first}));
    const QList<QAction *> entries = recentMenu()->actions();
    QCOMPARE(entries.at(0)->text(), QString("&1 other.vtp"));
    QCOMPARE(entries.at(1)->text(),
             QString("&2 tour.vtp \u2014 ") + QDir::toNativeSeparators(QFileInfo(second).absolutePath()));
    QCOMPARE(entries.at(2)->text(),
             QString("&3 tour.vtp \u2014 ") + QDir::toNativeSeparators(QFileInfo(first).absolutePath()));
}

void ProjectFilesTest::recentProjectOpens()
{
    const QString first = writeProject(dir->path(), "first");
    const QString second = writeProject(dir->path(), "second");
    open(first);
    open(second);
    QCOMPARE(tour().title(), QString("second"));

    // The project opened last is at index 0, so index 1 is "first". Opening it from the menu also
    // moves it to the top.
    recentMenu()->actions().at(1)->trigger();
    QCOMPARE(tour().title(), QString("first"));
    QCOMPARE(setting(SettingsKeys::lastFileName).toString(), first);
    QCOMPARE(recentEntries(), (QStringList{first, second}));

    // A saved tour joins the list too.
    MainWindowTest::editTour(*window, [&](Tour &t) { t.setTitle("changed"); });
    const QString third = dir->path() + "/third.vtp";
    watcher->fileAnswers << third;
    trigger("action_Save_Project_As");
    QVERIFY(QFile::exists(third));
    QCOMPARE(recentEntries(), (QStringList{third, first, second}));
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
}

void ProjectFilesTest::missingRecentProjectIsRemoved()
{
    const QString kept = writeProject(dir->path(), "kept");
    const QString gone = writeProject(dir->path(), "gone");
    open(kept);
    open(gone);
    QVERIFY(QFile::remove(gone));
    // Opening "kept" again puts the deleted project at index 1 and leaves an existing one on
    // screen, so the check on the title can show that the failed open changed nothing.
    open(kept);
    QCOMPARE(recentEntries(), (QStringList{kept, gone}));
    const QString titleBefore = tour().title();

    recentMenu()->actions().at(1)->trigger();
    QCOMPARE(watcher->messages,
             QStringList{"Recent Projects|The project \"" + QDir::toNativeSeparators(gone)
                         + "\" no longer exists. It has been taken off the list of recent projects."});
    QCOMPARE(recentEntries(), QStringList{kept});
    // The entry has to leave the stored list as well, or it would come back with the next window.
    QCOMPARE(recentSetting(), QStringList{kept});
    QCOMPARE(tour().title(), titleBefore);
}

void ProjectFilesTest::saveAsAddsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "my tour"
                               << "my tour.vtp";
    QTest::newRow("suffix typed") << "my tour.vtp"
                                  << "my tour.vtp";
    // A name that already has a suffix is left alone, whatever the suffix is: "my.tour" does not
    // become "my.tour.vtp".
    QTest::newRow("other suffix kept") << "my.tour"
                                       << "my.tour";
}

void ProjectFilesTest::saveAsAddsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    MainWindowTest::editTour(*window, [&](Tour &t) { t.setTitle("Suffix"); });
    watcher->fileAnswers << dir->path() + "/" + typed;
    trigger("action_Save_Project_As");
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));

    const QString fileName = dir->path() + "/" + written;
    QVERIFY(QFile::exists(fileName));
    // Compares the whole folder, so a second file left under the typed name would fail the test
    // too.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(setting(SettingsKeys::lastFileName).toString(), fileName);
    QVERIFY(!tour().isModified());
}

void ProjectFilesTest::openOffersAllFiles()
{
    QStringList filters;
    // The filters exist only while the dialog is open, and open() returns after it has closed, so
    // a callback run by the watcher has to collect them in between. It must be set before open().
    watcher->onTick = [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(widget))
                filters = dialog->nameFilters();
    };
    // A project saved by an older version under a name without suffix still opens.
    const QString plain = writeProject(dir->path(), "plain");
    // Saving through the window would add the suffix, so the bare name is made by renaming.
    QVERIFY(QFile::rename(plain, dir->path() + "/plain"));
    open(dir->path() + "/plain");
    QCOMPARE(filters, (QStringList{"Vantora Project Files (*vtp)", "All Files (*)"}));
    QCOMPARE(tour().title(), QString("plain"));
}

void ProjectFilesTest::failedOpenKeepsTheTour_data()
{
    QTest::addColumn<QString>("content"); // "" for a file that does not exist
    QTest::addColumn<bool>("fromDialog"); // else as named on the command line
    QTest::newRow("not a project, dialog") << "\x01\x02 no project here \xff" << true;
    QTest::newRow("not a project, command line") << "\x01\x02 no project here \xff" << false;
    // Empty content means that the test writes no file at all, so the path it opens does not
    // exist.
    QTest::newRow("missing file, command line") << "" << false;
}

void ProjectFilesTest::failedOpenKeepsTheTour()
{
    QFETCH(QString, content);
    QFETCH(bool, fromDialog);
    const QString good = writeProject(dir->path(), "good");
    // Makes "good" the current project and the only recent entry, the state that the checks at the
    // end expect to find again.
    open(good);
    // An unsaved change, dropped by the answer to the question... unless the open fails.
    MainWindowTest::editTour(*window, [&](Tour &t) { t.setAuthor("Someone"); });
    const QString bad = dir->path() + "/bad.vtp";
    if (!content.isEmpty()) {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toLatin1());
    }
    // Discard gives permission to drop the change, so only the failure to read the file can be
    // what saves the tour.
    watcher->questionAnswers << QMessageBox::Discard;
    if (fromDialog)
        open(bad);
    else
        QVERIFY(!window->openProject(bad));

    // Each row gives the same two messages in the same order, question and then error, whether the
    // file came from the dialog or from a direct call to openProject().
    QCOMPARE(watcher->messages,
             (QStringList{"Vantora|Save changes to the tour?",
                          "Error Opening Project|The project \"" + QDir::toNativeSeparators(bad)
                              + "\" could not be read."}));
    QCOMPARE(tour().title(), QString("good"));
    QCOMPARE(tour().author(), QString("Someone"));
    QVERIFY(tour().isModified());
    QCOMPARE(tour().sceneCount(), 1);
    // The name that failed reaches neither the current file name nor the recent list, so a later
    // Save still goes to good.vtp.
    QCOMPARE(setting(SettingsKeys::lastFileName).toString(), good);
    QCOMPARE(recentEntries(), QStringList{good});
}

QTEST_MAIN(ProjectFilesTest)
#include "tst_projectfiles.moc"
