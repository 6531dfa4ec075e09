// vantora-import as a script runs it: exit status and messages on standard error.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runImport(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VANTORA_IMPORT_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestImportCli : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void badCommandLines_data();
    void badCommandLines();
    void importsAndReports();
    void failedImportFails();
};

void TestImportCli::help()
{
    const Run run = runImport({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.startsWith("Usage: vantora-import TOUR PROJECT.vtp\n"));
    QCOMPARE(run.out, QString());
}

void TestImportCli::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << "expected a tour and a project file";
    QTest::newRow("no project") << QStringList{"site"} << "expected a tour and a project file";
    QTest::newRow("three") << QStringList{"site", "a.vtp", "b.vtp"} << "expected a tour and a project file";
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
    QVERIFY(writeFile(dir.filePath("site/tour.json"),
                      R"({ "title": "Field", "panorama": "p.jpg", "hotSpots": [ { "type": "info", "text": "Tree" } ] })"));
    const Run run = runImport({dir.filePath("site"), dir.filePath("field.vtp")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("Reading the tour\nImporting Field 100%\nSaving the project\n"), qPrintable(run.err));
    QVERIFY2(run.err.endsWith("vantora-import: imported 1 scene(s) and 1 node(s) into " + dir.filePath("field.vtp") + "\n"),
             qPrintable(run.err));
    QVERIFY(QFile::exists(dir.filePath("field.vtp")));
    QVERIFY(QFile::exists(dir.filePath("field-panoramas/01-scene.jpg")));
}

void TestImportCli::failedImportFails()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("site")));
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    QVERIFY(writeFile(dir.filePath("site/data.js"), "var APP_DATA = { \"scenes\": [ ] ;"));
    const Run run = runImport({dir.filePath("site"), dir.filePath("out/x.vtp")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("vantora-import: Error Importing Tour: \"data.js\": "), qPrintable(run.err));
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
