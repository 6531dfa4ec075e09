// File > Web Server and File > Exit through the real window: one runner that keeps
// its state, and the runner's command and folder kept from one run to the next.
#include "mainwindowaccess.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QVariant setting(const char *key)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora").value(key);
}
} // namespace

class WindowCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStartUsesDefaultCommand();
    void webServerShowsTheOneRunner();
    void exitStoresRunnerSettings();
    void frameCloseStoresNothing();
};

void WindowCommandsTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
    s.remove("webservercommand");
    s.remove("webserverfolder");
}

void WindowCommandsTest::firstStartUsesDefaultCommand()
{
    MainWindow w;
    WebServer &runner = MainWindowTest::webServer(w);
    QCOMPARE(runner.command(), QString("php -S localhost:8000"));
    QCOMPARE(runner.findChild<QLineEdit *>("webserverCommand_lineEdit")->text(), QString("php -S localhost:8000"));
    QCOMPARE(runner.folder(), QString());
    QCOMPARE(runner.findChild<QLabel *>("webserverFolder_label")->text(), QString());
}

void WindowCommandsTest::webServerShowsTheOneRunner()
{
    MainWindow w;
    w.show();
    WebServer &runner = MainWindowTest::webServer(w);
    runner.setCommand("echo still here");
    QTemporaryDir folder;
    runner.setFolder(folder.path());
    QAction *menu = w.findChild<QAction *>("action_Web_Server");
    menu->trigger();
    QVERIFY(runner.isVisible());
    runner.findChild<QPushButton *>("start_pushButton")->click();
    auto *output = runner.findChild<QPlainTextEdit *>("webserverOutput_plainTextEdit");
    QTRY_VERIFY(output->toPlainText().contains("Server Stopped (exit code0)"));

    // Closing only hides; the menu brings back the same runner with its output.
    runner.findChild<QPushButton *>("close_pushButton")->click();
    QVERIFY(!runner.isVisible());
    menu->trigger();
    menu->trigger();
    QVERIFY(runner.isVisible());
    QVERIFY(output->toPlainText().contains("still here"));
    int runners = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        runners += qobject_cast<WebServer *>(widget) != nullptr;
    QCOMPARE(runners, 1);
}

void WindowCommandsTest::exitStoresRunnerSettings()
{
    const QString command("php -S localhost:9000 -t %FOLDER%");
    {
        MainWindow w;
        w.show();
        MainWindowTest::webServer(w).setCommand(command);
        MainWindowTest::webServer(w).setFolder("/tours/a");
        w.findChild<QAction *>("actionE_xit")->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(setting("webservercommand").toString(), command);
        QCOMPARE(setting("webserverfolder").toString(), QString("/tours/a"));
    }
    MainWindow next;
    QCOMPARE(MainWindowTest::webServer(next).command(), command);
    QCOMPARE(MainWindowTest::webServer(next).folder(), QString("/tours/a"));
}

void WindowCommandsTest::frameCloseStoresNothing()
{
    const QVariant command = setting("webservercommand");
    MainWindow w;
    w.show();
    MainWindowTest::webServer(w).setCommand("changed but not kept");
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(setting("webservercommand"), command);
}

QTEST_MAIN(WindowCommandsTest)
#include "tst_windowcommands.moc"
