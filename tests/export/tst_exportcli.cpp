// vantora-export as a script runs it: exit status, messages on standard error, the
// exported folder, with the viewer libraries of the build tree.

#include "exportfixture.h"
#include "model/tour.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using ExportFixture::Run;

// Runs with the fixture's default limit of five minutes. A crash or timeout gives -1, which is
// none of the codes expected below (0, 1 and 2), so it cannot pass for an orderly refusal.
Run runExport(const QStringList &arguments)
{
    return ExportFixture::runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), arguments);
}

// A saved two-scene project whose faces are already built.
QString writeProject(const QTemporaryDir &dir, const QString &title = QStringLiteral("Tour"))
{
    // Only faces are written: living.jpg and hall.jpg themselves never exist, so an export depends
    // on the face folders staying in place. The result is empty when a face or the project cannot
    // be saved, which callers check before they run the exporter. The files live only as long as
    // the caller's temporary folder.
    Tour tour;
    tour.setTitle(title);
    const QString first = dir.filePath("images/living.jpg");
    const QString second = dir.filePath("images/hall.jpg");
    if (!ExportFixture::writeFaces(first, 256, 0) || !ExportFixture::writeFaces(second, 256, 1))
        return QString();
    tour.scenes().append(ExportFixture::scene(QStringLiteral("Living Room"), first));
    tour.scenes().append(ExportFixture::scene(QStringLiteral("Hall"), second));
    // Must follow the appends, since the id is read from the scene already in the tour.
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    const QString project = dir.filePath("tour.vtp");
    return tour.save(project) ? project : QString();
}

} // namespace

// Each test starts the exporter as a separate process, and those that need files use their own
// temporary folder, so the tests do not depend on their order. Exit codes carry the outcome: 0 for
// success or help, 1 for a project that cannot be exported, 2 for a wrong command line.
class TestExportCli : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void badCommandLines_data();
    void badCommandLines();
    void exports_data();
    void exports();
    void validationFailure();
    void unreadableProject();
    void failedSceneFails();
    void overwriteLibraryFiles();
};

// Help that was asked for exits with 0, yet its text goes to standard error like the other
// messages, and standard output stays empty.
void TestExportCli::help()
{
    const Run run = runExport({"-h"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.startsWith("Usage: vantora-export --marzipano|--pannellum [--overwrite-library-files] "
                               "PROJECT.vtp OUTPUT_FOLDER\n"));
    QCOMPARE(run.out, QString());
}

void TestExportCli::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Paths are missing here too, but the message about the viewer is the one expected, so that
    // complaint has to come first.
    QTest::newRow("nothing") << QStringList() << "choose --marzipano or --pannellum";
    QTest::newRow("no viewer") << QStringList{"a.vtp", "out"} << "choose --marzipano or --pannellum";
    QTest::newRow("both viewers") << QStringList{"--marzipano", "--pannellum", "a.vtp", "out"}
                                  << "choose one of --marzipano and --pannellum";
    QTest::newRow("no folder") << QStringList{"--pannellum", "a.vtp"} << "expected a project file and an output folder";
    QTest::newRow("unknown option") << QStringList{"--marzipano", "--fast", "a.vtp", "out"} << "unknown option --fast";
}

void TestExportCli::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = runExport(arguments);
    QCOMPARE(run.exitCode, 2);
    // Matching from the first character pins the order: the specific message, then the usage text
    // on the next line.
    QVERIFY2(run.err.startsWith("vantora-export: " + message + "\nUsage: "), qPrintable(run.err));
}

void TestExportCli::exports_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("files");
    // The lists are samples, not the whole output: pages, scripts, a library file and tiles. The
    // scene "Living Room" is expected in a folder without the space, LivingRoom.
    QTest::newRow("marzipano") << "--marzipano" << QStringList{"mtour.html",
                                                               "mtour.js",
                                                               "marzipano.js",
                                                               "vticons/winfo.png",
                                                               "LivingRoom/1/f/0/0.jpg",
                                                               "Hall/preview.jpg"};
    QTest::newRow("pannellum") << "--pannellum"
                               << QStringList{"ptour.html", "ptour.js", "pannellum.js", "pannellum.css",
                                              "LivingRoom/1/u/0/0.jpg"};
}

void TestExportCli::exports()
{
    QFETCH(QString, option);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString project = writeProject(dir);
    QVERIFY(!project.isEmpty());
    const QString output = dir.filePath("site/new"); // created when missing
    const Run run = runExport({option, project, output});
    QCOMPARE(run.exitCode, 0);
    for (const QString &file : files)
        QVERIFY2(QFile::exists(output + "/" + file), qPrintable(file));
    // Standard error is no terminal here: one line per step, nothing redrawn.
    QVERIFY2(run.err.contains("[1/2] Exporting Living Room 100%\n[2/2] Exporting Hall 100%\n"), qPrintable(run.err));
    QVERIFY(!run.err.contains('\r'));
    // The program reports the cleaned form of the path, so the expected text is cleaned as well.
    QVERIFY(run.err.endsWith("vantora-export: exported 2 scene(s) to " + QDir::cleanPath(output) + "\n"));
    QCOMPARE(run.out, QString());
}

void TestExportCli::validationFailure()
{
    QTemporaryDir dir;
    // The empty title is the only difference from the project that exports successfully.
    const QString project = writeProject(dir, QString());
    QVERIFY(!project.isEmpty());
    const Run run = runExport({"--marzipano", project, dir.filePath("out")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Error: Tour Title Not Defined.  Please configure in Tour/Properties"),
             qPrintable(run.err));
    // Validation has to happen before anything is written, so not even the output folder may
    // appear.
    QVERIFY(!QFile::exists(dir.filePath("out")));
}

void TestExportCli::unreadableProject()
{
    QTemporaryDir dir;
    // No file of this name is ever created in the fresh temporary folder.
    const Run run = runExport({"--pannellum", dir.filePath("none.vtp"), dir.filePath("out")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains("cannot read the project file"));
}

void TestExportCli::failedSceneFails()
{
    QTemporaryDir dir;
    const QString project = writeProject(dir);
    QVERIFY(!project.isEmpty());
    // Takes away the faces of the second scene. The exporter then needs hall.jpg, which was never
    // written, so the failure comes from that scene while Living Room is still complete.
    QVERIFY(QDir(dir.filePath("images/hall")).removeRecursively());
    const Run run = runExport({"--pannellum", project, dir.filePath("out")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("vantora-export: Error Exporting Tour: Unable to Read Equirectangular Image"),
             qPrintable(run.err));
    // One failed scene fails the whole export, and the tour script must not be left behind as if
    // the tour were usable.
    QVERIFY(!QFile::exists(dir.filePath("out/ptour.js")));
}

void TestExportCli::overwriteLibraryFiles()
{
    QTemporaryDir dir;
    const QString project = writeProject(dir);
    QVERIFY(!project.isEmpty());
    const QString output = dir.filePath("out");
    QDir().mkpath(output);
    QFile stale(output + "/pannellum.js");
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    // Closing flushes the five bytes to disk before the exporter, another process, looks at the
    // file.
    stale.close();

    QCOMPARE(runExport({"--pannellum", project, output}).exitCode, 0);
    // Five bytes is the length of "stale": without the option an existing library file is kept,
    // though the export succeeds.
    QCOMPARE(QFileInfo(output + "/pannellum.js").size(), 5);
    QCOMPARE(runExport({"--overwrite-library-files", "--pannellum", project, output}).exitCode, 0);
    // The second run goes to the same folder, so only the option can explain the change. Any size
    // above 1000 shows that the placeholder was replaced, without tying the test to one library
    // version.
    QVERIFY(QFileInfo(output + "/pannellum.js").size() > 1000);
}

// No GUI application is created; filling rectangles in a QImage and saving it works without one,
// whereas drawing text in the fixture would need it.
QTEST_GUILESS_MAIN(TestExportCli)
#include "tst_exportcli.moc"
