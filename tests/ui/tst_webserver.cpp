// The web server runner: its form, how a command line becomes a program and its
// arguments, and real servers started, fetched from and stopped.
#include "ui/serverpageaddress.h"
#include "ui/webserver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests the web server window from outside, through its fields, buttons and output text, and the
// functions that turn a command into arguments and into a page address. The process tests set a
// command and a folder, press Run, and judge by which button is enabled and what the output says.
// Starting and ending partly arrive through the event loop, so many checks are retried instead of
// made once. The two helpers here find a port for a real server and fetch a page from it.
quint16 freePort()
{
    // Listening without naming a port lets the system pick a free one. The probe closes on return,
    // which it must, as the server is to listen on that same port; 0 tells the caller that none
    // was found.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

// One plain HTTP/1.0 request; the server closes the connection after the answer.
QByteArray httpGet(quint16 port, const QByteArray &path)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // An empty answer means that nobody listens. The serving test uses this both to retry while
    // the server comes up and to prove that it is gone.
    if (!socket.waitForConnected(1000))
        return QByteArray();
    socket.write("GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    // Ends when the server closes the connection, or after three seconds without new data.
    while (socket.waitForReadyRead(3000))
        answer += socket.readAll();
    return answer;
}

} // namespace

// Keeps no state between tests: one that needs a window makes its own WebServer, so the order of
// the tests does not matter.
class WebServerTest : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void commandArguments_data();
    void commandArguments();
    void servesFolderWithSpaces();
    void programThatCannotStart_data();
    void programThatCannotStart();
    void serverEndingByItself();
    void noFolderNoServer_data();
    void noFolderNoServer();
    void pageAddress_data();
    void pageAddress();

private:
    static QPushButton *button(WebServer &w, const char *name) { return w.findChild<QPushButton *>(name); }
    static QString output(WebServer &w)
    {
        return w.findChild<QPlainTextEdit *>("webserverOutput_plainTextEdit")->toPlainText();
    }
};

void WebServerTest::form()
{
    WebServer w;
    QCOMPARE(w.objectName(), QString("WebServer"));
    QCOMPARE(w.windowTitle(), QString("Vantora Web Server"));
    QCOMPARE(w.size(), QSize(925, 392));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.findChild<QLineEdit *>("webserverCommand_lineEdit")->toolTip(), QString("Command to launch webserver."));
    // The label shows its placeholder until setFolder() is called, although folder() is already
    // empty; the two agree only from then on.
    QCOMPARE(w.findChild<QLabel *>("webserverFolder_label")->text(), QString("TextLabel"));
    QCOMPARE(button(w, "setFolder_pushButton")->text(), QString("Set"));
    QCOMPARE(button(w, "start_pushButton")->text(), QString("&Run"));
    QCOMPARE(button(w, "stop_pushButton")->text(), QString("&Stop"));
    QCOMPARE(button(w, "close_pushButton")->text(), QString("&Close"));
    auto *out = w.findChild<QPlainTextEdit *>("webserverOutput_plainTextEdit");
    QVERIFY(out->isReadOnly());
    QVERIFY(out->toPlainText().isEmpty());
    QVERIFY(button(w, "start_pushButton")->isEnabled());
    // Before the first start both buttons are enabled; they take turns only once a server has been
    // started.
    QVERIFY(button(w, "stop_pushButton")->isEnabled());
    QVERIFY(w.command().isEmpty());
    QVERIFY(w.folder().isEmpty());

    w.setCommand("php -S localhost:8000 -t %FOLDER%");
    w.setFolder("/tours/a");
    QCOMPARE(w.findChild<QLineEdit *>("webserverCommand_lineEdit")->text(),
             QString("php -S localhost:8000 -t %FOLDER%"));
    QCOMPARE(w.findChild<QLabel *>("webserverFolder_label")->text(), QString("/tours/a"));
}

void WebServerTest::commandArguments_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("default") << "php -S localhost:8000"
                             << "" << QStringList{"php", "-S", "localhost:8000"};
    // The space in the folder must not split it, so the folder goes in after the command has been
    // cut into arguments.
    QTest::newRow("folder with spaces stays one argument")
        << "php -S localhost:8000 -t %FOLDER%"
        << "/tours/My Tour" << QStringList{"php", "-S", "localhost:8000", "-t", "/tours/My Tour"};
    QTest::newRow("placeholder inside an argument") << "server --root=%FOLDER%/www"
                                                    << "/a b" << QStringList{"server", "--root=/a b/www"};
    // Each single space separates, so nothing between two spaces counts as an argument of its own.
    QTest::newRow("two spaces give an empty argument") << "php  -S"
                                                       << "" << QStringList{"php", "", "-S"};
    // The result is one empty string, not an empty list, so there is still a first entry to take
    // as the program.
    QTest::newRow("empty command") << ""
                                   << "/x" << QStringList{""};
}

void WebServerTest::commandArguments()
{
    QFETCH(QString, command);
    QFETCH(QString, folder);
    QFETCH(QStringList, expected);
    QCOMPARE(WebServer::commandArguments(command, folder), expected);
}

void WebServerTest::servesFolderWithSpaces()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/My Tour";
    QVERIFY(QDir().mkpath(folder));
    {
        // The inner block closes the file, which writes it out before the server reads it.
        QFile page(folder + "/index.html");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<p>served from my tour</p>\n");
    }
    const quint16 port = freePort();
    QVERIFY(port != 0);
    // arg() replaces only numbered markers such as %1 and leaves %FOLDER% for the window to fill
    // in.
    const QString command = QString("php -S 127.0.0.1:%1 -t %FOLDER%").arg(port);

    WebServer w;
    w.setCommand(command);
    w.setFolder(folder);
    button(w, "start_pushButton")->click();
    QVERIFY(!button(w, "start_pushButton")->isEnabled());
    QVERIFY(button(w, "stop_pushButton")->isEnabled());
    // The folder appears twice, once as the argument of -t and once as the place the server is
    // started in.
    QVERIFY2(output(w).startsWith(QString("Server Launched: php -S 127.0.0.1:%1 -t %2 in %2\n").arg(port).arg(folder)),
             qPrintable(output(w)));

    QByteArray answer;
    // The server needs a moment before it listens, so the request is repeated for up to 15
    // seconds; the last answer is kept for the next check.
    QTRY_VERIFY2_WITH_TIMEOUT((answer = httpGet(port, "/index.html")).contains("served from my tour"),
                              qPrintable(output(w) + answer), 15000);
    QVERIFY(answer.startsWith("HTTP/1.0 200") || answer.startsWith("HTTP/1.1 200"));
    // The field keeps the template, so the next start fills in the folder of then.
    QCOMPARE(w.findChild<QLineEdit *>("webserverCommand_lineEdit")->text(), command);
    QCOMPARE(w.command(), command);

    button(w, "stop_pushButton")->click();
    // Checked without waiting, so the click has to return only after the server has ended and the
    // line is written. The exit code is left open.
    QVERIFY2(output(w).contains("Server Stopped (exit code"), qPrintable(output(w)));
    QVERIFY(button(w, "start_pushButton")->isEnabled());
    QVERIFY(!button(w, "stop_pushButton")->isEnabled());
    QVERIFY(httpGet(port, "/index.html").isEmpty());
}

void WebServerTest::programThatCannotStart_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program");
    QTest::newRow("no such program") << "vantora-no-such-server -S localhost:8000"
                                     << "vantora-no-such-server";
    QTest::newRow("empty command") << ""
                                   << "";
}

void WebServerTest::programThatCannotStart()
{
    QFETCH(QString, command);
    QFETCH(QString, program);

    QTemporaryDir dir;
    WebServer w;
    w.setCommand(command);
    w.setFolder(dir.path());
    button(w, "start_pushButton")->click();
    // The failure may be reported only after the click has returned, hence the retry.
    QTRY_VERIFY(button(w, "start_pushButton")->isEnabled());
    QVERIFY(!button(w, "stop_pushButton")->isEnabled());
    const QString expected = QString("Server Failed to Start: \"%1\" could not be run").arg(program);
    QVERIFY2(output(w).contains(expected), qPrintable(output(w)));

    // Back to idle for real: Stop has nothing to stop, and Run tries again.
    const QString shown = output(w);
    button(w, "stop_pushButton")->click();
    QCOMPARE(output(w), shown);
    button(w, "start_pushButton")->click();
    QTRY_VERIFY(button(w, "start_pushButton")->isEnabled());
    // A new start replaces the earlier output; were it appended, the message would be found twice.
    QCOMPARE(output(w).count(expected), 1);
}

void WebServerTest::serverEndingByItself()
{
    QTemporaryDir dir;
    WebServer w;
    // The standard Unix command that does nothing and exits at once with code 1.
    w.setCommand("false");
    w.setFolder(dir.path());
    button(w, "start_pushButton")->click();
    QTRY_VERIFY(button(w, "start_pushButton")->isEnabled());
    QVERIFY(!button(w, "stop_pushButton")->isEnabled());
    QVERIFY2(output(w).endsWith("Server Stopped (exit code1)\n"), qPrintable(output(w)));
}

void WebServerTest::noFolderNoServer_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("why");
    QTest::newRow("no folder set") << ""
                                   << "No folder to serve: click Set and choose the folder of an exported tour.";
    QTest::newRow("folder gone") << "/nowhere/tour"
                                 << "The folder \"/nowhere/tour\" does not exist: click Set and choose the folder "
                                    "of an exported tour.";
}

// Without a folder the server would serve the editor's own working folder.
void WebServerTest::noFolderNoServer()
{
    QFETCH(QString, folder);
    QFETCH(QString, why);
    QTemporaryDir marker;
    // A file that exists only if the command really ran.
    const QString ran = marker.path() + "/ran";
    WebServer w;
    w.setCommand("touch " + ran);
    w.setFolder(folder);
    button(w, "start_pushButton")->click();
    QCOMPARE(output(w), why);
    QVERIFY(!w.isRunning());
    QVERIFY(button(w, "start_pushButton")->isEnabled());
    // Gives a program that was started after all the time to leave its file; without the pause its
    // absence would prove little.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(ran));

    // With a folder it runs.
    w.setFolder(marker.path());
    w.run();
    QTRY_VERIFY(QFile::exists(ran));
    // Waits for the process to end before the window and the folder it works in are destroyed.
    QTRY_VERIFY(!w.isRunning());
}

void WebServerTest::pageAddress_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("address");
    QTest::newRow("default") << "php -S localhost:8000"
                             << "http://localhost:8000/mtour.html";
    QTest::newRow("address and folder") << "php -S 127.0.0.1:8080 -t %FOLDER%"
                                        << "http://127.0.0.1:8080/mtour.html";
    QTest::newRow("every address") << "php -S 0.0.0.0:9000"
                                   << "http://localhost:9000/mtour.html";
    // A number standing alone is taken as the port, here 8081, with localhost as the host.
    QTest::newRow("port only") << "python3 -m http.server 8081 --directory %FOLDER%"
                               << "http://localhost:8081/mtour.html";
    // Without a host or port in the command, localhost:8000 is assumed.
    QTest::newRow("nothing to go by") << "my-server %FOLDER%"
                                      << "http://localhost:8000/mtour.html";
    // The brackets have to stay, as they keep the colons of the address apart from the one before
    // the port.
    QTest::newRow("IPv6") << "php -S [::1]:8002"
                          << "http://[::1]:8002/mtour.html";
}

void WebServerTest::pageAddress()
{
    QFETCH(QString, command);
    QFETCH(QString, address);
    QCOMPARE(serverPageAddress(command, "mtour.html").toString(), address);
}

QTEST_MAIN(WebServerTest)
#include "tst_webserver.moc"
