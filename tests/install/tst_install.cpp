/*
 * Runs the build's install step into a temporary prefix and probes the result from outside: some
 * tests read installed files, others start the installed programs as child processes. initTestCase
 * fills the prefix before the test functions run, and they share it, while generated projects and
 * exports go into a second temporary folder. Programs that end by themselves go through run, which
 * returns standard output and passes back the exit code and error text. usageOf adds a second path
 * for the editor, which stays open after printing its usage. Version and release date are compared
 * with compile-time macros, so the tree is held against the build it came from.
 */
#include "app/version.h"
#include "model/scene.h"
#include "model/tour.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Installs into a temporary prefix once and checks the tree a user gets from it: the
// programs, the viewer libraries they find beside themselves, the desktop entry, the
// icons, the metainfo and the manual, and that the installed exporter really exports.
class InstallTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void treeHoldsEverything_data();
    void treeHoldsEverything();
    void libraryListsNameInstalledFiles_data();
    void libraryListsNameInstalledFiles();
    void desktopEntryIsValid();
    void projectFilesOpenInVantora();
    void installedExporterWritesTour_data();
    void installedExporterWritesTour();
    void exporterFailsOnMissingProject();
    void usageAgreesWithManual_data();
    void usageAgreesWithManual();
    void versionsAgree();

private:
    // Joins the path to the prefix without checking that anything exists there; the path must be
    // relative.
    QString prefixPath(const QString &relative) const { return prefix.filePath(relative); }
    QString makeProject(const QString &folder);
    QByteArray usageOf(const QString &program) const;
    // exitCode is written on every path and must not be null; errors may be null when the caller
    // has no use for the error text.
    static QByteArray run(const QString &program, const QStringList &args, int *exitCode, QByteArray *errors = nullptr);

    // Both folders are deleted with their contents when the test object goes, so files written by
    // one test row stay available to the later ones.
    QTemporaryDir prefix;
    QTemporaryDir work;
};

// Qt Test calls this before the first test function and runs none of them if a check here fails,
// so the other tests can take an installed tree for granted.
void InstallTest::initTestCase()
{
    QVERIFY(prefix.isValid());
    QVERIFY(work.isValid());
    QProcess install;
    // With both channels merged, the failure message below carries the errors as well as the
    // normal output of the install.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(VANTORA_CMAKE),
                  {"--install", QStringLiteral(VANTORA_BUILD_DIR), "--prefix", prefix.path()});
    // The limit is two minutes. A program that could not be started also gives false here.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

void InstallTest::treeHoldsEverything_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("editor") << "bin/vantora" << true;
    QTest::newRow("exporter") << "bin/vantora-export" << true;
    QTest::newRow("importer") << "bin/vantora-import" << true;
    QTest::newRow("marzipano list") << "lib/Vantora/marzipano/files.lst" << false;
    QTest::newRow("marzipano template") << "lib/Vantora/marzipano/mtour.html" << false;
    QTest::newRow("pannellum list") << "lib/Vantora/pannellum/files.lst" << false;
    QTest::newRow("pannellum template") << "lib/Vantora/pannellum/ptour.html" << false;
    QTest::newRow("desktop entry") << "share/applications/org.vantora.Vantora.desktop" << false;
    QTest::newRow("metainfo") << "share/metainfo/org.vantora.Vantora.metainfo.xml" << false;
    QTest::newRow("project file type") << "share/mime/packages/org.vantora.Vantora.xml" << false;
    QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/org.vantora.Vantora.svg" << false;
    QTest::newRow("small icon") << "share/icons/hicolor/24x24/apps/org.vantora.Vantora.png" << false;
    QTest::newRow("large icon") << "share/icons/hicolor/512x512/apps/org.vantora.Vantora.png" << false;
    QTest::newRow("readme") << "share/doc/vantora/README.md" << false;
    QTest::newRow("manual") << "share/doc/vantora/docs/manual.md" << false;
}

void InstallTest::treeHoldsEverything()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo info(prefixPath(path));
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(path + " missing or empty"));
    // A false flag asks for nothing: the rows for data files do not claim that the execute bit is
    // absent.
    if (executable)
        QVERIFY(info.isExecutable());
}

void InstallTest::libraryListsNameInstalledFiles_data()
{
    QTest::addColumn<QString>("library");
    QTest::newRow("marzipano") << "marzipano";
    QTest::newRow("pannellum") << "pannellum";
}

void InstallTest::libraryListsNameInstalledFiles()
{
    QFETCH(QString, library);
    const QDir folder(prefixPath("lib/Vantora/" + library));
    QFile list(folder.filePath("files.lst"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    int named = 0;
    for (const QByteArray &raw : list.readAll().split('\n')) {
        // Trimming also removes a carriage return. A list ending in a line break yields one empty
        // last piece ("a\nb\n" splits into "a", "b" and ""), which the next check skips.
        const QString name = QString::fromUtf8(raw).trimmed();
        if (name.isEmpty())
            continue;
        ++named;
        QVERIFY2(QFileInfo(folder.filePath(name)).isFile(), qPrintable(name + " not installed"));
    }
    // Without this count an empty list would pass, because the loop would have had nothing to
    // check.
    QVERIFY(named > 0);
}

void InstallTest::desktopEntryIsValid()
{
    // The validator is an optional tool of the machine running the tests, so its absence skips the
    // test instead of failing it.
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    int exitCode = -1;
    QByteArray errors;
    const QByteArray out =
        run(validator, {prefixPath("share/applications/org.vantora.Vantora.desktop")}, &exitCode, &errors);
    QVERIFY2(exitCode == 0, (out + errors).constData());
}

// The entry takes a file and names the project type, and the type file is one the
// desktop's MIME database takes: "*.vtp" then maps to that type.
void InstallTest::projectFilesOpenInVantora()
{
    QFile entry(prefixPath("share/applications/org.vantora.Vantora.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = entry.readAll().split('\n');
    // The list is searched for a whole line equal to this text, so even a trailing space in the
    // entry would fail the check.
    QVERIFY(lines.contains("Exec=vantora %f"));
    QVERIFY(lines.contains("MimeType=application/x-vantora-project;"));

    // The entry's own lines have been checked by now, so a machine without the updater still fails
    // on a wrong entry before it gets to the skip.
    const QString updater = QStandardPaths::findExecutable("update-mime-database");
    if (updater.isEmpty())
        QSKIP("update-mime-database is not installed (package shared-mime-info)");
    // The updater writes its database beside the packages folder it reads. Working on a copy keeps
    // those generated files out of the installed prefix.
    QTemporaryDir data;
    QVERIFY(QDir().mkpath(data.filePath("mime/packages")));
    QVERIFY(QFile::copy(prefixPath("share/mime/packages/org.vantora.Vantora.xml"),
                        data.filePath("mime/packages/org.vantora.Vantora.xml")));
    int exitCode = -1;
    QByteArray errors;
    const QByteArray out = run(updater, {data.filePath("mime")}, &exitCode, &errors);
    QVERIFY2(exitCode == 0, (out + errors).constData());
    QFile globs(data.filePath("mime/globs2"));
    QVERIFY(globs.open(QIODevice::ReadOnly));
    // Lines of globs2 have the form weight:type:pattern. The leading colon ties the match to the
    // start of the type and leaves the weight open.
    QVERIFY(globs.readAll().contains(":application/x-vantora-project:*.vtp"));
}

// Builds a one-scene project in the folder and returns the path of the saved file, or an empty
// string when the picture or the project cannot be saved. The caller has to check for that.
QString InstallTest::makeProject(const QString &folder)
{
    // The result is not looked at, since saving the picture into a folder that does not exist
    // fails just below.
    QDir().mkpath(folder);
    // Four quarters of distinct colours, so a broken export shows as a missing scene
    // folder or tile rather than passing on a blank picture.
    QImage panorama(1024, 512, QImage::Format_RGB32);
    QPainter painter(&panorama);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(i * 256, 0, 256, 512, colours[i]);
    painter.end();
    // Picture and scene are both named with a space, while the export rows expect the scene folder
    // HallWay without one.
    const QString image = folder + "/Hall Way.jpg";
    if (!panorama.save(image))
        return QString();

    Tour tour;
    tour.setTitle(QStringLiteral("Installed Tour"));
    Scene scene;
    scene.setSceneName(QStringLiteral("Hall Way"));
    scene.setImagePath(image);
    tour.scenes().append(scene);
    // The id is read back from the tour, so the scene has to be appended first.
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    const QString project = folder + "/tour.vtp";
    return tour.save(project) ? project : QString();
}

void InstallTest::installedExporterWritesTour_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("marzipano") << "--marzipano"
                               << QStringList{"mtour.html", "mtour.js", "HallWay/preview.jpg", "HallWay/1/f/0/0.jpg"};
    QTest::newRow("pannellum") << "--pannellum"
                               << QStringList{"ptour.html", "ptour.js", "HallWay/preview.jpg", "HallWay/1/f/0/0.jpg"};
}

void InstallTest::installedExporterWritesTour()
{
    QFETCH(QString, option);
    QFETCH(QStringList, files);
    // mid(2) drops the two dashes: "--marzipano" becomes "marzipano", which names the project
    // folder, the output folder and the library folder. Each row thus has its own project and
    // output.
    const QString project = makeProject(work.filePath("project " + option.mid(2)));
    QVERIFY(!project.isEmpty());
    const QString output = work.filePath("out " + option.mid(2));

    int exitCode = -1;
    QByteArray errors;
    run(prefixPath("bin/vantora-export"), {option, project, output}, &exitCode, &errors);
    QVERIFY2(exitCode == 0, errors.constData());
    // The size of a missing file is reported as 0, so this one check catches missing and empty
    // files alike.
    for (const QString &file : files)
        QVERIFY2(QFileInfo(output + "/" + file).size() > 0, qPrintable(file + " not written"));

    // The library files come from the installed tree next to the program.
    const QString library = prefixPath("lib/Vantora/" + option.mid(2) + "/files.lst");
    QFile list(library);
    QVERIFY(list.open(QIODevice::ReadOnly));
    for (const QByteArray &raw : list.readAll().split('\n')) {
        const QString name = QString::fromUtf8(raw).trimmed();
        if (!name.isEmpty())
            QVERIFY2(QFileInfo(output + "/" + name).isFile(), qPrintable(name + " not copied"));
    }
}

void InstallTest::exporterFailsOnMissingProject()
{
    // Starts at 0, the value the check below rejects, so the test cannot pass on a code that was
    // never set.
    int exitCode = 0;
    QByteArray errors;
    run(prefixPath("bin/vantora-export"), {"--marzipano", work.filePath("no such.vtp"), work.filePath("nowhere")},
        &exitCode, &errors);
    QVERIFY(exitCode != 0);
    QVERIFY(!errors.trimmed().isEmpty());
    QVERIFY(!QFileInfo::exists(work.filePath("nowhere/mtour.html")));
}

void InstallTest::usageAgreesWithManual_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("vantora-export") << "bin/vantora-export";
    QTest::newRow("vantora-import") << "bin/vantora-import";
    QTest::newRow("vantora") << "bin/vantora";
}

void InstallTest::usageAgreesWithManual()
{
    QFETCH(QString, program);
    QFile manualFile(QStringLiteral(VANTORA_MANUAL));
    QVERIFY(manualFile.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(manualFile.readAll());

    const QByteArray usage = usageOf(program);
    // Dropping empty parts makes last() the last line with text, even though the output ends in a
    // line break. A program that failed gives no lines at all, because usageOf returns nothing for
    // it.
    const QStringList lines = QString::fromUtf8(usage).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // The last line names the version, which the manual leaves to the program.
    QCOMPARE(lines.last(), QStringLiteral("Vantora " VANTORA_VERSION));
    // Every other line the program prints is in the manual word for word, and every
    // option it names is explained there.
    for (const QString &line : lines.mid(0, lines.size() - 1)) {
        QVERIFY2(manual.contains(line), qPrintable("manual lacks: " + line));
        // The look-behind refuses a dash that follows a word character or another dash, so
        // "vantora-export" does not yield "-export", while "--marzipano" is captured whole.
        const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[A-Za-z][\\w-]*)"));
        auto it = option.globalMatch(line);
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            // An option counts as explained when it opens a code span, either alone as in `-h` or
            // followed by a comma and more text.
            QVERIFY2(manual.contains("`" + name + "`") || manual.contains("`" + name + ","),
                     qPrintable("manual does not explain " + name));
        }
    }
}

// The installed metainfo announces the release that the programs name.
void InstallTest::versionsAgree()
{
    QFile file(prefixPath("share/metainfo/org.vantora.Vantora.metainfo.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The loop stops at the first release element in the file, so the current release has to stand
    // above older ones. It also stops on malformed XML and at the end of the file: hasError
    // catches the former and isStartElement a file without any release.
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !(xml.isStartElement() && xml.name() == QLatin1String("release")))
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(xml.isStartElement());
    const QString version = xml.attributes().value("version").toString();
    QCOMPARE(version, QStringLiteral(VANTORA_VERSION));
    QCOMPARE(xml.attributes().value("date").toString(), QStringLiteral(VANTORA_RELEASE_DATE));
    for (const QString program : {"bin/vantora", "bin/vantora-export", "bin/vantora-import"}) {
        const QStringList lines = QString::fromUtf8(usageOf(program)).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.last(), "Vantora " + version);
    }
}

// What `program -h` prints, on either stream.
QByteArray InstallTest::usageOf(const QString &program) const
{
    // The names of the exporter and importer go on after "vantora", so this ending picks out the
    // editor.
    if (!program.endsWith("bin/vantora")) {
        int exitCode = -1;
        QByteArray errors;
        // Standard output comes first, then the error text, which run has filled in by the time
        // the two are joined.
        const QByteArray usage = run(prefixPath(program), {"-h"}, &exitCode, &errors) + errors;
        // A failed exit gives an empty result, which both callers reject as having no lines.
        return exitCode == 0 ? usage : QByteArray();
    }
    // The editor prints its usage and then opens its window: read, then close it.
    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the editor open its window without a display. run would not do
    // here, as it removes this variable and waits for the program to end.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    editor.setProcessEnvironment(env);
    editor.start(prefixPath(program), {"-h"});
    if (!editor.waitForStarted())
        return QByteArray();
    QByteArray usage;
    // Waiting this way keeps the event loop turning so that output can arrive. It gives up after
    // ten seconds without a full line, and the result then stays empty.
    if (QTest::qWaitFor([&editor] { return editor.bytesAvailable() > 0 && editor.canReadLine(); }, 10000)) {
        // The first line does not mean that the whole usage has arrived, so the rest gets a little
        // more time.
        QTest::qWait(300);
        usage = editor.readAllStandardOutput();
    }
    editor.kill();
    // Waits for the killed process to be gone, so the QProcess is not destroyed while its program
    // still runs.
    editor.waitForFinished();
    return usage;
}

// Starts a program without display settings and waits for it to end. The exit code is the
// program's own after a normal exit and -1 after a crash, a timeout or a failed start.
QByteArray InstallTest::run(const QString &program, const QStringList &args, int *exitCode, QByteArray *errors)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The exporter must work without any display.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // A platform chosen for the test run itself must not reach the program and hide that it needs
    // a display.
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.start(program, args);
    // The limit is five minutes; a program that could not be started also ends up here.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        *exitCode = -1;
        // errors is left untouched on this path, so a caller sees -1 without any error text.
        return QByteArray();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// A core application is enough: it supplies the event loop for the waits, and makeProject fills
// rectangles in a QImage, which needs no window system.
QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
