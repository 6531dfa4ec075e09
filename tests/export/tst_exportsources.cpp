// vantora-export and the scenes' source images: sources that cannot be panoramas
// are refused before anything is written, odd shapes earn a warning, and exports
// running at once share a small map cache without losing each other's maps.

#include "../processing/imagefiles.h"
#include "exportfixture.h"
#include "model/tour.h"

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

struct Run {
    int exitCode = -1;
    QString err;
};

QProcess *startExport(const QStringList &arguments, const QProcessEnvironment &environment)
{
    auto *process = new QProcess;
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(VANTORA_EXPORT_PROGRAM), arguments);
    return process;
}

Run finish(QProcess *process)
{
    std::unique_ptr<QProcess> owned(process);
    Run run;
    if (!process->waitForFinished(300000)) {
        process->kill();
        process->waitForFinished();
        return run;
    }
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    run.err = QString::fromLocal8Bit(process->readAllStandardError());
    return run;
}

// A one-scene project whose scene is built from the image at `image`.
QString writeProject(const QString &folder, const QString &image)
{
    Tour tour;
    tour.setTitle(QStringLiteral("Sources"));
    tour.scenes().append(ExportFixture::scene(QStringLiteral("Hall"), image));
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    const QString project = folder + QStringLiteral("/tour.vtp");
    return tour.save(project) ? project : QString();
}

// Every file below folder with its bytes, by relative path.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ExportFixture::readFile(path));
    }
    return files;
}

} // namespace

class TestExportSources : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void shapeWarnings_data();
    void shapeWarnings();
    void unusableSourcesAreRefused_data();
    void unusableSourcesAreRefused();
    void parallelExportsShareASmallCache();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QProcessEnvironment environment;
};

void TestExportSources::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
    // A cache and settings of this test's own, so a small cache cap changes no other test.
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CACHE_HOME", dir->filePath("cache"));
    environment.insert("XDG_CONFIG_HOME", dir->filePath("config"));
}

void TestExportSources::shapeWarnings_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("warned");
    QTest::newRow("2:1") << 96 << 48 << false;
    QTest::newRow("square") << 96 << 96 << true;
    QTest::newRow("5:1") << 200 << 40 << true;
}

void TestExportSources::shapeWarnings()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, warned);
    const QString image = dir->filePath("images/hall.jpg");
    QVERIFY(ExportFixture::writeFile(image, ImageFiles::encode(width, height, "JPG")));
    const QString project = writeProject(dir->path(), image);
    QVERIFY(!project.isEmpty());
    const Run run = finish(startExport({"--marzipano", project, dir->filePath("out")}, environment));
    QCOMPARE(run.exitCode, 0);
    const QString warning = QString("vantora-export: warning: %1 is %2 x %3 pixels, not the 2:1 of an "
                                    "equirectangular panorama; its scene will look stretched\n")
                                .arg(image)
                                .arg(width)
                                .arg(height);
    QVERIFY2(run.err.contains(warning) == warned, qPrintable(run.err));
    QVERIFY(QFile::exists(dir->filePath("out/Hall/preview.jpg")));
}

void TestExportSources::unusableSourcesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo"
                                << "not a regular file";
    QTest::newRow("device") << "device"
                            << "not a regular file";
    QTest::newRow("jpeg cut short") << "cut"
                                    << "no end-of-image marker";
    QTest::newRow("png cut short") << "cutpng"
                                   << "no IEND chunk";
    QTest::newRow("1 x 1") << "dot"
                           << "1 x 1 pixels";
    QTest::newRow("4.7 KB claiming 16384 x 7722") << "claim"
                                                  << "claims 16384 x 7722 pixels";
}

void TestExportSources::unusableSourcesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QVERIFY(QDir().mkpath(dir->filePath("images")));
    QString image = dir->filePath(kind == "cutpng" || kind == "dot" ? "images/hall.png" : "images/hall.jpg");
    const QByteArray jpeg = ImageFiles::encode(96, 48, "JPG");
    const QByteArray png = ImageFiles::encode(96, 48, "PNG");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(image).constData(), 0600), 0);
    // A device behind an image's name: the name passes every check on names.
    if (kind == "device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), image));
    if (kind == "cut")
        QVERIFY(ImageFiles::write(image, jpeg.left(jpeg.size() * 3 / 4)));
    if (kind == "cutpng")
        QVERIFY(ImageFiles::write(image, png.left(png.size() - 12)));
    if (kind == "dot")
        QVERIFY(ImageFiles::write(image, ImageFiles::encode(1, 1, "PNG")));
    if (kind == "claim")
        QVERIFY(ImageFiles::write(
            image,
            ImageFiles::paddedJpeg(ImageFiles::withJpegSize(ImageFiles::encode(16, 8, "JPG"), 16384, 7722), 4700)));
    const QString project = writeProject(dir->path(), image);
    QVERIFY(!project.isEmpty());

    const Run run = finish(startExport({"--pannellum", project, dir->filePath("out")}, environment));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.err.contains("vantora-export: Error Exporting Tour: Unable to Read Equirectangular Image: " + image + " ("),
        qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // Refused before anything was written.
    QVERIFY(!QFileInfo::exists(dir->filePath("out")));
    QVERIFY(!QFileInfo::exists(dir->filePath("images/hall")));
}

void TestExportSources::parallelExportsShareASmallCache()
{
    // A cap of 1 MiB holds less than one pair of maps (about 1.1 MB at these sizes),
    // so every export that builds maps trims the cache down to its own pair.
    {
        QSettings settings(dir->filePath("config/vantora.org/vantora.conf"), QSettings::IniFormat);
        settings.setValue("mapcachelimit", 1);
    }
    const int heights[] = {100, 110, 120, 100, 110, 130};
    QList<QProcess *> running;
    for (int k = 0; k < 6; ++k) {
        // Each project twice: one exported with the others at once, one alone.
        for (const char *set : {"together", "alone"}) {
            const QString folder = dir->filePath(QString("%1/%2").arg(set).arg(k));
            const QString image = folder + "/hall.jpg";
            QVERIFY(ExportFixture::writeFile(image, ImageFiles::encode(2 * heights[k], heights[k], "JPG")));
            QVERIFY(!writeProject(folder, image).isEmpty());
        }
        running << startExport({"--marzipano", dir->filePath(QString("together/%1/tour.vtp").arg(k)),
                                dir->filePath(QString("together/%1/out").arg(k))},
                               environment);
    }
    for (int k = 0; k < running.size(); ++k) {
        const Run run = finish(running.at(k));
        QVERIFY2(run.exitCode == 0, qPrintable(QString("export %1: %2").arg(k).arg(run.err)));
    }

    // The same projects one after the other, with a cache of their own: every tile
    // must be the same, so no export read a map another one was still writing.
    QProcessEnvironment alone = environment;
    alone.insert("XDG_CACHE_HOME", dir->filePath("cache-alone"));
    for (int k = 0; k < 6; ++k) {
        const QString folder = dir->filePath(QString("alone/%1").arg(k));
        QCOMPARE(finish(startExport({"--marzipano", folder + "/tour.vtp", folder + "/out"}, alone)).exitCode, 0);
        const QMap<QString, QByteArray> expected = tree(folder + "/out/Hall");
        QVERIFY(expected.size() > 6);
        QVERIFY2(tree(dir->filePath(QString("together/%1/out/Hall").arg(k))) == expected,
                 qPrintable(QString::number(k)));
    }
}

QTEST_GUILESS_MAIN(TestExportSources)
#include "tst_exportsources.moc"
