// Floor plans in exported tours, both viewers: each plan image is copied once, named
// by its content; the configuration lists the plans with their pins by export id;
// an unusable image leaves its plan out with a warning; a link planted where the
// images go is replaced, never written through.

#include "exportfixture.h"
#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "processing/jobprogress.h"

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

// Runs whole exports of a small tour with four floor plans and compares the plans folder, the
// configuration script and the warnings with what the tour held. Workspace supplies a temporary
// folder with a tiny viewer library and the tour; prepare has to succeed before an exporter runs,
// since it makes the library and the output folder. The exporter writes to output(), and
// configuration reads the script back as JSON for the checks. The temporary folder is removed with
// the Workspace, so it stays in scope for the whole case.
struct Workspace {
    QTemporaryDir dir;
    QString library() const { return dir.filePath("lib"); }
    QString output() const { return dir.filePath("out"); }

    bool prepare()
    {
        return writeFile(library() + "/files.lst", "viewer.js\n") && writeFile(library() + "/viewer.js", "viewer")
            && writeFile(library() + "/mtour.html", "$TITLE$") && writeFile(library() + "/ptour.html", "$TITLE$")
            && QDir().mkpath(output());
    }

    // Two scenes; "Ground" and "Ground again" share one image, "Lost" has none.
    Tour tour()
    {
        Tour t;
        t.setTitle(QStringLiteral("Tour"));
        const QString first = dir.filePath("images/living.jpg");
        const QString second = dir.filePath("images/hall.jpg");
        ExportFixture::writeFaces(first, 256, 0);
        ExportFixture::writeFaces(second, 256, 1);
        t.scenes().append(ExportFixture::scene(QStringLiteral("Living Room"), first));
        t.scenes().append(ExportFixture::scene(QStringLiteral("Hall: East"), second));
        // Angles are in thousandths of a degree, so this comes back as -30.0 beside the pin that
        // stands on this scene.
        t.scene(1).setNorthOffsetLon(-30000);
        t.setStartingScene(t.scene(0).id(), 0, 0);

        QImage drawing(40, 30, QImage::Format_RGB32);
        drawing.fill(Qt::white);
        QDir().mkpath(dir.filePath("plans"));
        drawing.save(dir.filePath("plans/ground.png"));
        FloorPlan ground;
        ground.setName(QStringLiteral("Ground <b>floor</b>"));
        ground.setImagePath(dir.filePath("plans/ground.png"));
        ground.setNorth(90000);
        ground.setPin(t.scene(0).id(), QPointF(0.25, 0.5));
        FloorPlan again = ground;
        // The copy carries the id, image path, north and pin of the first plan. It gets an id of
        // its own, and its pin is moved to the other scene so that the two entries can be told
        // apart in the configuration.
        again.setId(QStringLiteral("0123456789abcdef0123456789abcdef"));
        again.setName(QStringLiteral("Ground again"));
        again.removePin(t.scene(0).id());
        again.setPin(t.scene(1).id(), QPointF(1, 0));
        FloorPlan lost;
        lost.setName(QStringLiteral("Lost"));
        lost.setImagePath(dir.filePath("plans/missing.png"));
        FloorPlan fake;
        fake.setName(QStringLiteral("Fake"));
        // This file exists and is named like a PNG but holds text, so it fails as an image, where
        // the Lost plan fails for want of a file.
        writeFile(dir.filePath("plans/fake.png"), "<script>alert(1)</script>");
        fake.setImagePath(dir.filePath("plans/fake.png"));
        t.plans() << ground << again << lost << fake;
        return t;
    }
};

// The script is an assignment in front of plain JSON, so cutting off the prefix by its length
// leaves text the JSON parser takes. Text that does not parse gives an empty object, and lookups
// on that give default values.
QJsonObject configuration(const QString &output, bool marzipano)
{
    const QByteArray text = readFile(output + (marzipano ? "/mtour.js" : "/ptour.js"));
    const QByteArray prefix = marzipano ? "var APP_DATA = " : "var tourdata = ";
    return QJsonDocument::fromJson(text.mid(prefix.size())).object();
}

} // namespace

class TestPlanExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void plansWrittenOnce_data();
    void plansWrittenOnce();
    void plantedLinkReplaced_data();
    void plantedLinkReplaced();
    void tourWithoutPlansWritesNone();
};

void TestPlanExport::plansWrittenOnce_data()
{
    QTest::addColumn<bool>("marzipano");
    QTest::newRow("Marzipano") << true;
    QTest::newRow("Pannellum") << false;
}

void TestPlanExport::plansWrittenOnce()
{
    QFETCH(bool, marzipano);
    Workspace ws;
    QVERIFY(ws.prepare());
    const Tour tour = ws.tour();
    JobProgress progress;
    auto exporter = ExportFixture::exporterFor(marzipano, tour, ws.library(), progress);
    QCOMPARE(exporter->run(ws.output()), ResultCode(Success));

    // One file for the two plans drawn on one image; nothing for the unusable ones.
    const QStringList images = QDir(ws.output() + "/plans").entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(images.size(), 1);
    QVERIFY(QRegularExpression("^[0-9a-f]{16}\\.png$").match(images.first()).hasMatch());
    // The copy is byte for byte, not an image decoded and saved again.
    QCOMPARE(readFile(ws.output() + "/plans/" + images.first()), readFile(ws.dir.filePath("plans/ground.png")));

    const QJsonArray plans = configuration(ws.output(), marzipano).value("plans").toArray();
    // Four plans went in; the two usable ones stay in tour order, each with an entry of its own
    // although they share the image file.
    QCOMPARE(plans.size(), 2);
    const QJsonObject ground = plans.at(0).toObject();
    QCOMPARE(ground.value("name").toString(), QStringLiteral("Ground <b>floor</b>"));
    QCOMPARE(ground.value("image").toString(), "plans/" + images.first());
    QCOMPARE(ground.value("north").toDouble(), 90.0);
    const QJsonObject pin = ground.value("pins").toArray().at(0).toObject();
    // Pins name a scene by its export id, here the scene name without its space. Further down,
    // "Hall: East" loses its colon as well.
    QCOMPARE(pin.value("scene").toString(), QStringLiteral("LivingRoom"));
    QCOMPARE(pin.value("x").toDouble(), 0.25);
    QCOMPARE(pin.value("y").toDouble(), 0.5);
    const QJsonObject other = plans.at(1).toObject().value("pins").toArray().at(0).toObject();
    QCOMPARE(other.value("scene").toString(), QStringLiteral("HallEast"));
    QCOMPARE(other.value("north").toDouble(), -30.0);

    QCOMPARE(exporter->warnings().filter("floor plan").size(), 2);
    QVERIFY(exporter->warnings().filter("\"Lost\"").size() == 1);
    QVERIFY(exporter->warnings().filter("\"Fake\"").size() == 1);
}

void TestPlanExport::plantedLinkReplaced_data()
{
    plansWrittenOnce_data();
}

void TestPlanExport::plantedLinkReplaced()
{
    QFETCH(bool, marzipano);
    Workspace ws;
    QVERIFY(ws.prepare());
    const Tour tour = ws.tour();
    const QString elsewhere = ws.dir.filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // The link has to stand before the run, so that the exporter finds the name already taken by a
    // link to a folder.
    QVERIFY(QFile::link(elsewhere, ws.output() + "/plans"));
    JobProgress progress;
    auto exporter = ExportFixture::exporterFor(marzipano, tour, ws.library(), progress);
    QCOMPARE(exporter->run(ws.output()), ResultCode(Success));
    QVERIFY(!QFileInfo(ws.output() + "/plans").isSymLink());
    QCOMPARE(QDir(ws.output() + "/plans").entryList(QDir::Files).size(), 1);
    // Hidden entries are listed too, so a leftover temporary file would show. Without
    // NoDotAndDotDot the list would hold "." and ".." and could not be empty.
    QVERIFY(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

void TestPlanExport::tourWithoutPlansWritesNone()
{
    Workspace ws;
    QVERIFY(ws.prepare());
    Tour tour = ws.tour();
    // The drawings stay on disk in the source folder; what decides is the tour's list, which is
    // now empty.
    tour.plans().clear();
    JobProgress progress;
    MarzipanoExport exporter(tour, ws.library(), progress);
    QCOMPARE(exporter.run(ws.output()), ResultCode(Success));
    QVERIFY(!QFileInfo::exists(ws.output() + "/plans"));
    QVERIFY(!configuration(ws.output(), true).contains("plans"));
}

QTEST_MAIN(TestPlanExport)
#include "tst_planexport.moc"
