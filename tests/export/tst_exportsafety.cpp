// An export writes only inside its folder, never over the tour's own files, and never
// calls a failure a success: planted links, sources in the way, full disks.

#include "exportfixture.h"
#include "export/exportfiles.h"
#include "export/exporticons.h"
#include "export/libraryfiles.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "model/nodetype.h"
#include "model/tour.h"
#include "processing/faces/face.h"
#include "processing/faces/sceneimage.h"
#include "processing/tiles/tilepyramid.h"
#include "processing/files/wholefile.h"

#include <QImageReader>
#include <QJsonDocument>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <unistd.h>

using ExportFixture::readFile;
using ExportFixture::writeFile;

namespace {

using ExportFixture::Run;

// Starts the built command-line program as a process of its own, at a path the build passes in as
// a macro. The tests see what a user would see: exit code, error output and the files left behind.
Run runExport(const QStringList &arguments)
{
    return ExportFixture::runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), arguments);
}

// A saved project of one scene named Hall, its faces already built.
QString writeProject(const QString &projectPath, const QString &imagePath, int faceSize = 256,
                     const QString &name = QStringLiteral("Hall"))
{
    // Returns the project path, or an empty string when the faces or the project cannot be
    // written, so callers need one isEmpty check before they start the export.
    Tour tour;
    tour.setTitle(QStringLiteral("Tour"));
    if (!ExportFixture::writeFaces(imagePath, faceSize, 0))
        return QString();
    tour.scenes().append(ExportFixture::scene(name, imagePath));
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    // The project may lie deeper than the image, as in "site/Hall/preview.jpg", so its folder is
    // made before saving.
    QDir().mkpath(QFileInfo(projectPath).absolutePath());
    return tour.save(projectPath) ? projectPath : QString();
}

// A small file system of its own, so it can be filled. Root only.
class SmallDisk
{
public:
    explicit SmallDisk(const QString &mountPoint, const QString &size = QStringLiteral("4m"))
        : m_point(mountPoint)
    {
        QDir().mkpath(m_point);
        // The mount is attempted only as root; for other users the condition stops at geteuid. A
        // failed mount leaves m_mounted false, and the tests then skip instead of filling the real
        // disk.
        m_mounted = ::geteuid() == 0
            && QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", m_point}) == 0;
    }
    // Unmounts only what the constructor mounted. The tests declare the disk after their
    // QTemporaryDir, so it is destroyed first and the mount is gone before the folder around it is
    // removed. Keep that order.
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_point});
    }
    // A copy would unmount the same folder a second time, so copying is ruled out.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_point; }

    // Takes every free byte; true when nothing is left.
    bool fill()
    {
        QFile filler(fillerPath());
        // Append lets a second call continue an existing filler. Unbuffered passes each write
        // straight to the file system, so a short count shows at once that the space has run out.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(64 * 1024, 'x');
        // Blocks of 64 KiB take the bulk quickly, at most 64 of them on a 4 MiB disk. The first
        // short write ends this loop, and the single bytes below use up what a whole block could
        // not.
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        // Asks the file system rather than trusting the failed write, which could have had another
        // cause.
        return QStorageInfo(m_point).bytesAvailable() == 0;
    }
    void release() { QFile::remove(fillerPath()); }

private:
    // Lies at the root of the mount, beside the "out" folders, so the listings the tests make of
    // those folders do not contain it.
    QString fillerPath() const { return m_point + QStringLiteral("/.filler"); }

    QString m_point;
    bool m_mounted = false;
};

// Every file below folder, relative, hidden ones included.
QStringList filesBelow(const QString &folder)
{
    // Links to folders are not entered, since QDirIterator follows them only when told to. Folders
    // themselves are not listed, so an empty one left behind does not show.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The iterator promises no order, while callers compare the lists directly.
    files.sort();
    return files;
}

// A file that is there is whole: images decode completely, the configuration parses.
QString brokenFile(const QString &folder, const QString &libraryFolder)
{
    // Gives the name of the first file found wanting, or an empty string when all pass. The kind
    // of check follows from the name, and a file that fits no branch, such as one without a
    // counterpart in the library, passes unchecked.
    for (const QString &file : filesBelow(folder)) {
        const QString path = folder + "/" + file;
        if (file.startsWith(".filler"))
            continue;
        // A leftover temporary file counts as broken even if its content is complete, because a
        // finished run must have renamed or removed it.
        if (QFileInfo(file).fileName().startsWith(WholeFile::temporaryPrefix()))
            return file + " left behind";
        if (file.endsWith(".jpg") || file.endsWith(".png")) {
            QImageReader reader(path);
            QImage image;
            if (QFileInfo(path).size() == 0 || !reader.read(&image) || image.isNull())
                return file;
            const QByteArray bytes = readFile(path);
            // Decoding alone is not enough, since a JPEG decoder may fill in a missing end and
            // still report success. A complete JPEG ends with the marker FF D9, a complete PNG
            // with its IEND chunk and that chunk's checksum.
            const bool ended =
                file.endsWith(".jpg") ? bytes.endsWith("\xff\xd9") : bytes.endsWith("IEND\xae\x42\x60\x82");
            if (!ended)
                return file + " cut short";
        } else if (file.endsWith(".js") && file.contains("tour")) {
            const QByteArray bytes = readFile(path);
            QJsonParseError error;
            // Parsing from the first brace skips the assignment in front, so one check serves both
            // viewers' configurations. A file cut off anywhere inside the object fails to parse.
            QJsonDocument::fromJson(bytes.mid(bytes.indexOf('{')), &error);
            if (error.error != QJsonParseError::NoError)
                return file;
        } else if (file.endsWith(".html")) {
            // The closing tag stands at the end of the page, so its presence shows that the text
            // was not cut off before it.
            if (!readFile(path).contains("</html>"))
                return file;
        } else if (QFileInfo::exists(libraryFolder + "/" + file)) {
            // Viewer files are compared byte for byte with the library they were copied from; this
            // needs no knowledge of their format.
            if (readFile(path) != readFile(libraryFolder + "/" + file))
                return file;
        }
    }
    return QString();
}

} // namespace

// Most cases run the real program and judge exit code, messages and files. Three of the full-disk
// tests call the writing functions directly instead, because they need the disk full at one
// particular write.
class TestExportSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void plantedLinksAreReplaced_data();
    void plantedLinksAreReplaced();
    void outputFolderMayBeALink();
    void keptLibraryFileIsChecked_data();
    void keptLibraryFileIsChecked();
    void killedRunIsMadeWholeByTheNext();
    void sourcesAreNeverOverwritten_data();
    void sourcesAreNeverOverwritten();
    void sceneNamedAfterAnExportFile_data();
    void sceneNamedAfterAnExportFile();
    void linkToMissingSceneWarns();
    void fullDiskFailsEachWrite_data();
    void fullDiskFailsEachWrite();
    void fullDiskWhileCopyingViewerFiles();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
    void brieflyFullDiskNeverGivesBrokenFiles_data();
    void brieflyFullDiskNeverGivesBrokenFiles();
};

// Points QStandardPaths at test locations, away from the user's own settings and data.
void TestExportSafety::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// One row for each place where a link could catch a write: configuration, page, folders at several
// depths, tile, preview, icon and library file. "folder" decides both what the link leads to and
// what must stand there afterwards.
void TestExportSafety::plantedLinksAreReplaced_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("link"); // inside the output folder
    QTest::addColumn<bool>("folder"); // the link points at a folder
    QTest::addColumn<QStringList>("options");
    QTest::newRow("mtour.js") << "--marzipano"
                              << "mtour.js" << false << QStringList();
    QTest::newRow("mtour.html") << "--marzipano"
                                << "mtour.html" << false << QStringList();
    QTest::newRow("ptour.js") << "--pannellum"
                              << "ptour.js" << false << QStringList();
    QTest::newRow("ptour.html") << "--pannellum"
                                << "ptour.html" << false << QStringList();
    QTest::newRow("scene folder") << "--pannellum"
                                  << "Hall" << true << QStringList();
    QTest::newRow("level folder") << "--pannellum"
                                  << "Hall/1" << true << QStringList();
    QTest::newRow("tile row folder") << "--marzipano"
                                     << "Hall/1/f/0" << true << QStringList();
    QTest::newRow("tile") << "--marzipano"
                          << "Hall/1/f/0/0.jpg" << false << QStringList();
    QTest::newRow("preview") << "--marzipano"
                             << "Hall/preview.jpg" << false << QStringList();
    QTest::newRow("gallery picture") << "--pannellum"
                                     << "Hall/thumbnail.jpg" << false << QStringList();
    QTest::newRow("vticons") << "--marzipano"
                             << "vticons" << true << QStringList();
    QTest::newRow("icon") << "--marzipano"
                          << "vticons/winfo.png" << false << QStringList();
    // With the option a library file is rewritten anyway; the two rows after this one leave the
    // option out and still expect the link to go.
    QTest::newRow("library file replaced") << "--pannellum"
                                           << "pannellum.js" << false << QStringList{"--overwrite-library-files"};
    // A link is no library file of the export's, kept or not.
    QTest::newRow("library file link, not overwriting") << "--pannellum"
                                                        << "pannellum.js" << false << QStringList();
    QTest::newRow("marzipano.js link, not overwriting") << "--marzipano"
                                                        << "marzipano.js" << false << QStringList();
}

// Plants one link in the output, exports over it and checks both ends: the target keeps its
// content and gains no neighbours, and the output has a real file or folder where the link was.
void TestExportSafety::plantedLinksAreReplaced()
{
    QFETCH(QString, viewer);
    QFETCH(QString, link);
    QFETCH(bool, folder);
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString project = writeProject(dir.filePath("project/tour.vtp"), dir.filePath("project/hall.jpg"));
    QVERIFY(!project.isEmpty());
    const QString output = dir.filePath("out");
    const QString elsewhere = dir.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    const QString target = folder ? elsewhere + "/folder" : elsewhere + "/file";
    // A folder target holds a file named like one of the export's temporary files.
    const QString decoy = target + "/" + WholeFile::temporaryPrefix() + "0.jpg.1";
    if (folder)
        QVERIFY(writeFile(decoy, "mine"));
    else
        QVERIFY(writeFile(target, "precious"));
    // The folders above the link are real ones. For "Hall/1/f/0/0.jpg" that is everything down to
    // "Hall/1/f/0", so only the last part of the path is a link.
    QVERIFY(QDir().mkpath(QFileInfo(output + "/" + link).absolutePath()));
    QVERIFY(QFile::link(target, output + "/" + link));

    const Run run = runExport(options + QStringList{viewer, project, output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The target is untouched, the link gone, a real file or folder in its place.
    if (folder)
        QCOMPARE(readFile(decoy), QByteArray("mine"));
    else
        QCOMPARE(readFile(target), QByteArray("precious"));
    // The full listing matters as well as the content: a new file written through the link would
    // leave the old one untouched and still be wrong.
    QCOMPARE(filesBelow(elsewhere),
             folder ? QStringList{"folder/" + QFileInfo(decoy).fileName()} : QStringList{"file"});
    const QFileInfo replaced(output + "/" + link);
    // isFile and isDir look through links, so without this check a link left in place would pass
    // the next line.
    QVERIFY(!replaced.isSymLink());
    QVERIFY(folder ? replaced.isDir() : replaced.isFile());
    // Both viewers write this tile, so it shows that the run went on past the planted link and cut
    // the scene.
    QVERIFY(QFileInfo::exists(output + "/Hall/1/f/0/0.jpg"));
}

// "foreign" says whether another file stands in the output before the first export, and so whether
// a warning is expected.
void TestExportSafety::keptLibraryFileIsChecked_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("foreign"); // an older or other file stands there
    QTest::newRow("other marzipano.js") << "--marzipano"
                                        << "marzipano.js" << true;
    QTest::newRow("other pannellum.js") << "--pannellum"
                                        << "pannellum.js" << true;
    QTest::newRow("our own pannellum.js") << "--pannellum"
                                          << "pannellum.js" << false;
}

// Exports twice into the same folder without the overwrite option, so the second run finds a
// library file already there: either the planted one or the one the first run copied.
void TestExportSafety::keptLibraryFileIsChecked()
{
    QFETCH(QString, viewer);
    QFETCH(QString, file);
    QFETCH(bool, foreign);
    QTemporaryDir dir;
    const QString project = writeProject(dir.filePath("project/tour.vtp"), dir.filePath("project/hall.jpg"));
    QVERIFY(!project.isEmpty());
    const QString output = dir.filePath("out");
    if (foreign)
        QVERIFY(writeFile(output + "/" + file, "// an older viewer\n"));
    // The first export puts our own file there; the second keeps it.
    Run run = runExport({viewer, project, output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = runExport({viewer, project, output});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString warning = "warning: " + output + "/" + file + " was kept, but it is not the file this version";
    // Checked in both directions: a foreign file must bring the warning, and the export's own file
    // must not.
    QCOMPARE(run.err.contains(warning), foreign);
    if (foreign) {
        // The warning must also tell the user which option replaces the file, while the file
        // itself stays as it was.
        QVERIFY2(run.err.contains("Overwrite Library Files"), qPrintable(run.err));
        QCOMPARE(readFile(output + "/" + file), QByteArray("// an older viewer\n"));
    }
}

// The counterpart to plantedLinksAreReplaced: a link inside the output folder is replaced, but the
// folder the user names may itself be a link. It is followed and stays a link, and the files
// arrive in "real".
void TestExportSafety::outputFolderMayBeALink()
{
    QTemporaryDir dir;
    const QString project = writeProject(dir.filePath("project/tour.vtp"), dir.filePath("project/hall.jpg"));
    QVERIFY(!project.isEmpty());
    QVERIFY(QDir().mkpath(dir.filePath("real")));
    QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("chosen")));
    const Run run = runExport({"--pannellum", project, dir.filePath("chosen")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFileInfo(dir.filePath("chosen")).isSymLink());
    QVERIFY(QFileInfo::exists(dir.filePath("real/ptour.js")));
    QVERIFY(QFileInfo::exists(dir.filePath("real/Hall/preview.jpg")));
}

// Compares an export made on top of an interrupted one with an export into an empty folder. Both
// must hold the same files with the same bytes.
void TestExportSafety::killedRunIsMadeWholeByTheNext()
{
    QTemporaryDir dir;
    // Faces of 1024 instead of the default 256 give more tiles to write, and so a longer run to
    // interrupt.
    const QString project = writeProject(dir.filePath("tour.vtp"), dir.filePath("images/hall.jpg"), 1024);
    QVERIFY(!project.isEmpty());
    const QString clean = dir.filePath("clean");
    QCOMPARE(runExport({"--marzipano", project, clean}).exitCode, 0);

    // Temporary files as a run killed in the middle of its writes leaves them.
    const QString out = dir.filePath("out");
    const QString prefix = WholeFile::temporaryPrefix();
    // Four leftovers at different depths, each made of the temporary prefix, the final name and an
    // ending. They are planted because the kill below cannot be relied on to leave any.
    for (const QString &left : {"/" + prefix + "mtour.js.k3x", "/Hall/1/f/0/" + prefix + "0.jpg.9a",
                                "/Hall/" + prefix + "preview.jpg.z", "/vticons/" + prefix + "winfo.png.1"})
        QVERIFY(writeFile(out + left, "half"));
    // And a run really killed on the way.
    QProcess killed;
    killed.start(QStringLiteral(VANTORA_EXPORT_PROGRAM), {"--marzipano", project, out});
    QVERIFY(killed.waitForStarted());
    // The 150 ms fix no exact point: on a fast machine the run may be done already, on a slow one
    // hardly begun. The checks hold in either case, so the result does not hang on timing.
    QTest::qWait(150);
    killed.kill();
    // The killed process must be gone before the next export starts, or two of them could write
    // into one folder.
    QVERIFY(killed.waitForFinished());

    QCOMPARE(runExport({"--marzipano", project, out}).exitCode, 0);
    // filesBelow lists hidden files too, so a planted leftover that survived would show up as an
    // extra entry.
    QCOMPARE(filesBelow(out), filesBelow(clean));
    for (const QString &file : filesBelow(clean))
        QVERIFY2(readFile(out + "/" + file) == readFile(clean + "/" + file), qPrintable(file));
}

// In the messages %1 stands for the temporary folder, which is known only at run time. linkedImage
// is empty when the image is a plain file.
void TestExportSafety::sourcesAreNeverOverwritten_data()
{
    // Paths relative to the temporary folder; the export goes into "site".
    QTest::addColumn<QString>("projectPath");
    QTest::addColumn<QString>("imagePath");
    QTest::addColumn<QString>("sceneName");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("linkedImage"); // where the image really is when its path is a link
    QTest::newRow("preview over the image")
        << "site/tour.vtp"
        << "site/Kitchen/preview.jpg"
        << "Kitchen"
        << "site"
        << "The export would write %1/site/Kitchen/preview.jpg, which is the image of scene Kitchen" << QString();
    // The runs use the Marzipano viewer, yet the gallery picture and, in the next row, the
    // fallback face are expected to be guarded like the preview.
    QTest::newRow("gallery picture over the image")
        << "site/tour.vtp"
        << "site/Kitchen/thumbnail.jpg"
        << "Kitchen"
        << "site"
        << "The export would write %1/site/Kitchen/thumbnail.jpg, which is the image of scene Kitchen" << QString();
    QTest::newRow("fallback face over the image")
        << "site/tour.vtp"
        << "site/Kitchen/fallback/f.jpg"
        << "Kitchen"
        << "site"
        << "The export would write %1/site/Kitchen/fallback/f.jpg, which is the image of scene Kitchen" << QString();
    QTest::newRow("tile over the image")
        << "site/tour.vtp"
        << "site/Kitchen/1/f/0/0.jpg"
        << "Kitchen"
        << "site"
        << "The export would write %1/site/Kitchen/1/f/0/0.jpg, which is the image of scene Kitchen" << QString();
    QTest::newRow("preview over the project")
        << "site/Hall/preview.jpg"
        << "photos/hall.jpg"
        << "Hall"
        << "site"
        << "The export would write %1/site/Hall/preview.jpg, which is the project file" << QString();
    QTest::newRow("configuration over the project")
        << "site/mtour.js"
        << "photos/hall.jpg"
        << "Hall"
        << "site"
        << "The export would write %1/site/mtour.js, which is the project file" << QString();
    // The faces of "site/hall.jpg" lie in "site/hall", the image path without its suffix. Scene
    // "hall" exported into "site" would use that very folder, so the refusal names the folder and
    // not a single file.
    QTest::newRow("scene folder is a face folder")
        << "site/tour.vtp"
        << "site/hall.jpg"
        << "hall"
        << "site"
        << "The export would write into %1/site/hall, which is the face folder of scene hall" << QString();
    // Here no single file collides: the whole output lies below "photos/hall", where the faces of
    // the scene are kept.
    QTest::newRow("output inside a face folder")
        << "tour.vtp"
        << "photos/hall.jpg"
        << "Hall"
        << "photos/hall/web"
        << "The export would write into %1/photos/hall/web, which is inside the face folder of scene Hall, "
           "%1/photos/hall"
        << QString();
    // The path in the project looks harmless, but it is a link to "site/Hall/preview.jpg".
    // Comparing path names alone would miss this; the link has to be resolved first.
    QTest::newRow("preview over the image a link leads to")
        << "tour.vtp"
        << "photos/hall.jpg"
        << "Hall"
        << "site"
        << "The export would write %1/site/Hall/preview.jpg, which is the image of scene Hall"
        << "site/Hall/preview.jpg";
    // The reverse case: the link stands where the preview would go and the image lies elsewhere.
    // Resolving alone would miss this one, because replacing the link would take the image from
    // the path the project uses.
    QTest::newRow("preview over a link to the image")
        << "tour.vtp"
        << "site/Hall/preview.jpg"
        << "Hall"
        << "site"
        << "The export would write %1/site/Hall/preview.jpg, which is the image of scene Hall"
        << "photos/hall.jpg";
}

// Sets up a project whose own files are in the way, expects exit code 1 with the exact message,
// and then checks that the folder tree is as it was before.
void TestExportSafety::sourcesAreNeverOverwritten()
{
    QFETCH(QString, projectPath);
    QFETCH(QString, imagePath);
    QFETCH(QString, sceneName);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QFETCH(QString, linkedImage);
    QTemporaryDir dir;
    // The temporary folder may itself be reached through a link. The expected messages hold
    // resolved paths, so the root is resolved before any path is built from it.
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    const QString image = root + "/" + imagePath;
    const QString project = writeProject(root + "/" + projectPath, image, 256, sceneName);
    QVERIFY(!project.isEmpty());
    if (linkedImage.isEmpty()) {
        QVERIFY(writeFile(image, "the user's panorama"));
    } else {
        QVERIFY(writeFile(root + "/" + linkedImage, "the user's panorama"));
        // QFile::link does not replace an existing file, so the image path must still be free
        // here. The link is made after writeProject, which needs the path only to place the faces.
        QVERIFY(QFile::link(root + "/" + linkedImage, image));
    }
    const QByteArray projectBytes = readFile(project);
    // Taken once all sources are in place, so any difference after the run was made by the export.
    const QStringList before = filesBelow(root);

    const Run run = runExport({"--marzipano", project, root + "/" + output});
    QCOMPARE(run.exitCode, 1);
    // The closing line break is part of the comparison, so text added after the expected message
    // would fail.
    QVERIFY2(run.err.contains("vantora-export: Error: " + message.arg(root) + "\n"), qPrintable(run.err));
    // Refused before anything was written.
    QCOMPARE(readFile(image), QByteArray("the user's panorama"));
    QCOMPARE(readFile(project), projectBytes);
    QCOMPARE(filesBelow(root), before);
}

// Scene names that would give a folder named like something the export writes or reserves. Several
// differ from it only in case, such as "VtIcons" for "vticons", because some file systems treat
// the two as one.
void TestExportSafety::sceneNamedAfterAnExportFile_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("name");
    QTest::newRow("marzipano.js") << "--marzipano"
                                  << "marzipano.js";
    // Names of the other viewer's files are refused too, so exports with both viewers can share
    // one folder.
    QTest::newRow("pannellum.js, other viewer") << "--marzipano"
                                                << "pannellum.js";
    QTest::newRow("PANNELLUM.CSS") << "--pannellum"
                                   << "PANNELLUM.CSS";
    QTest::newRow("vticons") << "--marzipano"
                             << "VtIcons";
    QTest::newRow("icons, the nodes' own") << "--pannellum"
                                           << "Icons";
    QTest::newRow("mtour.html") << "--pannellum"
                                << "mtour.html";
    // The space does not make the name distinct: "ptour .js" must be refused like "ptour.js".
    QTest::newRow("ptour.js with a space") << "--pannellum"
                                           << "ptour .js";
    QTest::newRow("files.lst") << "--marzipano"
                               << "Files.lst";
    QTest::newRow("licence of the library") << "--marzipano"
                                            << "marzipano-license.txt";
}

void TestExportSafety::sceneNamedAfterAnExportFile()
{
    QFETCH(QString, viewer);
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString project = writeProject(dir.filePath("tour.vtp"), dir.filePath("images/hall.jpg"), 256, name);
    QVERIFY(!project.isEmpty());
    const Run run = runExport({viewer, project, dir.filePath("out")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("vantora-export: Error: The following scene name does not give a folder name of its "
                              "own: "
                              + name + "\n"),
             qPrintable(run.err));
    // The output folder must not even have been created, so the names are checked before the first
    // write.
    QVERIFY(!QFileInfo::exists(dir.filePath("out")));
}

// A link without a target is no reason to refuse the export: the run ends with code 0, writes its
// page, and names the link and its scene in a warning.
void TestExportSafety::linkToMissingSceneWarns()
{
    QTemporaryDir dir;
    Tour tour;
    tour.setTitle("Tour");
    QVERIFY(ExportFixture::writeFaces(dir.filePath("images/hall.jpg"), 256, 0));
    Scene hall = ExportFixture::scene("Hall", dir.filePath("images/hall.jpg"));
    Node door = ExportFixture::node(ExportFixture::nodeTypeNamed("wlink000"), 0, 0, "Door");
    // Has the form of an id, but no scene in this tour has it, so the link counts as broken rather
    // than as unset.
    door.setDestId("0123456789abcdef0123456789abcdef");
    hall.nodes().append(door);
    tour.scenes().append(hall);
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    QVERIFY(tour.save(dir.filePath("tour.vtp")));

    const Run run = runExport({"--pannellum", dir.filePath("tour.vtp"), dir.filePath("out")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.contains("vantora-export: warning: The link \"Door\" in scene Hall leads to a scene that no "
                              "longer exists\n"),
             qPrintable(run.err));
    QVERIFY(QFileInfo::exists(dir.filePath("out/ptour.html")));
}

void TestExportSafety::fullDiskFailsEachWrite_data()
{
    QTest::addColumn<QString>("kind");
    // The row names double as the switch in the test: each picks the one block there that runs.
    for (const char *kind : {"tiles", "preview", "icons", "configuration", "page"})
        QTest::newRow(kind) << QString(kind);
}

// Calls each writing function by itself on a full disk. Going through the program would stop at
// the first failure and never reach the later writes.
void TestExportSafety::fullDiskFailsEachWrite()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    SmallDisk disk(dir.filePath("small"));
    // Skipped rather than failed, because an ordinary user cannot mount; a run without root
    // therefore says nothing about full disks.
    if (!disk.mounted())
        QSKIP("a small file system can only be mounted by root; full-disk cases not run");
    // Sources stay on the ordinary disk, so reading them works and only the writes to the small
    // one can fail.
    const QString image = dir.filePath("images/hall.jpg");
    QVERIFY(ExportFixture::writeFaces(image, 256, 0));
    SceneImage scene;
    QCOMPARE(scene.loadScene(image, false, false, false, false), Success);
    QVERIFY(writeFile(dir.filePath("page.html"), "<title>$TITLE$</title>"));
    const QString out = disk.path() + "/out";
    // The folders are made while there is room, so the failure comes from writing a file and not
    // from making its folder. "1/f/0" is where the pattern "f/%y/%x.jpg" puts the first tile.
    QVERIFY(QDir().mkpath(out + "/1/f/0"));
    QVERIFY(disk.fill());

    // The strip writer wants an order for the six faces. Which one is used does not matter here,
    // since the write has to fail.
    const int order[6] = {2, 5, 0, 3, 1, 4};
    QString failure;
    if (kind == "tiles") {
        // Cut as an export cuts each face it is handed.
        std::atomic<bool> stop{false};
        std::atomic<qint64> rows{0};
        const TilePyramid pyramid(
            {"f/%y/%x.jpg", "r/%y/%x.jpg", "b/%y/%x.jpg", "l/%y/%x.jpg", "u/%y/%x.jpg", "d/%y/%x.jpg"},
            {{512, out + "/1"}}, 256);
        QCOMPARE(pyramid.cutFace(0, scene.face(0), stop, rows), WriteFailed);
    }
    if (kind == "preview") {
        QImage faces[6];
        for (int i = 0; i < 6; ++i)
            faces[i] = scene.face(i);
        QCOMPARE(SceneImage::writeCubeStrip(faces, 256, order, out + "/preview.jpg"), WriteFailed);
    }
    // This function reports failure as false rather than as a result code, so the check has a
    // different form from the others.
    if (kind == "icons")
        QVERIFY(!exportIcons(out + "/1", 256, true));
    if (kind == "configuration") {
        QCOMPARE(writeConfigurationFile(out + "/mtour.js", "var APP_DATA = ", QJsonObject{{"name", "Tour"}}, &failure),
                 WriteFailed);
        // The message must name the cause and the final path; the name of the temporary file would
        // mean nothing to a user.
        QCOMPARE(failure, "The disk is full: " + out + "/mtour.js could not be written");
    }
    if (kind == "page") {
        QCOMPARE(writePage(dir.filePath("page.html"), out + "/mtour.html", {{"$TITLE$", "Tour"}}, &failure),
                 WriteFailed);
        QCOMPARE(failure, "The disk is full: " + out + "/mtour.html could not be written");
    }
    // Nothing half written, nothing empty, no temporary file left.
    disk.release();
    // Checked after the filler is gone. An empty file or a leftover temporary one would show here,
    // since hidden files are listed too.
    QCOMPARE(filesBelow(out), QStringList());
}

// The list puts viewer.js first, so copying fails there and the message names it. viewer.css must
// not appear either, although it has only 100 bytes. The same call then succeeds once there is
// room.
void TestExportSafety::fullDiskWhileCopyingViewerFiles()
{
    QTemporaryDir dir;
    SmallDisk disk(dir.filePath("small"));
    if (!disk.mounted())
        QSKIP("a small file system can only be mounted by root; full-disk cases not run");
    const QString library = dir.filePath("library");
    QVERIFY(writeFile(library + "/files.lst", "viewer.js\nviewer.css\n"));
    QVERIFY(writeFile(library + "/viewer.js", QByteArray(200000, 'j')));
    QVERIFY(writeFile(library + "/viewer.css", QByteArray(100, 'c')));
    const QString out = disk.path() + "/out";
    QVERIFY(QDir().mkpath(out));
    QVERIFY(disk.fill());

    QString failure;
    // The third argument asks for existing files to be replaced. The folder is empty here, so the
    // failure can come only from the missing space.
    QVERIFY(!copyLibraryFiles(library, out, true, &failure));
    QCOMPARE(failure, "The disk is full: " + out + "/viewer.js could not be written");
    disk.release();
    QCOMPARE(filesBelow(out), QStringList());
    // With room again everything is copied.
    QVERIFY(copyLibraryFiles(library, out, true));
    QCOMPARE(readFile(out + "/viewer.js"), QByteArray(200000, 'j'));
}

// File names come from the exporters' own viewer descriptions, so these rows follow when a name
// there changes. "kind" picks the function to call, "file" the file that must survive.
void TestExportSafety::fullDiskKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file"); // relative to the output folder
    QTest::newRow("Marzipano configuration") << "configuration" << MarzipanoExport::viewer.configurationFile;
    QTest::newRow("Pannellum configuration") << "configuration" << PannellumExport::viewer.configurationFile;
    QTest::newRow("Marzipano page") << "page" << MarzipanoExport::viewer.page;
    QTest::newRow("Pannellum page") << "page" << PannellumExport::viewer.page;
    QTest::newRow("library file") << "library"
                                  << "viewer.js";
    QTest::newRow("icon") << "icons"
                          << "vticons/winfo.png";
}

// A second export into the folder of a first one, on a disk that fills up: every file
// is written beside its old self and only renamed over it once whole, so the first
// export's file stays as it was and the failure is reported.
void TestExportSafety::fullDiskKeepsTheEarlierFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QTemporaryDir dir;
    SmallDisk disk(dir.filePath("small"));
    if (!disk.mounted())
        QSKIP("a small file system can only be mounted by root; full-disk cases not run");
    const QString library = dir.filePath("library");
    QVERIFY(writeFile(library + "/files.lst", "viewer.js\n"));
    // Large on purpose. Cutting the earlier file to nothing would free its space, and a tiny new
    // file could then fit even on a full disk. With pages of 4096 bytes, 20000 bytes need five,
    // more than the short earlier file gives back.
    QVERIFY(writeFile(library + "/viewer.js", QByteArray(20000, 'n')));
    QVERIFY(writeFile(library + "/page.html", "<title>$TITLE$</title>" + QByteArray(20000, ' ')));
    const QString out = disk.path() + "/out";
    const QString path = out + "/" + file;
    const QByteArray earlier = "the first export's " + file.toUtf8();
    // Written before the disk is filled, since there would be no room for it afterwards.
    QVERIFY(writeFile(path, earlier));
    QVERIFY(disk.fill());

    QString failure;
    if (kind == "configuration") {
        // The kind is the same for both viewers, so the file name decides which prefix belongs in
        // front. The title of 5000 characters makes the new configuration larger than the earlier
        // file.
        const QByteArray prefix = file == "mtour.js" ? MarzipanoExport::viewer.configurationPrefix
                                                     : PannellumExport::viewer.configurationPrefix;
        QCOMPARE(writeConfigurationFile(path, prefix, QJsonObject{{"title", QString(5000, 'S')}}, &failure),
                 WriteFailed);
    }
    if (kind == "page")
        QCOMPARE(writePage(library + "/page.html", path, {{"$TITLE$", "Second"}}, &failure), WriteFailed);
    if (kind == "library")
        QVERIFY(!copyLibraryFiles(library, out, true, &failure));
    if (kind == "icons")
        QVERIFY(!exportIcons(out + "/vticons", 256, true, &failure));
    // One check for all kinds: each function reports through the same pointer and in the same
    // words. For the icons it is "vticons/winfo.png" that must be named.
    QCOMPARE(failure, "The disk is full: " + path + " could not be written");

    disk.release();
    QCOMPARE(readFile(path), earlier);
    // The earlier file has to be the only one: no temporary file beside it and, for the icons, no
    // other icon written.
    QCOMPARE(filesBelow(out), QStringList{file});
}

// "library" names the folder of the viewer's files in the installed program, against which
// brokenFile compares the copies.
void TestExportSafety::brieflyFullDiskNeverGivesBrokenFiles_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("library");
    QTest::newRow("marzipano") << "--marzipano"
                               << "marzipano";
    QTest::newRow("pannellum") << "--pannellum"
                               << "pannellum";
}

// Lets the disk run full and empty again while the program exports. A run may fail or succeed, but
// success must mean that every file checked is whole.
void TestExportSafety::brieflyFullDiskNeverGivesBrokenFiles()
{
    QFETCH(QString, viewer);
    QFETCH(QString, library);
    QTemporaryDir dir;
    // Twice the default size, because faces of 1024 give more tiles than the other full-disk tests
    // write.
    SmallDisk disk(dir.filePath("small"), "8m");
    if (!disk.mounted())
        QSKIP("a small file system can only be mounted by root; full-disk cases not run");
    const QString project = writeProject(dir.filePath("tour.vtp"), dir.filePath("images/hall.jpg"), 1024);
    QVERIFY(!project.isEmpty());
    // Found from the program's own place, one folder up and then into "lib/Vantora", so the
    // comparison uses the files installed beside the program under test.
    const QString libraryFolder =
        QFileInfo(QStringLiteral(VANTORA_EXPORT_PROGRAM)).absolutePath() + "/../lib/Vantora/" + library;

    int failed = 0;
    // The round sets how long the disk stays free between fillings: 10 << (2 * round) gives 10,
    // 40, 160, 640 and 2560 ms. Early rounds disturb nearly every write, late ones let longer
    // stretches through.
    for (int round = 0; round < 5; ++round) {
        const QString out = disk.path() + "/out" + QString::number(round);
        // The disk is full for a moment, again and again, while the export runs.
        std::atomic<bool> done{false};
        // The thread uses disk and done by reference, so it must be joined before either goes
        // away. Until then no check may stand in between: a failing QVERIFY returns from the
        // function, and destroying a thread that was not joined ends the whole program.
        std::thread flicker([&disk, &done, round]() {
            while (!done.load()) {
                // The result is ignored, since the export takes and frees space at the same time
                // and an exact zero cannot be expected.
                disk.fill();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                disk.release();
                // From a disk full every few writes to one full once or twice a run.
                std::this_thread::sleep_for(std::chrono::milliseconds(10 << (2 * round)));
            }
        });
        const Run run = runExport({"--overwrite-library-files", viewer, project, out});
        done = true;
        // The thread looks at done only between cycles, so this can wait for one whole pause,
        // about 2.5 seconds in the last round.
        flicker.join();
        disk.release();
        // Which way a run ends depends on timing, so both are accepted, each with its own
        // conditions.
        if (run.exitCode == 0) {
            const QString broken = brokenFile(out, libraryFolder);
            QVERIFY2(broken.isEmpty(), qPrintable("exit 0 with a broken file: " + broken));
            // Row 3, column 3 at level 3 lies deep in the pyramid, so finding it shows that the
            // run did not report success after only a part of the tiles.
            QVERIFY(QFileInfo::exists(out + "/Hall/3/d/3/3.jpg"));
            QVERIFY(QFileInfo::exists(out + "/Hall/preview.jpg"));
        } else {
            ++failed;
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("vantora-export: Error Exporting Tour: "), qPrintable(run.err));
            // This advice belongs to missing viewer files. Given for a full disk it would send the
            // user looking in the wrong place.
            QVERIFY2(!run.err.contains("Check they are available in the lib folder"), qPrintable(run.err));
            qInfo("%s", qPrintable(run.err.split('\n', Qt::SkipEmptyParts).last()));
        }
        // Gives the space back; otherwise the exports of earlier rounds would add up and the later
        // ones would fail for lack of room alone.
        QVERIFY(QDir(out).removeRecursively());
    }
    // Logged and not checked: the number varies with the speed of the machine. Values of 0 or 5
    // show that only one of the two outcomes was tried.
    qInfo("%d of 5 runs ended with an error", failed);
}

// No window system is needed: the images are read and written without a GUI application, so the
// tests also run on a machine without a display.
QTEST_GUILESS_MAIN(TestExportSafety)
#include "tst_exportsafety.moc"
