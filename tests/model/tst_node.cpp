/*
 * Checks what a tour node keeps when its values are set: its id, the modified flag, the accepted
 * destination and the category its type number falls into. Two helpers each call one setter,
 * picked by the number in a data row, so the same table drives both the test of the flag on a real
 * node and the test that a placeholder ignores its setters. The id rules are checked on a scene as
 * well.
 */
#include "model/node.h"
#include "model/scene.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Every setter of a node that takes a plain value; each call passes the value the
// node already holds, so only the "mark on every call" rule can raise the flag.
enum Setter { Type, Lat, Lon, Title, Description, Url, ArrivalLat, ArrivalLon };

void callWithCurrentValue(Node &node, int setter)
{
    // A setter added to the enum needs a case in both switches and a row in addSetterRows. A
    // number without a case calls nothing, and the flag test then fails because the flag stays
    // clear.
    switch (setter) {
    case Type:
        node.setType(node.type());
        break;
    case Lat:
        node.setLat(node.lat());
        break;
    case Lon:
        node.setLon(node.lon());
        break;
    case Title:
        node.setTitle(node.title());
        break;
    case Description:
        node.setDescription(node.description());
        break;
    case Url:
        node.setUrl(node.url());
        break;
    case ArrivalLat:
        node.setArrivalLat(node.arrivalLat());
        break;
    case ArrivalLon:
        node.setArrivalLon(node.arrivalLon());
        break;
    }
}

void callWithNewValue(Node &node, int setter)
{
    switch (setter) {
    case Type:
        // Differs from type 1, which a new node starts with.
        node.setType(7);
        break;
    case Lat:
        node.setLat(-12345);
        break;
    case Lon:
        node.setLon(170000);
        break;
    case Title:
        node.setTitle(QStringLiteral("Kitchen"));
        break;
    case Description:
        node.setDescription(QStringLiteral("two\nlines"));
        break;
    case Url:
        node.setUrl(QStringLiteral("https://example.org/a.mp3"));
        break;
    case ArrivalLat:
        node.setArrivalLat(5000);
        break;
    case ArrivalLon:
        node.setArrivalLon(-90000);
        break;
    }
}

// Fills the table for two tests. The enum is passed as int, which Qt Test can store without the
// type being registered.
void addSetterRows()
{
    QTest::addColumn<int>("setter");
    QTest::newRow("type") << int(Type);
    QTest::newRow("lat") << int(Lat);
    QTest::newRow("lon") << int(Lon);
    QTest::newRow("title") << int(Title);
    QTest::newRow("description") << int(Description);
    QTest::newRow("url") << int(Url);
    QTest::newRow("arrivalLat") << int(ArrivalLat);
    QTest::newRow("arrivalLon") << int(ArrivalLon);
}

// Compares the modified flag along with the values, so a setter that changes nothing but the flag
// still counts as a difference. A new field of the node has to be added here too.
bool sameContent(const Node &a, const Node &b)
{
    return a.id() == b.id() && a.type() == b.type() && a.lat() == b.lat() && a.lon() == b.lon()
        && a.title() == b.title() && a.description() == b.description() && a.destId() == b.destId()
        && a.url() == b.url() && a.arrivalLat() == b.arrivalLat() && a.arrivalLon() == b.arrivalLon()
        && a.isModified() == b.isModified();
}

// 32 lowercase hex digits, which is a UUID without its braces and hyphens.
const QRegularExpression newIdPattern(QStringLiteral("^[0-9a-f]{32}$"));

} // namespace

class TestNode : public QObject
{
    Q_OBJECT

private slots:
    void newNode();
    void settersMarkEveryCall_data() { addSetterRows(); }
    void settersMarkEveryCall();
    void placeholderIgnoresSetters_data() { addSetterRows(); }
    void placeholderIgnoresSetters();
    void storedIds_data();
    void storedIds();
    void shortDestinationKeepsTheOldOne();
    void categories_data();
    void categories();
};

void TestNode::newNode()
{
    const Node a;
    // Passing false gives an ordinary node with an id of its own, just like the default
    // constructor.
    const Node b(false);
    QVERIFY(a.isValid());
    QVERIFY(newIdPattern.match(a.id()).hasMatch());
    QVERIFY(newIdPattern.match(b.id()).hasMatch());
    QVERIFY(a.id() != b.id());
    QCOMPARE(a.type(), 1);
    QVERIFY(a.destId().isEmpty());
    // A node nobody has saved yet is a change to the tour.
    QVERIFY(a.isModified());

    const Node placeholder(true);
    QVERIFY(!placeholder.isValid());
    QVERIFY(placeholder.id().isEmpty());
}

void TestNode::settersMarkEveryCall()
{
    QFETCH(int, setter);
    Node node;
    // A new node is already marked as modified, so without clearing the flag first the check would
    // pass even if the setter did nothing.
    node.clearModified();
    callWithCurrentValue(node, setter);
    QVERIFY(node.isModified());

    node.clearModified();
    callWithNewValue(node, setter);
    QVERIFY(node.isModified());
}

void TestNode::placeholderIgnoresSetters()
{
    QFETCH(int, setter);
    Node placeholder(true);
    // The copy includes the modified flag, so the comparison below also shows that the ignored
    // calls did not raise it.
    const Node before = placeholder;
    callWithNewValue(placeholder, setter);
    // Sixteen characters are enough for an ordinary node to accept the id, so the refusal comes
    // from the node being a placeholder.
    placeholder.setId(QStringLiteral("0123456789abcdef"));
    placeholder.setDestId(QStringLiteral("0123456789abcdef"));
    QVERIFY(sameContent(placeholder, before));
    QVERIFY(placeholder.id().isEmpty());
}

// Ten characters are the least an id may have, counted before braces and hyphens are taken out:
// "{-{-a-}-}-" has exactly ten and is stored as "a". A UUID in braces shrinks from 38 characters
// to 32.
void TestNode::storedIds_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");

    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("nine characters") << QStringLiteral("abcdefghi") << false << QString();
    QTest::newRow("ten characters") << QStringLiteral("abcdefghij") << true << QStringLiteral("abcdefghij");
    QTest::newRow("uuid notation") << QStringLiteral("{6f1c2a3b-0d4e-4f5a-9b6c-7d8e9fa0b1c2}") << true
                                   << QStringLiteral("6f1c2a3b0d4e4f5a9b6c7d8e9fa0b1c2");
    // Length is judged before cleaning, other characters and case are kept.
    QTest::newRow("mostly braces") << QStringLiteral("{-{-a-}-}-") << true << QStringLiteral("a");
    QTest::newRow("case and punctuation") << QStringLiteral("AbC_dEf.gH+i") << true << QStringLiteral("AbC_dEf.gH+i");
}

void TestNode::storedIds()
{
    QFETCH(QString, given);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);

    Node node;
    const QString oldId = node.id();
    node.clearModified();
    node.setId(given);
    // A refused id leaves the generated one in place, so the node is never without an id.
    QCOMPARE(node.id(), accepted ? stored : oldId);
    QVERIFY2(!node.isModified(), "setId is not an edit");

    node.setDestId(given);
    QCOMPARE(node.destId(), accepted ? stored : QString());
    // Unlike setId, an accepted destination counts as an edit, and a refused one leaves the flag
    // clear.
    QCOMPARE(node.isModified(), accepted);

    Scene scene;
    const QString oldSceneId = scene.id();
    scene.setId(given);
    QCOMPARE(scene.id(), accepted ? stored : oldSceneId);
    // The flag is not cleared beforehand as it is for the node, so a new scene has to be
    // unmodified from the start.
    QVERIFY(!scene.isModified());
}

void TestNode::shortDestinationKeepsTheOldOne()
{
    Node node;
    node.setDestId(QStringLiteral("0123456789abcdef0123456789abcdef"));
    node.clearModified();
    // An empty id is refused for its length like the nine characters below, so an existing
    // destination cannot be removed this way.
    node.setDestId(QString());
    node.setDestId(QStringLiteral("012345678"));
    QCOMPARE(node.destId(), QStringLiteral("0123456789abcdef0123456789abcdef"));
    QVERIFY(!node.isModified());
}

// No row expects more than one category. The exits, types 2 and 14, count as links, while type 0
// belongs to none.
void TestNode::categories_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("media");
    QTest::addColumn<bool>("music");

    QTest::newRow("start") << 0 << false << false << false << false;
    QTest::newRow("winfo") << 1 << true << false << false << false;
    QTest::newRow("wexit") << 2 << false << true << false << false;
    QTest::newRow("wlink000") << 3 << false << true << false << false;
    QTest::newRow("blink315") << 22 << false << true << false << false;
    QTest::newRow("bexit") << 14 << false << true << false << false;
    QTest::newRow("wmedia") << 11 << false << false << true << false;
    QTest::newRow("bmusic") << 24 << false << false << false << true;
    QTest::newRow("unchecked 99 is start") << 99 << false << false << false << false;
}

void TestNode::categories()
{
    QFETCH(int, type);
    Node node;
    node.setType(type);
    // The number is stored as given, even 99, which then falls into no category.
    QCOMPARE(node.type(), type);
    // QTEST takes the expected value from the named column itself, so these four columns need no
    // QFETCH.
    QTEST(node.isInfo(), "info");
    QTEST(node.isLink(), "link");
    QTEST(node.isMedia(), "media");
    QTEST(node.isMusic(), "music");
}

// Runs without an application object, since nothing tested here needs an event loop.
QTEST_APPLESS_MAIN(TestNode)
#include "tst_node.moc"
