// What an export writes must not change when the way it is computed changes: a small
// two-scene tour made by code is exported cold and warm with both viewers by the
// command-line exporter, its previews are built as the editor builds them, and every
// file written is compared with a recorded list of SHA-256 sums. Tiles, strips, pages
// and configurations are compared byte for byte; PNG files (faces, previews, icons) by
// their decoded pixels, so a better PNG encoder is free to write other bytes.
//
// The list (exportidentity.sha256 beside this file) is made from code whose output is
// known good:
//   QT_QPA_PLATFORM=offscreen VANTORA_RECORD_IDENTITY=1 build/tests/export/tst_exportidentity

#include "exportfixture.h"
#include "model/nodetype.h"
#include "model/tour.h"
#include "processing/faces/sceneimage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Sums = QMap<QString, QByteArray>; // relative path -> hex SHA-256

const char *const RecordVariable = "VANTORA_RECORD_IDENTITY";

QString recordedListPath()
{
    return QStringLiteral(VANTORA_IDENTITY_LIST);
}

// A panorama with smooth gradients, sharp edges and fine noise, the same on every run.
// With `translucent` a band of the image is partly transparent.
QImage syntheticPanorama(int width, int height, bool translucent)
{
    QImage image(width, height, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 h = quint32(x) * 2654435761u ^ quint32(y) * 40503u;
            h ^= h >> 15;
            const int noise = int(h & 31) - 16;
            const int r = (x * 255 / width + noise + ((x / 37 + y / 23) % 2) * 60) & 255;
            const int g = (y * 255 / height - noise + (x * y / 97) % 50) & 255;
            const int b = ((x + y) * 3 / 2 + ((x / 64) % 3) * 70) & 255;
            int a = 255;
            if (translucent && y > height / 3 && y < height / 2)
                a = (x * 5 + y) % 256;
            line[x] = qRgba(r, g, b, a);
        }
    }
    return image;
}

QByteArray hexSum(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A PNG's pixels as 32-bit ARGB rows with their size in front, so two encodings of
// the same pixels give the same sum; an undecodable file gives "undecodable".
QByteArray pixelSum(const QString &path)
{
    const QImage decoded(path);
    if (decoded.isNull())
        return QByteArrayLiteral("undecodable");
    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(image.width()) + 'x' + QByteArray::number(image.height()) + '\n');
    for (int y = 0; y < image.height(); ++y)
        hash.addData(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    return hash.result().toHex();
}

QByteArray fileSum(const QString &path)
{
    if (path.endsWith(QLatin1String(".png")))
        return pixelSum(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unreadable");
    return hexSum(file.readAll());
}

// Every file below `folder` except those in `skip`, by their path relative to it.
Sums folderSums(const QString &folder, const QString &prefix, const QSet<QString> &skip = {})
{
    Sums sums;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (!skip.contains(relative))
            sums.insert(prefix + relative, fileSum(path));
    }
    return sums;
}

// The viewer's own files, copied unchanged from the library folder: they are not
// made by the export, and change only with the viewer's version.
QSet<QString> libraryFiles(const QString &viewer)
{
    const QString list = QFileInfo(QStringLiteral(VANTORA_EXPORT_PROGRAM)).absolutePath()
        + QStringLiteral("/../lib/Vantora/") + viewer + QStringLiteral("/files.lst");
    QSet<QString> names;
    for (const QByteArray &line : ExportFixture::readFile(list).split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

Sums readRecorded()
{
    Sums sums;
    for (const QByteArray &line : ExportFixture::readFile(recordedListPath()).split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const int gap = line.indexOf("  ");
        if (gap > 0)
            sums.insert(QString::fromUtf8(line.mid(gap + 2)), line.left(gap));
    }
    return sums;
}

bool writeRecorded(const Sums &sums)
{
    QByteArray text = "# SHA-256 of every file an export of the test tour writes (PNG files: of their pixels).\n"
                      "# Regenerate only from known-good code: QT_QPA_PLATFORM=offscreen "
                      "VANTORA_RECORD_IDENTITY=1 build/tests/export/tst_exportidentity\n";
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        text += it.value() + "  " + it.key().toUtf8() + '\n';
    return ExportFixture::writeFile(recordedListPath(), text);
}

// Every difference between two lists, one line each.
QStringList differences(const Sums &expected, const Sums &actual)
{
    QStringList lines;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            lines << QStringLiteral("missing:    ") + it.key();
        else if (actual.value(it.key()) != it.value())
            lines << QStringLiteral("differs:    ") + it.key();
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        if (!expected.contains(it.key()))
            lines << QStringLiteral("unexpected: ") + it.key();
    }
    return lines;
}

Node fixedNode(const char *type, int lat, int lon, const QString &id, const QString &title)
{
    Node node = ExportFixture::node(ExportFixture::nodeTypeNamed(type), lat, lon, title);
    node.setId(id);
    return node;
}

} // namespace

class TestExportIdentity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameOutput();

private:
    bool writeTour();
    // Runs the exporter into `name` below the output folder; the sums of what it
    // wrote, under "<viewer>/".
    bool exportTour(const QString &viewer, const QString &name, Sums &sums);
    Sums faceSums(bool preview) const;
    bool buildPreviews();
    void removeFaceFolders() const;
    void clearMapCache() const;

    QTemporaryDir m_dir;
    QString m_project;
    QStringList m_images;
    QStringList m_failures;
};

void TestExportIdentity::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Translation maps go to a cache of this test's own, so the first export is cold.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath("cache")));
    QVERIFY(writeTour());
}

bool TestExportIdentity::writeTour()
{
    // A JPEG large enough for two tile levels, and a small translucent PNG of odd
    // height whose face is smaller than one tile and whose preview is built from a
    // whole upscaled copy rather than sampled pixels.
    m_images = QStringList{m_dir.filePath("photos/atrium.jpg"), m_dir.filePath("photos/cellar.png")};
    QDir().mkpath(m_dir.filePath("photos"));
    if (!syntheticPanorama(1024, 512, false).save(m_images.at(0), "JPEG", 90)
        || !syntheticPanorama(130, 65, true).save(m_images.at(1), "PNG"))
        return false;

    Tour tour;
    tour.setTitle(QStringLiteral("Identity Tour"));
    tour.setAuthor(QStringLiteral("Vantora tests"));
    Scene atrium = ExportFixture::scene(QStringLiteral("Main Atrium"), m_images.at(0));
    atrium.setId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    atrium.setNorthOffsetLon(-35000);
    Scene cellar = ExportFixture::scene(QStringLiteral("Wine: Cellar"), m_images.at(1));
    cellar.setId(QStringLiteral("fedcba9876543210fedcba9876543210"));
    cellar.setNorthOffsetLon(120500);

    Node toCellar = fixedNode("wlink045", -12000, 30000, QStringLiteral("a1"), QStringLiteral("Down to the cellar"));
    toCellar.setDestId(cellar.id());
    toCellar.setArrivalLat(5000);
    toCellar.setArrivalLon(-170000);
    Node info = fixedNode("binfo", 20000, -90000, QStringLiteral("a2"), QStringLiteral("Skylight"));
    info.setDescription(QStringLiteral("Built in 1901, \"restored\" <twice>."));
    Node media = fixedNode("wmedia", 0, 179999, QStringLiteral("a3"), QStringLiteral("Film"));
    media.setUrl(QStringLiteral("https://example.org/film?x=1&y=2"));
    atrium.nodes() << toCellar << info << media;

    Node back = fixedNode("blink270", 3000, -45000, QStringLiteral("b1"), QStringLiteral("Back up"));
    back.setDestId(atrium.id());
    back.setArrivalLat(-8000);
    back.setArrivalLon(90000);
    Node exit = fixedNode("wexit", -30000, 100000, QStringLiteral("b2"), QStringLiteral("Garden"));
    exit.setDestId(atrium.id());
    Node music = fixedNode("bmusic", 45000, 0, QStringLiteral("b3"), QStringLiteral("Organ"));
    music.setUrl(QStringLiteral("music/organ.mp3"));
    cellar.nodes() << back << exit << music;

    tour.scenes() << atrium << cellar;
    tour.setStartingScene(atrium.id(), 10000, -60000);
    m_project = m_dir.filePath("identity.vtp");
    return tour.save(m_project);
}

bool TestExportIdentity::exportTour(const QString &viewer, const QString &name, Sums &sums)
{
    const QString output = m_dir.filePath("out/") + name;
    const ExportFixture::Run run =
        ExportFixture::runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), {"--" + viewer, m_project, output});
    if (run.exitCode != 0) {
        m_failures << name + QStringLiteral(": vantora-export failed: ") + run.err;
        return false;
    }
    sums = folderSums(output, viewer + QLatin1Char('/'), libraryFiles(viewer));
    return true;
}

Sums TestExportIdentity::faceSums(bool preview) const
{
    Sums sums;
    const QStringList prefixes{QStringLiteral("faces/atrium/"), QStringLiteral("faces/cellar/")};
    for (int scene = 0; scene < m_images.size(); ++scene) {
        const QString folder = SceneImage::faceFolderFor(m_images.at(scene));
        for (int i = 0; i < 6; ++i) {
            const QString path = SceneImage::faceFileName(folder, i, preview);
            sums.insert(prefixes.at(scene) + QFileInfo(path).fileName(), pixelSum(path));
        }
    }
    return sums;
}

bool TestExportIdentity::buildPreviews()
{
    // As the editor shows a scene: previews loaded, built first when missing.
    for (const QString &image : qAsConst(m_images)) {
        SceneImage sceneImage;
        const ResultCode result = sceneImage.loadScene(image, true, true, true, false);
        if (result != Success) {
            m_failures << image + QStringLiteral(": preview build failed with ") + QString::number(result);
            return false;
        }
    }
    return true;
}

void TestExportIdentity::removeFaceFolders() const
{
    for (const QString &image : m_images)
        QDir(SceneImage::faceFolderFor(image)).removeRecursively();
}

void TestExportIdentity::clearMapCache() const
{
    QDir(m_dir.filePath("cache")).removeRecursively();
}

void TestExportIdentity::sameOutput()
{
    // Runs of one kind must write the same files; the first run of a kind is the
    // one compared with the recorded list.
    QMap<QString, Sums> firstOfKind;
    QStringList report;
    const auto add = [&](const QString &kind, const QString &run, const Sums &sums) {
        if (!firstOfKind.contains(kind)) {
            firstOfKind.insert(kind, sums);
            return;
        }
        for (const QString &line : differences(firstOfKind.value(kind), sums))
            report << run + QStringLiteral(" against the first ") + kind + QStringLiteral(" run: ") + line;
    };
    Sums sums;

    // Nothing built, nothing cached; then faces present; then the other viewer.
    QVERIFY2(exportTour("marzipano", "marzipano-cold", sums), qPrintable(m_failures.join('\n')));
    add("marzipano", "marzipano cold", sums);
    add("full-size faces", "full-size faces built cold", faceSums(false));
    QVERIFY2(exportTour("marzipano", "marzipano-warm", sums), qPrintable(m_failures.join('\n')));
    add("marzipano", "marzipano warm", sums);
    QVERIFY2(exportTour("pannellum", "pannellum-warm", sums), qPrintable(m_failures.join('\n')));
    add("pannellum", "pannellum warm", sums);

    // Previews with no preview maps cached, then again with them cached.
    QVERIFY2(buildPreviews(), qPrintable(m_failures.join('\n')));
    add("preview", "previews, maps built", faceSums(true));
    removeFaceFolders();
    QVERIFY2(buildPreviews(), qPrintable(m_failures.join('\n')));
    add("preview", "previews, maps cached", faceSums(true));

    // Full-size faces again with whatever maps the first build left in the cache.
    removeFaceFolders();
    QVERIFY2(exportTour("pannellum", "pannellum-maps-cached", sums), qPrintable(m_failures.join('\n')));
    add("pannellum", "pannellum, maps cached", sums);
    add("full-size faces", "full-size faces, maps cached", faceSums(false));

    // And cold once more with the other viewer.
    removeFaceFolders();
    clearMapCache();
    QVERIFY2(exportTour("pannellum", "pannellum-cold", sums), qPrintable(m_failures.join('\n')));
    add("pannellum", "pannellum cold", sums);
    add("full-size faces", "full-size faces built cold again", faceSums(false));
    QVERIFY2(report.isEmpty(), qPrintable(report.join('\n')));

    Sums all;
    for (const Sums &kind : qAsConst(firstOfKind))
        all.insert(kind);
    if (qEnvironmentVariableIsSet(RecordVariable)) {
        QVERIFY(writeRecorded(all));
        qInfo("recorded %d sums in %s", all.size(), qPrintable(recordedListPath()));
        return;
    }
    const Sums recorded = readRecorded();
    QVERIFY2(!recorded.isEmpty(), qPrintable("no recorded sums in " + recordedListPath()));
    const QStringList changed = differences(recorded, all);
    QVERIFY2(changed.isEmpty(), qPrintable("output differs from the recorded list:\n" + changed.join('\n')));
}

QTEST_MAIN(TestExportIdentity)
#include "tst_exportidentity.moc"
