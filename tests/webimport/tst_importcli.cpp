// vantora-import as a script runs it: exit status and messages on standard error.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// An exitCode of -1 means the program did not end normally; no test expects it, so such a run
// fails its first check.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects both streams. The arguments go over as a list without a
// shell, so paths need no quoting.
Run runImport(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VANTORA_IMPORT_PROGRAM), arguments);
    Run run;
    // False after two minutes, and also when the program could not be started.
    if (!process.waitForFinished(120000))
        return run;
    // After a crash exitCode() is not meaningful, hence the check of exitStatus() first.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The folder must exist already. A short write counts as failure, and the file is closed when the
// function returns.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so callers compare with content that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A one-scene Pannellum tour in folder/site.
bool writeSite(const QString &folder)
{
    QImage panorama(64, 32, QImage::Format_RGB32);
    panorama.fill(Qt::darkGreen);
    // Stops at the first step that fails; the folder has to come before the files put in it.
    return QDir().mkpath(folder + "/site") && panorama.save(folder + "/site/p.jpg")
        && writeFile(folder + "/site/tour.json", R"({ "title": "Field", "panorama": "p.jpg" })");
}

// lstat looks at a link itself, not at its target. The mask drops the file type and keeps the
// permission bits; -1 for a missing path matches no mode.
int modeOf(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Names with a leading dot are listed only with QDir::Hidden. The result is sorted by name, which
// staleStagingIsRemoved relies on.
QStringList hiddenEntries(const QString &folder)
{
    return QDir(folder).entryList({".vantora-import-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Each test starts the real program as a child process and judges it by exit status, standard
// error and the files it leaves. Status 0 is success, 1 a failed import, and 2 a refused command
// line or a project that already exists.
class TestImportCli : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void badCommandLines_data();
    void badCommandLines();
    void importsAndReports();
    void failedImportFails();
    void existingProjectNeedsOverwrite_data();
    void existingProjectNeedsOverwrite();
    void staleStagingIsRemoved();
};

// Asking for help is a success, yet the text goes to standard error and standard output stays
// empty.
void TestImportCli::help()
{
    const Run run = runImport({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.startsWith("Usage: vantora-import [--overwrite] TOUR PROJECT.vtp\n"));
    QCOMPARE(run.out, QString());
}

void TestImportCli::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << "expected a tour and a project file";
    QTest::newRow("no project") << QStringList{"site"} << "expected a tour and a project file";
    QTest::newRow("three") << QStringList{"site", "a.vtp", "b.vtp"} << "expected a tour and a project file";
    // Two names follow the option, so the count is right and the option alone is at fault.
    QTest::newRow("unknown option") << QStringList{"--fast", "site", "a.vtp"} << "unknown option --fast";
}

void TestImportCli::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = runImport(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("vantora-import: " + message + "\nUsage: "), qPrintable(run.err));
}

void TestImportCli::importsAndReports()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("site")));
    QImage panorama(64, 32, QImage::Format_RGB32);
    panorama.fill(Qt::darkGreen);
    QVERIFY(panorama.save(dir.filePath("site/p.jpg")));
    QVERIFY(
        writeFile(dir.filePath("site/tour.json"),
                  R"({ "title": "Field", "panorama": "p.jpg", "hotSpots": [ { "type": "info", "text": "Tree" } ] })"));
    const Run run = runImport({dir.filePath("site"), dir.filePath("field.vtp")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("Reading the tour\nImporting Field 100%\nSaving the project\n"), qPrintable(run.err));
    // The one node counted is the info hot spot in the tour.
    QVERIFY2(
        run.err.endsWith("vantora-import: imported 1 scene(s) and 1 node(s) into " + dir.filePath("field.vtp") + "\n"),
        qPrintable(run.err));
    QVERIFY(QFile::exists(dir.filePath("field.vtp")));
    // The folder takes its name from the project file; the picture is renamed from p.jpg.
    QVERIFY(QFile::exists(dir.filePath("field-panoramas/01-scene.jpg")));
}

void TestImportCli::failedImportFails()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("site")));
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    // The brace opened after APP_DATA is not closed, so the data cannot be parsed.
    QVERIFY(writeFile(dir.filePath("site/data.js"), "var APP_DATA = { \"scenes\": [ ] ;"));
    const Run run = runImport({dir.filePath("site"), dir.filePath("out/x.vtp")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("vantora-import: Error Importing Tour: \"data.js\": "), qPrintable(run.err));
    // The project has a folder to itself, so anything left there, hidden staging included, shows
    // up.
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestImportCli::existingProjectNeedsOverwrite_data()
{
    QTest::addColumn<QString>("standing"); // what stands at p.vtp or p-panoramas
    QTest::newRow("project file") << "file";
    QTest::newRow("project is a link to a file") << "link";
    // An existence check that follows links finds nothing here, but the link must still count as
    // standing in the way.
    QTest::newRow("project is a dangling link") << "dangling";
    QTest::newRow("panoramas folder") << "folder";
    QTest::newRow("panoramas folder is a link") << "folder link";
}

// Runs the import twice on the same folder: first without the option, which must change nothing,
// then with --overwrite, which must replace what stands there.
void TestImportCli::existingProjectNeedsOverwrite()
{
    QFETCH(QString, standing);
    QTemporaryDir dir;
    QVERIFY(writeSite(dir.path()));
    QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
    // The target of the links; its bytes would change if the program wrote through one.
    QVERIFY(writeFile(dir.filePath("elsewhere/keep.vtp"), "precious"));
    const QString project = dir.filePath("p.vtp");
    const QString panoramas = dir.filePath("p-panoramas");
    if (standing == "file")
        QVERIFY(writeFile(project, "mine"));
    else if (standing == "link")
        QVERIFY(QFile::link(dir.filePath("elsewhere/keep.vtp"), project));
    else if (standing == "dangling")
        QVERIFY(QFile::link(dir.filePath("elsewhere/gone.vtp"), project));
    else if (standing == "folder")
        QVERIFY(QDir().mkpath(panoramas + "/old"));
    else
        QVERIFY(QFile::link(dir.filePath("elsewhere"), panoramas));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    Run run = runImport({dir.filePath("site"), project});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("already exists") && run.err.contains("give --overwrite to replace it"),
             qPrintable(run.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    if (standing == "file")
        QCOMPARE(readFile(project), QByteArray("mine"));

    // The child inherits this mask, which makes the modes below predictable: 0666 without 022 is
    // 0644, 0777 without 022 is 0755.
    const mode_t oldMask = ::umask(022);
    run = runImport({"--overwrite", dir.filePath("site"), project});
    ::umask(oldMask);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Replaced by files of their own; what a link pointed at is untouched.
    QCOMPARE(readFile(dir.filePath("elsewhere/keep.vtp")), QByteArray("precious"));
    QCOMPARE(QDir(dir.filePath("elsewhere")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"keep.vtp"});
    // isFile() follows links, so it would accept a link to a file; the link is ruled out
    // separately.
    QVERIFY(!QFileInfo(project).isSymLink());
    QVERIFY(QFileInfo(project).isFile());
    QVERIFY(readFile(project).contains("p-panoramas/01-scene.jpg"));
    QVERIFY(!QFileInfo(panoramas).isSymLink());
    // The old entry from the "folder" row must be gone: the folder is replaced, not merged.
    QCOMPARE(QDir(panoramas).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"01-scene.jpg"});
    // The usual modes under the user's umask, not those of temporary files.
    QCOMPARE(modeOf(project), 0644);
    QCOMPARE(modeOf(panoramas), 0755);
    QCOMPARE(modeOf(panoramas + "/01-scene.jpg"), 0644);
    QCOMPARE(hiddenEntries(dir.path()), QStringList());
}

void TestImportCli::staleStagingIsRemoved()
{
    QTemporaryDir dir;
    QVERIFY(writeSite(dir.path()));
    // A killed import's folder (its process is gone), one of an older version made
    // before this run, and one of an import still running (this test's own process).
    const QString killed = dir.filePath(".vantora-import-2147483600-AbC123");
    // A staged project file beside the folder, which has to go with it.
    const QString killedProject = killed + ".vtp";
    const QString older = dir.filePath(".vantora-import-Xy9Zq1");
    const QString running =
        dir.filePath(QStringLiteral(".vantora-import-%1-Run123").arg(QCoreApplication::applicationPid()));
    // Holds a subfolder and a file, so removing it takes a recursive delete.
    QVERIFY(QDir().mkpath(killed + "/sub"));
    QVERIFY(writeFile(killed + "/01-a.jpg", "x"));
    QVERIFY(writeFile(killedProject, "x"));
    QVERIFY(QDir().mkpath(older));
    QVERIFY(QDir().mkpath(running));
    // This older name carries no process number, leaving its age to show that it is stale. Adding
    // an entry to the folder afterwards would renew its modification time.
    const struct timeval twoMinutesAgo[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    QVERIFY(::utimes(QFile::encodeName(older).constData(), twoMinutesAgo) == 0);
    // Not ours: a name that merely starts alike.
    QVERIFY(writeFile(dir.filePath(".vantora-import-notes.txt"), "mine"));

    const Run run = runImport({dir.filePath("site"), dir.filePath("p.vtp")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Digits sort before letters, so the running import's folder comes first. The list also shows
    // that this run removed its own staging.
    QCOMPARE(hiddenEntries(dir.path()), (QStringList{QFileInfo(running).fileName(), ".vantora-import-notes.txt"}));
}

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
