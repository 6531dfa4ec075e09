// Configurations as people write and edit them by hand: object literals of a script
// or a page, read as data with what is script left out and said, found only in code,
// whichever form the page uses.

#include "../export/exportfixture.h"
#include "processing/jobprogress.h"
#include "model/nodetype.h"
#include "model/tour.h"
#include "panoramafixture.h"
#include "webimport/scriptobject.h"
#include "webimport/webtourimport.h"

#include <QDir>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Tests the reading of tour configurations written by hand, from single object literals up to
// whole sites imported from a page or folder. The first tests call the literal reader directly and
// check its values, key order, left-out script and behaviour on broken or huge text. The later
// ones write a small site to a temporary folder, run the importer on it, then load the saved
// project and compare it with the configuration. Sites with cube faces use flat colours, one for
// each face, so a swapped or turned face shows in the rebuilt panorama. The letters stand in face
// order, which the tiles and the colour probes share.
const char *const letters[6] = {"f", "r", "b", "l", "u", "d"};

// Creates the folders on the way, since QImage does not do so when saving. The format follows from
// the ending of the path.
bool writeImage(const QString &path, const QImage &image)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path);
}

// A single colour survives JPEG almost unchanged and looks the same wherever the face is sampled.
QImage faceImage(int face, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(ExportFixture::faceColour(0, face));
    return image;
}

// One level of whole-face tiles in base/<level>/<face>/0/0.jpg.
bool writeTiles(const QString &base, int size)
{
    // The tile is as large as the face, so row 0, column 0 is the whole of it. The folder is 1
    // because that is the index of the second entry in Marzipano's "levels" and the value of %l
    // for Pannellum's first level: the front face of "hall" is hall/1/f/0/0.jpg.
    for (int face = 0; face < 6; ++face)
        if (!writeImage(QStringLiteral("%1/1/%2/0/0.jpg").arg(base, letters[face]), faceImage(face, size)))
            return false;
    return true;
}

// Allows 40 steps in each channel for JPEG and resampling; the face colours must differ by more
// than that for the probes to tell them apart.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 40 && qAbs(a.green() - b.green()) <= 40 && qAbs(a.blue() - b.blue()) <= 40;
}

// Every face in its direction.
bool rightWayRound(const QImage &panorama)
{
    // Directions in degrees with the face expected there. The back is probed at 179 and not 180,
    // to stay off the picture's edge, and up and down at 80 degrees, well inside those faces.
    const struct {
        double lon, lat;
        int face;
    } probes[] = {{0, 0, 0}, {90, 0, 1}, {179, 0, 2}, {-90, 0, 3}, {30, 80, 4}, {30, -80, 5}};
    for (const auto &probe : probes)
        if (!near(PanoramaFixture::colourAt(panorama, probe.lon, probe.lat), ExportFixture::faceColour(0, probe.face)))
            return false;
    return true;
}

// QJsonObject keeps its keys sorted, so the text does not depend on the order in the source, and
// the expected strings must list their keys sorted.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Joins the steps of each path with dots, in the order they were noted: the second element of the
// array h gives "h.[1]".
QStringList keysLeftOut(const ScriptObject::Literal &literal)
{
    QStringList keys;
    for (const ScriptObject::LeftOut &leftOut : literal.leftOut)
        keys << leftOut.path.join(QLatin1Char('.'));
    return keys;
}

// Counts the line breaks before the first occurrence, so the first line is 1. The marker has to be
// long enough that its first occurrence is the intended one.
int lineOf(const QByteArray &text, const char *marker)
{
    return text.left(text.indexOf(marker)).count('\n') + 1;
}

// A hand-edited data.js of Marzipano's tool: comments after values, trailing commas,
// another object before APP_DATA, a list of the page's own and a text given as a
// variable; a commented-out configuration before the real one, and a text that holds
// the marker.
const char *handEditedData = R"(// var APP_DATA = {"scenes":[]};
var notes = { panel_nozoom: "Look up", marker: "var APP_DATA = {" };
var APP_DATA = {
  "scenes": [
    {
      "id": "1-hall", // renamed
      "name": "Hall",
      "levels": [ { "tileSize": 64, "size": 64, "fallbackOnly": true }, { "tileSize": 64, "size": 64, }, ],
      "faceSize": 64,
      "initialViewParameters": { "yaw": .5, "pitch": -0.25, "fov": 1.2, },
      "linkHotspots": [
        { "yaw": 1.5, "pitch": 0, "rotation": 0, "target": "0-yard",
          "initialViewParameters": { "yaw": -1, "pitch": 0.5 }, },
      ],
      "infoHotspots": [
        { "yaw": -2, "pitch": 0, "title": "Panel", "text": notes.panel_nozoom },
        { "yaw": 2.5, "pitch": 0.1, "title": 'Shop', "text": 'Open <b>daily</b>', "url": "mailto:shop@example.org", },
      ],
      "roomHotspots": [ { "yaw": Math.PI, "pitch": 0, "text": notes.marker } ],
    },
    {
      "id": "0-yard",
      "name": "Yard",
      "levels": [ { "tileSize": 64, "size": 64, "fallbackOnly": true }, { "tileSize": 64, "size": 64 } ],
      "faceSize": 64,
      "initialViewParameters": { "yaw": 0, "pitch": 0, "fov": 1.2 },
      "linkHotspots": [], "infoHotspots": [],
    },
  ],
  "name": "Edited Tour",
  "settings": { "mouseViewMode": "drag", "autorotateEnabled": false, }, /* added last */
};
)";

// Pannellum as pages usually start it: bare and single-quoted keys, comments, trailing
// commas, a repeated key and values that are variables.
const char *inlinePannellum = R"(<!DOCTYPE html>
<html><head><script src="js/pannellum.js"></script>
<script>pannellum.viewer('gone', { type: 'equirectangular', panorama: 'nothere.jpg' });</script>
</head><body>
<div id="panorama"></div>
<script>
var startFov = 100, scene = 'porch';
pannellum.viewer('panorama', {
    default: {
        'firstScene': scene,
        author: 'Ann Author',
        sceneFadeDuration: 1e3,
    },
    scenes: {
        porch: {
            title: "Porch",
            type: 'equirectangular', panorama: 'img/porch.jpg',
            "hfov": startFov,
            northOffset: -7654321.5, // measured on site
            hotSpots: [
                { pitch: -5, yaw: 100, type: 'scene', text: 'Hall', sceneId: 'hall', targetYaw: 45, targetPitch: -3, },
                { pitch: .5, yaw: -30, type: 'info', text: 'Bell', URL: 'https://example.org/bell' },
            ],
        },
        /* added last */
        hall: {
            type: "multires",
            multiRes: { basePath: './tiles/hall', path: '/%l/%s/%y/%x', extension: 'jpg',
                        tileResolution: 64, maxLevel: 1, cubeResolution: 64, },
            yaw: 10, yaw: 20,
        },
    },
});
</script></body></html>
)";

} // namespace

// The tests do not depend on each other: those that import write to a temporary folder of their
// own, and the progress object is all they share.
class TestWebImportScript : public QObject
{
    Q_OBJECT

private slots:
    void literal_data();
    void literal();
    void malformedEnds_data();
    void malformedEnds();
    void deepNesting();
    void keyOrder();
    void largeObjects();
    void codeOnly();
    void handEditedDataJs();
    void inlinePannellumPage();
    void oneLinePage();
    void marzipanoSampleData();
    void moduleScripts();
    void configNamedByPage();

private:
    // Handed to each importer by reference, so it has to outlive them; as a member it does.
    JobProgress silent;
};

void TestWebImportScript::literal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("leftOut");

    // Covers bare, quoted and $ names, both kinds of comment and a comma before a closing bracket,
    // none of which plain JSON allows.
    QTest::newRow("keys and comments") << "{a: 1, 'b': 'x', /* c */ \"c\": [1, 2,], $d_1: true, // end\n}"
                                       << R"({"$d_1":true,"a":1,"b":"x","c":[1,2]})" << QStringList();
    // Number forms JSON lacks: 0x1F is 31, 0b101 is 5, 1_000 is 1000, and a point may lack digits
    // on either side.
    QTest::newRow("numbers") << "{a: .5, b: 1e3, c: 0x1F, d: +2, e: -3.5, f: 1_000, g: 5., h: 0b101, i: 2E-2}"
                             << R"({"a":0.5,"b":1000,"c":31,"d":2,"e":-3.5,"f":1000,"g":5,"h":5,"i":0.02})"
                             << QStringList();
    // The "}{" in b must not be counted as brackets. In d a backslash before a line break joins
    // the lines, giving "xy", and a template without placeholders is read as a plain string.
    QTest::newRow("strings") << "{a: 'it\\'s \\u00e9', b: \"}{\", c: `plain`, d: 'x\\\ny', e: \"\\x41\\n\"}"
                             << QString::fromUtf8(R"({"a":"it's é","b":"}{","c":"plain","d":"xy","e":"A\n"})")
                             << QStringList();
    // An undefined value drops its key without being reported, as it is no script that was lost,
    // while null is a value and stays.
    QTest::newRow("constants") << "{a: true, b: false, c: null, d: undefined}"
                               << R"({"a":true,"b":false,"c":null})" << QStringList();
    QTest::newRow("last key wins") << "{a: 1, b: 2, a: 3}"
                                   << R"({"a":3,"b":2})" << QStringList();
    // In a script x would replace the 1, so keeping the 1 would give a value the page does not
    // use. The key is dropped and reported.
    QTest::newRow("last key is script") << "{a: 1, a: x}"
                                        << "{}" << QStringList{"a"};
    // Whatever can be read is kept around what cannot: h loses its middle element and becomes
    // [1,3], and i stays as an empty object. In q the array reads well, but .length makes it an
    // expression, so the whole value goes.
    QTest::newRow("expressions") << "{a: b.c, d: f(1, {}), e: 'a' + b, g: x ? 1 : 2, h: [1, y, 3], i: {j: k}, "
                                    "l: `t${u}`, m: 2 * n, o: -p, q: [1, 2].length}"
                                 << R"({"h":[1,3],"i":{}})"
                                 << QStringList{"a", "d", "e", "g", "h.[1]", "i.j", "l", "m", "o", "q"};
    // Members without a plain key and value are reported by name where they have one; spreads and
    // computed keys are noted as "[…]" and the getter as "get". Reading has to go on after them to
    // reach a.
    QTest::newRow("shorthand, methods, spreads")
        << "{scenes, f() { return {}; }, ...more, [key]: 1, get g() { return 1 }, a: 1}"
        << R"({"a":1})" << QStringList{"scenes", "f", "[…]", "[…]", "get"};
    // The brackets inside the string, the character class and the arrow function must not end the
    // object early, or d would be lost.
    QTest::newRow("functions and regular expressions")
        << "{a: function () { return '}'; }, b: /[}]\\//g, c: () => ({}), d: 2}"
        << R"({"d":2})" << QStringList{"a", "b", "c"};
}

void TestWebImportScript::literal()
{
    QFETCH(QString, text);
    QFETCH(QString, json);
    QFETCH(QStringList, leftOut);
    ScriptObject::Literal literal;
    QString error;
    QVERIFY2(ScriptObject::readObject(text, 0, literal, error), qPrintable(error));
    QCOMPARE(compact(literal.object), json);
    QCOMPARE(keysLeftOut(literal), leftOut);
    // The end is the position just after the closing bracket, so a caller can go on reading from
    // there. The texts of the rows therefore have to end with their outermost bracket.
    QCOMPARE(literal.end, text.lastIndexOf(QLatin1Char('}')) + 1);
}

void TestWebImportScript::malformedEnds_data()
{
    // The rows stop inside different things: a value, an object, a string, a comment, an array and
    // a placeholder. Reading must report an error for them and not run past the end of the text.
    QTest::addColumn<QString>("text");
    QTest::newRow("bracket in place of a value") << R"({"scenes":{"x":]}})";
    QTest::newRow("never closed") << "{";
    QTest::newRow("text never ends") << "{a: 'x";
    QTest::newRow("comment never ends") << "{a /* ";
    QTest::newRow("wrong close") << "{a: [1, 2}";
    QTest::newRow("template never ends") << "{a: `x${ {";
}

void TestWebImportScript::malformedEnds()
{
    QFETCH(QString, text);
    ScriptObject::Literal literal;
    QString error;
    QVERIFY(!ScriptObject::readObject(text, 0, literal, error));
    QVERIFY2(error.contains(QLatin1String("(line 1)")), qPrintable(error));
    // The order of keys from text that cannot be read: none, and an answer at all.
    QVERIFY(ScriptObject::keysInOrder(text, {QStringLiteral("scenes")}).isEmpty());
}

void TestWebImportScript::deepNesting()
{
    // Well formed, but 100000 objects deep. A reader that calls itself for each level could run
    // out of stack, so it has to refuse at a limit.
    const QString deep =
        QStringLiteral("{a:").repeated(100000) + QStringLiteral("1") + QString(100000, QLatin1Char('}'));
    ScriptObject::Literal literal;
    QString error;
    QVERIFY(!ScriptObject::readObject(deep, 0, literal, error));
    QVERIFY2(error.contains(QLatin1String("nested too deeply")), qPrintable(error));
    // Deep brackets inside a value that is script are only skipped.
    const QString script = QStringLiteral("{a: f(") + QString(100000, QLatin1Char('('))
        + QString(100000, QLatin1Char(')')) + QStringLiteral("), b: 2}");
    // The same Literal is passed again after the failed read, so nothing of that attempt may
    // remain in the result.
    QVERIFY2(ScriptObject::readObject(script, 0, literal, error), qPrintable(error));
    QCOMPARE(compact(literal.object), QStringLiteral(R"({"b":2})"));
}

void TestWebImportScript::keyOrder()
{
    // The order has to be tracked apart from the values, since a QJsonObject would give alpha
    // before zeta. Scenes of a tour depend on it.
    const QString text = QStringLiteral("{scenes: {zeta: {}, 'alpha': {}, mid: x, beta: {}, zeta: {a: 1}}}");
    ScriptObject::Literal literal;
    QString error;
    QVERIFY2(ScriptObject::readObject(text, 0, literal, error), qPrintable(error));
    // A repeated key keeps its first place; a value left out has none.
    QCOMPARE(literal.keysInOrder({QStringLiteral("scenes")}), (QStringList{"zeta", "alpha", "beta"}));
    // The same question asked of the text directly, without a Literal from an earlier read; both
    // ways must agree.
    QCOMPARE(ScriptObject::keysInOrder(text, {QStringLiteral("scenes")}), (QStringList{"zeta", "alpha", "beta"}));
}

// Sizes a hand-made file can reach cost in proportion: a large object, many values
// left out inside values that are script, many scenes.
void TestWebImportScript::largeObjects()
{
    const int count = 100000;
    QString text = QStringLiteral("{");
    // The keys run downwards from k100000, one to a line, so the first key in the source is not
    // the first when sorted.
    for (int k = count; k > 0; --k)
        text += QStringLiteral("k%1: %1,\n").arg(k);
    // These values begin as arrays that can be read and turn into script at .length. What was
    // noted inside them, the x and the y, must be taken back, leaving one entry for each key.
    for (int k = 0; k < count; ++k)
        text += QStringLiteral("e%1: [x, {y: z}].length,\n").arg(k);
    text += QLatin1Char('}');
    ScriptObject::Literal literal;
    QString error;
    QVERIFY2(ScriptObject::readObject(text, 0, literal, error), qPrintable(error));
    // Just the k keys have values; the e keys count as left out.
    QCOMPARE(literal.object.size(), count);
    QCOMPARE(literal.object.value(QStringLiteral("k7")).toInt(), 7);
    QCOMPARE(literal.keysInOrder({}).first(), QStringLiteral("k%1").arg(count));
    // The total goes on counting after the list of places is full, so a user can be told how many
    // values were lost while memory stays bounded.
    QCOMPARE(literal.leftOutCount, count);
    QCOMPARE(literal.leftOut.size(), ScriptObject::MaxLeftOutNoted);
    QCOMPARE(literal.leftOut.last().line, count + ScriptObject::MaxLeftOutNoted);

    QTemporaryDir dir;
    QByteArray scenes = "var tourdata = { scenes: {";
    // Empty scenes are enough: the importer must refuse by their number, and its message names the
    // count.
    for (int k = 0; k < count; ++k)
        scenes += "s" + QByteArray::number(k) + ": {},";
    QVERIFY(ExportFixture::writeFile(dir.filePath("t/ptour.js"), scenes + "} };"));
    WebTourImport import(silent);
    QVERIFY(!import.run(dir.filePath("t"), dir.filePath("t.vtp")));
    QVERIFY2(import.error().contains("the tour claims 100000 scenes"), qPrintable(import.error()));

    // Pages of unfinished tags, imports and viewer addresses are searched once over.
    QByteArray page = "<p id=x>" + QByteArray("<script").repeated(count) + ">"
        + QByteArray("<iframe src='pannellum.htm?").repeated(count) + "<script>" + QByteArray("import ").repeated(count)
        + QByteArray("pannellum.viewer(a,").repeated(count) + "</script>";
    QVERIFY(ExportFixture::writeFile(dir.filePath("p/index.html"), page));
    QVERIFY(!import.run(dir.filePath("p/index.html"), dir.filePath("p.vtp")));
    QVERIFY2(import.error().contains("no tour configuration found"), qPrintable(import.error()));
}

void TestWebImportScript::codeOnly()
{
    // The text has five opening brackets, in a comment, a string, a second comment, a regular
    // expression and the real object. Only the last may remain.
    const QString script =
        QStringLiteral("// var APP_DATA = {\nvar s = \"APP_DATA = {\"; /* { */ var re = /{/;\nvar APP_DATA = {};");
    const QString code = ScriptObject::codeOnly(script);
    // What is not code is blanked and not cut out, so a position found in the result is valid in
    // the source, and the line breaks that are kept give the same line numbers.
    QCOMPARE(code.size(), script.size());
    QCOMPARE(code.count(QLatin1String("APP_DATA")), 1);
    QCOMPARE(code.count(QLatin1Char('{')), 1);
    QCOMPARE(code.count(QLatin1Char('\n')), 2);
    const QString page = QStringLiteral("<p>pannellum.viewer('a', {</p><!-- <script>x = {}</script> -->"
                                        "<script src=\"a.js\">var y = '{';</script>");
    // Separates a page into its scripts and its tags. The call in the paragraph is text and the
    // script in the HTML comment does not run, so neither may be taken for a configuration, while
    // the src attribute must stay readable in the markup.
    const ScriptObject::PageParts parts = ScriptObject::pageParts(page);
    QVERIFY(!parts.code.contains(QLatin1String("pannellum")));
    QVERIFY(!parts.code.contains(QLatin1Char('{')));
    QVERIFY(parts.code.contains(QLatin1String("var y")));
    QVERIFY(parts.markup.contains(QLatin1String("src=\"a.js\"")));
    QVERIFY(!parts.markup.contains(QLatin1String("x = {}")));
}

void TestWebImportScript::handEditedDataJs()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    QVERIFY(ExportFixture::writeFile(site + "/data.js", handEditedData));
    // The page names marzipano.js, which is not written: the import must manage without the
    // viewer's own script.
    QVERIFY(ExportFixture::writeFile(site + "/index.html",
                                     "<script src=\"marzipano.js\"></script><script src=\"data.js\"></script>"));
    QVERIFY(writeTiles(site + "/tiles/1-hall", 64) && writeTiles(site + "/tiles/0-yard", 64));
    WebTourImport import(silent);
    QVERIFY2(import.run(site + "/index.html", dir.filePath("edited.vtp")), qPrintable(import.error()));

    // The text that is script is said, with its place; the page's own list is not.
    const QString said = QStringLiteral("data.js:%1: \"text\" is script (notes.panel_nozoom), left out")
                             .arg(lineOf(handEditedData, "notes.panel_nozoom }"));
    // One entry and no more: Math.PI and notes.marker are script too, but they stand in
    // "roomHotspots", which is not imported, so reporting them would mislead.
    QCOMPARE(import.leftOut(), QStringList{said});
    QVERIFY(import.notes().contains(said));

    Tour tour;
    QVERIFY(tour.load(dir.filePath("edited.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("Edited Tour"));
    QCOMPARE(tour.sceneCount(), 2);
    // The ids would sort the yard first, 0-yard before 1-hall, so this also shows that the order
    // of the file is kept.
    const Scene &hall = tour.scenes().at(0);
    const Scene &yard = tour.scenes().at(1);
    QCOMPARE(hall.sceneName(), QStringLiteral("Hall"));
    QCOMPARE(yard.sceneName(), QStringLiteral("Yard"));
    QCOMPARE(tour.startingScene(), hall.id());
    // Radians become thousandths of a degree: 0.5 * 180 / pi * 1000 rounds to 28648.
    QCOMPARE(tour.startingSceneLon(), int(std::lround(0.5 * 180 / M_PI * 1000)));
    // One link and two info hotspots; the entry in "roomHotspots" adds no node.
    QCOMPARE(hall.nodeCount(), 3);
    const Node &toYard = hall.nodes().at(0);
    QCOMPARE(toYard.destId(), yard.id());
    QCOMPARE(toYard.arrivalLon(), int(std::lround(-180 / M_PI * 1000)));
    // Marzipano counts pitch downwards and the tour upwards, so the sign turns: a pitch of 0.5
    // arrives as -28648. Yaw keeps its sign.
    QCOMPARE(toYard.arrivalLat(), int(std::lround(-0.5 * 180 / M_PI * 1000)));
    const Node &panel = hall.nodes().at(1);
    QCOMPARE(panel.title(), QStringLiteral("Panel"));
    QCOMPARE(panel.description(), QString()); // never the expression's source
    const Node &shop = hall.nodes().at(2);
    QCOMPARE(shop.description(), QStringLiteral("Open <b>daily</b>"));
    QCOMPARE(shop.url(), QStringLiteral("mailto:shop@example.org"));

    // Another tool's tour: four faces around, all of the faces' detail.
    const QImage panorama(hall.imagePath());
    // Four faces of 64 pixels go round the horizon, which gives a width of 256, and the height is
    // half of that.
    QCOMPARE(panorama.size(), QSize(256, 128));
    QVERIFY(rightWayRound(panorama));
}

void TestWebImportScript::inlinePannellumPage()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("site");
    QVERIFY(ExportFixture::writeFile(site + "/index.html", inlinePannellum));
    QVERIFY(ExportFixture::writeFile(site + "/js/pannellum.js", "window.pannellum = {};"));
    QVERIFY(writeImage(site + "/img/porch.jpg", PanoramaFixture::photoLike(256, 128, 5)));
    QVERIFY(writeTiles(site + "/tiles/hall", 64));
    WebTourImport import(silent);
    QVERIFY2(import.run(site, dir.filePath("inline.vtp")), qPrintable(import.error()));

    // The places are listed in source order, and the line is that of the key. The start is left
    // out here, so the import falls back to the first scene, which the check on the starting scene
    // below expects.
    QCOMPARE(import.leftOut(),
             (QStringList{QStringLiteral("index.html:%1: \"firstScene\" is script (scene), left out")
                              .arg(lineOf(inlinePannellum, "'firstScene'")),
                          QStringLiteral("index.html:%1: \"hfov\" is script (startFov), left out")
                              .arg(lineOf(inlinePannellum, "\"hfov\""))}));
    // Two viewers are started; the one whose element the page has is read, and said so.
    const QString notes = import.notes().join('\n');
    // The other call names the element "gone", which the page does not have. Taking the first call
    // found would import a panorama that does not exist.
    QVERIFY2(notes.contains("\"index.html\" holds 2 tour configurations; the one the page uses, pannellum.viewer for "
                            "\"panorama\" on line"),
             qPrintable(notes));

    Tour tour;
    QVERIFY(tour.load(dir.filePath("inline.vtp")));
    QCOMPARE(tour.author(), QStringLiteral("Ann Author"));
    // Written as 1e3 in the page, so the number form has to carry through to the setting.
    QCOMPARE(tour.sceneFade(), 1000);
    QCOMPARE(tour.sceneCount(), 2);
    // Page order, not sorted; an untitled scene named after its key.
    const Scene &porch = tour.scenes().at(0);
    const Scene &hall = tour.scenes().at(1);
    QCOMPARE(porch.sceneName(), QStringLiteral("Porch"));
    QCOMPARE(hall.sceneName(), QStringLiteral("hall"));
    QCOMPARE(tour.startingScene(), porch.id());
    // -(-7654321.5) wrapped into [-180, 180): 7654321.5 - 21262 * 360 = 1.5.
    QCOMPARE(porch.northOffsetLon(), 1500);
    QCOMPARE(porch.nodeCount(), 2);
    QCOMPARE(porch.nodes().at(0).destId(), hall.id());
    // Pannellum uses degrees with pitch upwards, so 45 becomes 45000 and -3 becomes -3000, with no
    // change of sign as there is for Marzipano.
    QCOMPARE(porch.nodes().at(0).arrivalLon(), 45000);
    QCOMPARE(porch.nodes().at(0).arrivalLat(), -3000);
    QCOMPARE(porch.nodes().at(1).title(), QStringLiteral("Bell"));
    QCOMPARE(porch.nodes().at(1).lat(), 500);
    QCOMPARE(porch.nodes().at(1).url(), QStringLiteral("https://example.org/bell"));
    // A panorama that is one picture already is copied byte for byte, so it loses nothing to a
    // second JPEG encoding; the hall has to be rebuilt from its tiles.
    QCOMPARE(ExportFixture::readFile(porch.imagePath()), ExportFixture::readFile(site + "/img/porch.jpg"));
    const QImage rebuilt(hall.imagePath());
    QCOMPARE(rebuilt.size(), QSize(256, 128));
    QVERIFY(rightWayRound(rebuilt));
}

void TestWebImportScript::oneLinePage()
{
    QTemporaryDir dir;
    QVERIFY(writeImage(dir.filePath("s/360.jpg"), PanoramaFixture::photoLike(128, 64, 2)));
    // The smallest form: one viewer call without "scenes", on a single line, with a trailing
    // comma. The options themselves describe the one scene.
    QVERIFY(ExportFixture::writeFile(dir.filePath("s/view.html"),
                                     "<html><body><div id=\"p\"></div><script src=\"pannellum.js\"></script><script>"
                                     "pannellum.viewer('p',{type:'equirectangular',panorama:'360.jpg',autoLoad:true,"
                                     "title:'One line',})</script></body></html>"));
    WebTourImport import(silent);
    QVERIFY2(import.run(dir.filePath("s/view.html"), dir.filePath("one.vtp")), qPrintable(import.error()));
    QVERIFY(import.leftOut().isEmpty());
    Tour tour;
    QVERIFY(tour.load(dir.filePath("one.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("One line"));
    // With no scene list, the title serves as the name of the tour and of its scene.
    QCOMPARE(tour.scenes().at(0).sceneName(), QStringLiteral("One line"));
    QCOMPARE(tour.autoLoad(), true);
}

void TestWebImportScript::marzipanoSampleData()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("sample");
    QVERIFY(ExportFixture::writeFile(site + "/index.html", R"(<html><body><div id="pano"></div>
<script src="vendor/marzipano.js"></script>
<script src="data.js"></script>
<script src="index.js"></script></body></html>)"));
    QVERIFY(ExportFixture::writeFile(site + "/data.js", R"(var data = {
  scenes: [ { id: 'only', name: 'Only', levels: [ { tileSize: 64, size: 64 }, { tileSize: 64, size: 64 } ], faceSize: 64,
              initialViewParameters: { yaw: 0, pitch: 0, fov: 1.5 }, linkHotspots: [], infoHotspots: [] } ],
  name: 'Sample Tour',
};)"));
    QVERIFY(ExportFixture::writeFile(site + "/index.js",
                                     "var viewer = new Marzipano.Viewer(document.getElementById('pano'));"));
    QVERIFY(writeTiles(site + "/tiles/only", 64));
    WebTourImport import(silent);
    QVERIFY2(import.run(site, dir.filePath("sample.vtp")), qPrintable(import.error()));
    Tour tour;
    QVERIFY(tour.load(dir.filePath("sample.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("Sample Tour"));
    QCOMPARE(tour.scenes().at(0).sceneName(), QStringLiteral("Only"));
}

void TestWebImportScript::moduleScripts()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("m");
    QVERIFY(writeImage(site + "/pano.jpg", PanoramaFixture::photoLike(128, 64, 4)));
    // The page holds no configuration. The importer has to follow its script to main.js and the
    // import there to viewer.js, where the call sits inside a function.
    QVERIFY(ExportFixture::writeFile(site + "/index.html",
                                     "<div id=\"v\"></div><script type=\"module\" src=\"./main.js\"></script>"));
    QVERIFY(ExportFixture::writeFile(site + "/main.js", "import { start } from './viewer.js';\nstart();\n"));
    QVERIFY(ExportFixture::writeFile(
        site + "/viewer.js",
        "export function start() {\n  pannellum.viewer('v', { \"panorama\": 'pano.jpg', title: 'Module', });\n}\n"));
    WebTourImport import(silent);
    QVERIFY2(import.run(site + "/index.html", dir.filePath("module.vtp")), qPrintable(import.error()));
    Tour tour;
    QVERIFY(tour.load(dir.filePath("module.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("Module"));
}

void TestWebImportScript::configNamedByPage()
{
    QTemporaryDir dir;
    const QString site = dir.filePath("c");
    QVERIFY(writeImage(site + "/pano.jpg", PanoramaFixture::photoLike(128, 64, 6)));
    // The configuration is named in the address of a frame, with its slash written as %2F, so the
    // value has to be decoded before it is used as a path.
    QVERIFY(ExportFixture::writeFile(site + "/index.html",
                                     "<iframe src=\"pannellum.htm?config=cfg%2Fview.json\"></iframe>"));
    // A .json file that is not strict JSON, with a comment and trailing commas, so it has to go
    // through the literal reader's rules. Its panorama lies beside the page and not in cfg, so the
    // path must not be resolved against the configuration's folder alone.
    QVERIFY(ExportFixture::writeFile(
        site + "/cfg/view.json", "{\n  // hand-made\n  \"panorama\": \"pano.jpg\",\n  \"title\": \"Framed\",\n}\n"));
    WebTourImport import(silent);
    QVERIFY2(import.run(site + "/index.html", dir.filePath("framed.vtp")), qPrintable(import.error()));
    Tour tour;
    QVERIFY(tour.load(dir.filePath("framed.vtp")));
    QCOMPARE(tour.title(), QStringLiteral("Framed"));
}

// Supplies a main function without a window system; the moc file has to be included here because
// the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestWebImportScript)
#include "tst_webimportscript.moc"
