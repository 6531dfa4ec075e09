// Nodes' own icons in both exports: each distinct picture copied once into "icons/",
// named by its content's hash, named in the hotspot with its size and the node's
// title; files that cannot be used named in the run's warnings, their nodes left
// with the built-in marker; never written through a link planted in the output.

#include "exportfixture.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "model/nodetype.h"
#include "model/tour.h"
#include "processing/jobprogress.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using ExportFixture::readFile;
using ExportFixture::writeFile;

namespace {

// Strips the JavaScript assignment in front of the object and parses what is left. The text after
// the prefix must be JSON alone, since QJsonDocument refuses trailing text. A wrong prefix or a
// failed parse gives an empty object, so the caller's comparisons fail instead of reading stray
// values.
QJsonObject readConfiguration(const QString &path, const QByteArray &prefix)
{
    const QByteArray text = readFile(path);
    if (!text.startsWith(prefix))
        return QJsonObject();
    return QJsonDocument::fromJson(text.mid(prefix.size())).object();
}

// Builds the expected path from the bytes: the first 16 hex digits of their SHA-256, which are its
// first 8 bytes, then the suffix. Two files with equal bytes therefore share one name, whatever
// they were called at the source.
QString hashedName(const QByteArray &bytes, const char *suffix)
{
    return QStringLiteral("icons/")
        + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16))
        + QLatin1Char('.') + QLatin1String(suffix);
}

// Encodes in memory so that the same bytes can be written to several source files, hashed for the
// expected name and compared with the exported copy.
QByteArray pngBytes(const QColor &colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The test stores this under a .png name, so the expected .svg suffix can come only from looking
// at the content.
const QByteArray svgBytes = "<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'>"
                            "<circle cx='2' cy='2' r='2'/></svg>\n";

// Keeps library, output and source files side by side in one temporary folder, which is deleted
// with the object. It has to outlive the export and the checks that read the results.
struct Workspace {
    QTemporaryDir dir;
    QString library() const { return dir.filePath("lib"); }
    QString output() const { return dir.filePath("out"); }
    QString file(const QString &name) const { return dir.filePath(name); }

    bool prepare()
    {
        // The smallest library both exporters can work from: a page template for either viewer and
        // an empty files.lst, so there are no further viewer files to copy. The first failed step
        // ends the chain and returns false.
        return writeFile(library() + "/mtour.html", "<html>$TITLE$</html>")
            && writeFile(library() + "/ptour.html", "<html>$TITLE$</html>") && writeFile(library() + "/files.lst", "")
            && QDir().mkpath(output());
    }
};

// The hotspot objects of the first scene, in node order.
QList<QJsonObject> hotspots(bool marzipano, const QJsonObject &config, const QString &sceneId)
{
    QList<QJsonObject> found;
    if (marzipano) {
        // Marzipano keeps its scenes in an array and the hotspots in one list per kind, so the
        // result runs through links, then infos, then media. A missing scene or list adds nothing.
        const QJsonObject scene = config.value("scenes").toArray().at(0).toObject();
        for (const char *list : {"linkHotspots", "infoHotspots", "mediaHotspots"})
            for (const QJsonValue &spot : scene.value(QLatin1String(list)).toArray())
                found << spot.toObject();
    } else {
        // Pannellum keeps its scenes in an object keyed by scene id, with one list for all
        // hotspots, so this branch needs sceneId and the other does not.
        for (const QJsonValue &spot : config.value("scenes").toObject().value(sceneId).toObject().value("hotSpots").toArray())
            found << spot.toObject();
    }
    return found;
}

QJsonObject spotTitled(const QList<QJsonObject> &spots, const QString &title)
{
    for (const QJsonObject &spot : spots) {
        // Falls back to "text" when "title" is missing or no string. A title followed by " - " and
        // more also matches, so "First" would find "First - details". An empty title finds a spot
        // with empty text. The first match wins, which is why the test gives its nodes different
        // titles.
        const QString text = spot.value("title").toString(spot.value("text").toString());
        if (text == title || text.startsWith(title + QStringLiteral(" - ")))
            return spot;
    }
    return QJsonObject();
}

} // namespace

class TestExportNodeIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void iconsCopiedOnceAndNamed_data();
    void iconsCopiedOnceAndNamed();
    void plantedLinkIsReplaced();
};

void TestExportNodeIcons::iconsCopiedOnceAndNamed_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("Marzipano") << true;
    QTest::newRow("Pannellum") << false;
}

// Runs one tour with eight nodes through either exporter, then checks three results against each
// other: the files in "icons/", the warnings, and the customIcon objects in the configuration.
void TestExportNodeIcons::iconsCopiedOnceAndNamed()
{
    QFETCH(bool, marzipano);
    Workspace ws;
    QVERIFY(ws.prepare());
    const QByteArray red = pngBytes(Qt::red);
    // The same picture under two names, an SVG with a misleading name, a file that is
    // gone and one that is no picture.
    QVERIFY(writeFile(ws.file("a/pin.png"), red));
    // Differs from the first pin in folder, name and case of the suffix, but has the same bytes,
    // so it must end up as the same exported file with a lower-case .png.
    QVERIFY(writeFile(ws.file("b/copy-of-pin.PNG"), red));
    QVERIFY(writeFile(ws.file("arrow.png"), svgBytes));
    QVERIFY(writeFile(ws.file("page.svg"), "<html><body>not a picture</body></html>"));
    const QString gone = ws.file("gone.png");

    Tour tour;
    tour.setTitle(QStringLiteral("Icons"));
    const QString image = ws.file("images/hall.jpg");
    QVERIFY(ExportFixture::writeFaces(image, 256, 0));
    tour.scenes().append(ExportFixture::scene(QStringLiteral("Hall"), image));
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    // Places the nodes 20000 apart by counting those already there: 0 for the first, 20000 for the
    // second, 140000 for the eighth. The count is read before the append, so the order of the add
    // calls fixes the positions.
    const auto add = [&tour](const char *type, const QString &title, const QString &icon, int size) {
        Node n = ExportFixture::node(ExportFixture::nodeTypeNamed(type), 0, tour.scene(0).nodeCount() * 20000, title);
        if (!icon.isEmpty())
            n.setIcon(icon, size);
        // Links lead back to their own scene, so they add no warning about a missing target, and
        // the untitled one can take its label from "Hall".
        if (n.isLink())
            n.setDestId(tour.scene(0).id());
        tour.scene(0).nodes().append(n);
    };
    add("winfo", QStringLiteral("First"), ws.file("a/pin.png"), 48);
    add("binfo", QStringLiteral("Second"), ws.file("b/copy-of-pin.PNG"), 100);
    // The title holds markup on purpose: the label must carry it over character for character.
    add("wlink090", QStringLiteral("<img src=x onerror=alert(1)>"), ws.file("arrow.png"), 32);
    add("winfo", QStringLiteral("Lost"), gone, 64);
    add("wmedia", QStringLiteral("Broken"), ws.file("page.svg"), 64);
    add("wexit", QString(), ws.file("a/pin.png"), 20);
    add("winfo", QStringLiteral("Plain"), QString(), 64);
    // Not shown in a tour page: its icon is neither copied nor missed.
    add("start", QStringLiteral("Start"), ws.file("never.png"), 64);

    JobProgress progress;
    std::unique_ptr<TourExport> exporter;
    if (marzipano)
        exporter.reset(new MarzipanoExport(tour, ws.library(), progress));
    else
        exporter.reset(new PannellumExport(tour, ws.library(), progress));
    QCOMPARE(exporter->run(ws.output()), ResultCode(Success));

    const QString pinName = hashedName(red, "png");
    const QString arrowName = hashedName(svgBytes, "svg");
    // mid(6) drops "icons/", which is six characters long, to leave bare file names. They are
    // sorted because the hashes decide which comes first, and the folder listing is sorted by name
    // too.
    QStringList expected{pinName.mid(6), arrowName.mid(6)};
    expected.sort();
    // Comparing the whole listing, hidden files included, also shows that the second pin made no
    // copy of its own and that neither page.svg nor a temporary file ended up here.
    QCOMPARE(QDir(ws.output() + "/icons").entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    QCOMPARE(readFile(ws.output() + "/" + pinName), red);
    QCOMPARE(readFile(ws.output() + "/" + arrowName), svgBytes);

    const QStringList warnings = exporter->warnings();
    // Two warnings for three unusable files: never.png belongs to the start node and must not be
    // reported. The other two come in node order, "Lost" before "Broken".
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings.at(0).contains(gone) && warnings.at(0).contains("\"Lost\""), qPrintable(warnings.join('\n')));
    QVERIFY2(warnings.at(1).contains(ws.file("page.svg")), qPrintable(warnings.join('\n')));

    const QJsonObject config = marzipano ? readConfiguration(ws.output() + "/mtour.js", "var APP_DATA = ")
                                         : readConfiguration(ws.output() + "/ptour.js", "var tourdata = ");
    const QList<QJsonObject> spots = hotspots(marzipano, config, QStringLiteral("Hall"));
    const auto icon = [&spots](const QString &title) {
        return spotTitled(spots, title).value("customIcon").toObject();
    };
    // Whole objects are compared, so an extra key would fail as well. "First" and "Second" share
    // the image but keep their own sizes, 48 and 100.
    QCOMPARE(icon("First"), (QJsonObject{{"image", pinName}, {"size", 48}, {"label", "First"}}));
    QCOMPARE(icon("Second"), (QJsonObject{{"image", pinName}, {"size", 100}, {"label", "Second"}}));
    QCOMPARE(icon("<img src=x onerror=alert(1)>"),
             (QJsonObject{{"image", arrowName}, {"size", 32}, {"label", "<img src=x onerror=alert(1)>"}}));
    // An untitled link is named after where it leads.
    QCOMPARE(icon(QString()).value("label").toString(), QStringLiteral("Hall"));
    for (const char *builtIn : {"Lost", "Broken", "Plain"}) {
        // The spot must exist before its missing key means anything: an empty object from
        // spotTitled would pass the next check too.
        QVERIFY2(!spotTitled(spots, QLatin1String(builtIn)).isEmpty(), builtIn);
        QVERIFY2(!spotTitled(spots, QLatin1String(builtIn)).contains("customIcon"), builtIn);
    }
}

void TestExportNodeIcons::plantedLinkIsReplaced()
{
    Workspace ws;
    QVERIFY(ws.prepare());
    QVERIFY(writeFile(ws.file("pin.png"), pngBytes(Qt::blue)));
    const QString elsewhere = ws.file("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // The link leads to a folder that exists, so an export that followed it would succeed and
    // leave its icon in "elsewhere". It has to be planted before the run.
    QVERIFY(QFile::link(elsewhere, ws.output() + "/icons"));

    Tour tour;
    tour.setTitle(QStringLiteral("Icons"));
    const QString image = ws.file("images/hall.jpg");
    QVERIFY(ExportFixture::writeFaces(image, 256, 0));
    tour.scenes().append(ExportFixture::scene(QStringLiteral("Hall"), image));
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    Node info = ExportFixture::node(ExportFixture::nodeTypeNamed("winfo"), 0, 0, QStringLiteral("Pin"));
    info.setIcon(ws.file("pin.png"), 40);
    tour.scene(0).nodes().append(info);

    JobProgress progress;
    QCOMPARE(MarzipanoExport(tour, ws.library(), progress).run(ws.output()), ResultCode(Success));
    const QFileInfo icons(ws.output() + "/icons");
    // isDir follows links and would be true for the planted one as well, so isSymLink has to be
    // asked separately.
    QVERIFY(icons.isDir() && !icons.isSymLink());
    QCOMPARE(QDir(icons.filePath()).entryList(QDir::Files).size(), 1);
    // Hidden files are listed too, so a temporary file written through the link would also be
    // noticed.
    QVERIFY(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_MAIN(TestExportNodeIcons)
#include "tst_exportnodeicons.moc"
