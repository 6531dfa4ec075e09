/*
 * Checks the node type table and its lookup functions against expected values written out by hand.
 * The data function feeds one row per table entry, plus rows for numbers outside the table, and
 * the lookup test puts each number through all six functions. Two further tests read the table and
 * its counts directly, so an entry that is inserted, removed or moved shows up even where the
 * lookups still answer. The tests share no state and can run in any order.
 */
#include "model/nodetype.h"

#include <QtTest>
#include <climits>

class TestNodeType : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void rowsNumberThemselves();
    void offeredRowsStopBeforeBlackMusic();
};

// The values streamed into a row must follow the order and exact types of the columns declared
// here. Category is therefore held as an int rather than as the enum, and the C strings are turned
// into QString by Qt Test's own overload.
void TestNodeType::lookups_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("texture");
    QTest::addColumn<QString>("menuIcon");

    struct Row {
        int type;
        const char *name;
        const char *baseName;
        int category;
        int angle;
        const char *texture;
        const char *menuIcon;
    };
    // Link angles rise by 45 with each type from the first link of a colour: type 10 is seven
    // steps after type 3, so 7 * 45 = 315, and type 22 is seven steps after type 15. Turned links
    // share the base name of their colour's unturned link, and both colours share one menu icon.
    const Row rows[] = {
        {0, "start", "start", Start, 0, ":/texture/start.png", ":/texture/menu-start.png"},
        {1, "winfo", "winfo", Info, 0, ":/texture/info-white.png", ":/texture/menu-info.png"},
        {2, "wexit", "wexit", Exit, 0, ":/texture/door-white.png", ":/texture/menu-exit.png"},
        {3, "wlink000", "wlink000", Link, 0, ":/texture/link000-white.png", ":/texture/menu-link.png"},
        {4, "wlink045", "wlink000", Link, 45, ":/texture/link045-white.png", ":/texture/menu-link.png"},
        {5, "wlink090", "wlink000", Link, 90, ":/texture/link090-white.png", ":/texture/menu-link.png"},
        {6, "wlink135", "wlink000", Link, 135, ":/texture/link135-white.png", ":/texture/menu-link.png"},
        {7, "wlink180", "wlink000", Link, 180, ":/texture/link180-white.png", ":/texture/menu-link.png"},
        {8, "wlink225", "wlink000", Link, 225, ":/texture/link225-white.png", ":/texture/menu-link.png"},
        {9, "wlink270", "wlink000", Link, 270, ":/texture/link270-white.png", ":/texture/menu-link.png"},
        {10, "wlink315", "wlink000", Link, 315, ":/texture/link315-white.png", ":/texture/menu-link.png"},
        {11, "wmedia", "wmedia", Media, 0, ":/texture/media-white.png", ":/texture/menu-media.png"},
        {12, "wmusic", "wmusic", Music, 0, ":/texture/music-white.png", ":/texture/menu-music.png"},
        {13, "binfo", "binfo", Info, 0, ":/texture/info-black.png", ":/texture/menu-info.png"},
        {14, "bexit", "bexit", Exit, 0, ":/texture/door-black.png", ":/texture/menu-exit.png"},
        {15, "blink000", "blink000", Link, 0, ":/texture/link000-black.png", ":/texture/menu-link.png"},
        {16, "blink045", "blink000", Link, 45, ":/texture/link045-black.png", ":/texture/menu-link.png"},
        {17, "blink090", "blink000", Link, 90, ":/texture/link090-black.png", ":/texture/menu-link.png"},
        {18, "blink135", "blink000", Link, 135, ":/texture/link135-black.png", ":/texture/menu-link.png"},
        {19, "blink180", "blink000", Link, 180, ":/texture/link180-black.png", ":/texture/menu-link.png"},
        {20, "blink225", "blink000", Link, 225, ":/texture/link225-black.png", ":/texture/menu-link.png"},
        {21, "blink270", "blink000", Link, 270, ":/texture/link270-black.png", ":/texture/menu-link.png"},
        {22, "blink315", "blink000", Link, 315, ":/texture/link315-black.png", ":/texture/menu-link.png"},
        {23, "bmedia", "bmedia", Media, 0, ":/texture/media-black.png", ":/texture/menu-media.png"},
        {24, "bmusic", "bmusic", Music, 0, ":/texture/music-black.png", ":/texture/menu-music.png"},
    };
    for (const Row &row : rows) {
        QTest::newRow(row.name) << row.type << row.name << row.baseName << row.category << row.angle << row.texture
                                << row.menuIcon;
    }
    // Anything outside the table answers as the start marker.
    for (int type : {25, 800, -1, INT_MIN, INT_MAX}) {
        // 25 is the first number past the table and -1 the last before it, so a bound that is off
        // by one fails here. The two extremes catch arithmetic that overflows. The number in the
        // row name keeps the names distinct.
        QTest::addRow("out of range %d", type) << type << "start"
                                               << "start" << int(Start) << 0 << ":/texture/start.png"
                                               << ":/texture/menu-start.png";
    }
}

void TestNodeType::lookups()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, baseName);
    QFETCH(int, category);
    QFETCH(int, angle);
    QFETCH(QString, texture);
    QFETCH(QString, menuIcon);

    // The text lookups are turned into QString first, so the comparison is by content and not by
    // pointer.
    QCOMPARE(QString::fromLatin1(nodeTypeName(type)), name);
    QCOMPARE(QString::fromLatin1(nodeTypeBaseName(type)), baseName);
    QCOMPARE(nodeTypeCategory(type), category);
    QCOMPARE(nodeTypeAngle(type), angle);
    QCOMPARE(QString::fromLatin1(nodeTypeTexture(type)), texture);
    QCOMPARE(QString::fromLatin1(nodeTypeMenuIcon(type)), menuIcon);
}

void TestNodeType::rowsNumberThemselves()
{
    // A row added in the middle without renumbering the rest fails at the first index that no
    // longer matches its type.
    for (int i = 0; i < NodeTypeCount; ++i)
        QCOMPARE(nodeTypes[i].type, i);
}

void TestNodeType::offeredRowsStopBeforeBlackMusic()
{
    // With 25 rows and 24 offered, the offered types are 0 to 23, and the offered count is itself
    // the index of the first row held back.
    QCOMPARE(NodeTypeCount, 25);
    QCOMPARE(NodeTypeOfferedCount, 24);
    QCOMPARE(QString::fromLatin1(nodeTypeName(NodeTypeOfferedCount)), QStringLiteral("bmusic"));
}

QTEST_APPLESS_MAIN(TestNodeType)
#include "tst_nodetype.moc"
