// Nodes' own icons through an export and back: vantora-import copies each picture the
// tour names beside the panoramas and gives it back to its nodes with their sizes. A
// picture named outside the tour's folder, or one that is missing, is left out with a
// note, and its node gets the built-in marker.

#include "../export/exportfixture.h"
#include "model/nodetype.h"
#include "model/tour.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using ExportFixture::Run;

// Exports and imports of whole tours, given ten minutes each.
Run runProgram(const QString &program, const QStringList &arguments)
{
    return ExportFixture::runProgram(program, arguments, 600000);
}

// Compared byte for byte after the round trip, so the icon has to travel as a file and not be
// redrawn or rewritten.
const QByteArray svgBytes = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 2 2'><rect width='1' height='2'/></svg>";

// Gives the first node with this title, or null. The titles in the test project differ, and
// iconsComeBack() checks all results before using them.
const Node *nodeTitled(const Scene &scene, const QString &title)
{
    for (const Node &node : scene.nodes())
        if (node.title() == title)
            return &node;
    return nullptr;
}

} // namespace

// The tests share one project and one temporary folder: initTestCase() makes the project,
// exportTour() turns it into a site at most once per format, and each import writes under a name
// of its own because the folder is kept between tests.
class TestWebImportIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void iconsComeBack_data();
    void iconsComeBack();
    void iconOutsideTheTourIsNotRead();

private:
    QString exportTour(bool marzipano);

    QTemporaryDir dir;
    QString project;
    // The bytes of pin.png as saved, kept to compare with the icon that comes back.
    QByteArray png;
};

void TestWebImportIcons::initTestCase()
{
    // Makes the standard locations of this process point to test folders instead of the user's
    // own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir.isValid());
    QImage picture(24, 12, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30, 128));
    QVERIFY(picture.save(dir.filePath("pin.png")));
    png = ExportFixture::readFile(dir.filePath("pin.png"));
    QVERIFY(ExportFixture::writeFile(dir.filePath("shapes/arrow.svg"), svgBytes));

    Tour tour;
    tour.setTitle(QStringLiteral("Icons"));
    for (int i = 0; i < 2; ++i) {
        const QString image = dir.filePath(QStringLiteral("images/scene%1.jpg").arg(i));
        QVERIFY(ExportFixture::writeFaces(image, 256, i));
        tour.scenes().append(ExportFixture::scene(QStringLiteral("Scene %1").arg(i), image));
    }
    Node info = ExportFixture::node(ExportFixture::nodeTypeNamed("winfo"), 10000, -30000, QStringLiteral("Pin"));
    info.setIcon(dir.filePath("pin.png"), 40);
    Node link = ExportFixture::node(ExportFixture::nodeTypeNamed("wlink090"), 0, 30000, QStringLiteral("Arrow"));
    // Needs the id of the second scene, so both scenes have to be in the tour before the nodes are
    // made.
    link.setDestId(tour.scene(1).id());
    link.setIcon(dir.filePath("shapes/arrow.svg"), 120);
    Node lost = ExportFixture::node(ExportFixture::nodeTypeNamed("binfo"), 0, 90000, QStringLiteral("Lost"));
    // No gone.png is ever written: this node stands for an icon that is lost before the export.
    lost.setIcon(dir.filePath("gone.png"), 50);
    Node again = ExportFixture::node(ExportFixture::nodeTypeNamed("winfo"), -10000, 150000, QStringLiteral("Again"));
    // The same picture as on "Pin" but at another size, to show that the size belongs to the node
    // and the file is shared.
    again.setIcon(dir.filePath("pin.png"), 30);
    tour.scene(0).nodes() << info << link << lost << again;
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    project = dir.filePath("tour.vtp");
    QVERIFY(tour.save(project));
}

QString TestWebImportIcons::exportTour(bool marzipano)
{
    const QString site = dir.filePath(marzipano ? "site-m" : "site-p");
    // Reuses a site exported by an earlier test, so callers must leave it unchanged. Each test can
    // still run alone, as the export happens on first use. An empty string tells of a failed
    // export.
    if (QFileInfo::exists(site))
        return site;
    const Run exported =
        runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), {marzipano ? "--marzipano" : "--pannellum", project, site});
    return exported.exitCode == 0 ? site : QString();
}

void TestWebImportIcons::iconsComeBack_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("marzipano") << true;
    QTest::newRow("pannellum") << false;
}

void TestWebImportIcons::iconsComeBack()
{
    QFETCH(bool, marzipano);
    const QString site = exportTour(marzipano);
    QVERIFY(!site.isEmpty());
    // Differs per format, since both rows write into the same folder.
    const QString imported = dir.filePath(marzipano ? "back-m.vtp" : "back-p.vtp");
    const Run run = runProgram(QStringLiteral(VANTORA_IMPORT_PROGRAM), {site, imported});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    Tour back;
    QVERIFY(back.load(imported));
    const Scene &scene = back.scene(0);
    const QString icons = dir.filePath(marzipano ? "back-m-panoramas/icons" : "back-p-panoramas/icons");
    const Node *pin = nodeTitled(scene, "Pin");
    const Node *arrow = nodeTitled(scene, "Arrow");
    const Node *again = nodeTitled(scene, "Again");
    const Node *lost = nodeTitled(scene, "Lost");
    QVERIFY(pin && arrow && again && lost);
    QCOMPARE(QFileInfo(pin->iconPath()).absolutePath(), icons);
    QCOMPARE(ExportFixture::readFile(pin->iconPath()), png);
    QCOMPARE(pin->iconSize(), 40);
    QVERIFY(pin->iconPath().endsWith(".png"));
    // Two nodes with one picture must refer to one file, each keeping its own size: 40 and 30.
    QCOMPARE(again->iconPath(), pin->iconPath());
    QCOMPARE(again->iconSize(), 30);
    QCOMPARE(ExportFixture::readFile(arrow->iconPath()), svgBytes);
    QVERIFY(arrow->iconPath().endsWith(".svg"));
    QCOMPARE(arrow->iconSize(), 120);
    // It had none in the tour: the export used the built-in marker.
    QCOMPARE(lost->iconPath(), QString());
    // Three nodes have icons, but only the PNG and the SVG are stored.
    QCOMPARE(QDir(icons).entryList(QDir::Files).size(), 2);
}

void TestWebImportIcons::iconOutsideTheTourIsNotRead()
{
    const QString site = exportTour(true);
    QVERIFY(!site.isEmpty());
    // The script is changed below, so this works on a copy and leaves the shared site as exported.
    const QString copy = dir.filePath("site-edited");
    QVERIFY(QDir().mkpath(copy));
    for (const QString &entry : QDir(site).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString from = site + "/" + entry;
        // QFile::copy() copies single files only, so folders go through cp.
        if (QFileInfo(from).isDir())
            QVERIFY(QProcess::execute("cp", {"-r", from, copy + "/" + entry}) == 0);
        else
            QVERIFY(QFile::copy(from, copy + "/" + entry));
    }
    // Every icon named outside the folder: a picture that exists there must not be read.
    QByteArray script = ExportFixture::readFile(copy + "/mtour.js");
    // Makes sure there is something to replace; otherwise the test would run on an unchanged tour.
    QVERIFY(script.contains("\"icons/"));
    // "icons/x.png" becomes "../pin.png#x.png": the rest of the old name falls behind the # and
    // the path leads to pin.png next to the copy, a picture that does exist.
    script.replace("\"icons/", "\"../pin.png#");
    QVERIFY(ExportFixture::writeFile(copy + "/mtour.js", script));

    const QString imported = dir.filePath("outside.vtp");
    const Run run = runProgram(QStringLiteral(VANTORA_IMPORT_PROGRAM), {copy, imported});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // An icon that is left out is reported in the error output, while the import as a whole still
    // succeeds.
    QVERIFY2(run.err.contains("icon"), qPrintable(run.err));
    Tour back;
    QVERIFY(back.load(imported));
    for (const Node &node : back.scene(0).nodes())
        QCOMPARE(node.iconPath(), QString());
    // With no icon accepted, not even an empty icons folder may appear.
    QVERIFY(!QFileInfo::exists(dir.filePath("outside-panoramas/icons")));
}

QTEST_MAIN(TestWebImportIcons)
#include "tst_webimporticons.moc"
