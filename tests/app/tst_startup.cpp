/*
 * Starts the built program as a separate process and judges it from outside, by its standard
 * output and by the settings file it writes. One table pairs arguments with the exact text
 * expected while the program stays open; the other names a project in different argument positions
 * and waits for its absolute path to reach the settings. Both tests end the process themselves,
 * since it is expected to keep running.
 */
#include "usagetext.h"

#include "model/tour.h"

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void printsAndStaysOpen_data();
    void printsAndStaysOpen();
    void opensTheProjectNamed_data();
    void opensTheProjectNamed();
};

void StartupTest::printsAndStaysOpen_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("no arguments") << QStringList() << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << usageText;
    QTest::newRow("-x") << QStringList{"-x"} << QByteArray("illegal option -- x\n" + usageText);
    QTest::newRow("-nf") << QStringList{"-nf"} << QByteArray();
    // Scanning stops at the first argument that is not an option, so this -h prints nothing.
    QTest::newRow("file then -h") << QStringList{"tour.vtp", "-h"} << QByteArray();
}

void StartupTest::printsAndStaysOpen()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, output);

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(VANTORA_PROGRAM), args);
    QVERIFY(process.waitForStarted());
    // Usage text must not end the program: the window opens and stays.
    QVERIFY2(!process.waitForFinished(3000), process.readAllStandardError().constData());
    // Read while the process still runs, so the text must already have left the program's own
    // output buffer.
    QCOMPARE(process.readAllStandardOutput(), output);
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
}

void StartupTest::opensTheProjectNamed_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("project alone") << QStringList{"My Tour.vtp"};
    QTest::newRow("after options") << QStringList{"-n", "-F", "My Tour.vtp"};
    QTest::newRow("before an option") << QStringList{"My Tour.vtp", "-f"};
    QTest::newRow("after another argument") << QStringList{"notes.txt", "My Tour.vtp"};
}

// The project's path relative to the working folder is opened as an absolute one: the
// settings the program writes then name it (the window's state is not visible from here).
void StartupTest::opensTheProjectNamed()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Tour tour;
    tour.setTitle("From the command line");
    Scene scene;
    scene.setSceneName("Hall");
    scene.setImagePath(dir.filePath("hall.jpg"));
    tour.scenes().append(scene);
    const QString project = dir.filePath("My Tour.vtp");
    QVERIFY(tour.save(project));

    QProcess process;
    // Points the program's settings and cache into the temporary folder, so the user's own are not
    // touched and the file read below holds only this run's values.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(VANTORA_PROGRAM), args);
    QVERIFY(process.waitForStarted());
    const QString conf = dir.filePath("config/vantora.org/vantora.conf");
    // Opens a new QSettings on each call, so that polling sees what the other process has written
    // since.
    auto setting = [&](const char *key) { return QSettings(conf, QSettings::IniFormat).value(key).toString(); };
    QTRY_COMPARE_WITH_TIMEOUT(setting("lastfilename"), project, 15000);
    // The value must be the project alone: in the row with notes.txt, that name must not be
    // recorded.
    QCOMPARE(setting("recentprojects"), project);
    QCOMPARE(process.state(), QProcess::Running);
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
