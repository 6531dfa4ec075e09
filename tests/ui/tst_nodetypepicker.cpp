// The node type box opens a grid of every type that fits a 1000-pixel-high screen
// without scrolling; every type carries its name as tooltip and accessible name, and
// a click on one sets the selected node's type.

#include "windowundertest.h"

#include "model/nodetype.h"
#include "ui/nodetypetitle.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QScreen>
#include <QSet>
#include <QToolButton>
#include <QtTest>

// Opens the grid of node types from the type box in the main window and checks the titles behind
// the tooltips, the size and content of the grid, and the choice of a type by mouse and by
// keyboard. Each test starts with a new window, one scene and one added node of type 1. A choice
// is read back from that node in the tour and not from the widgets alone, so a picker that only
// changed its own look would fail.
class NodeTypePickerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void titlesNameEveryType_data();
    void titlesNameEveryType();
    void gridFitsAndPicks();
    void escapeKeepsTheType();

private:
    QComboBox *typeBox() { return w->main().findChild<QComboBox *>("nodetype_comboBox"); }
    QWidget *openPicker();
    const Node &currentNode()
    {
        return w->tour().sceneById(w->currentSceneId()).nodeById(MainWindowTest::currentNodeId(w->main()));
    }

    QScopedPointer<WindowUnderTest> w;
};

void NodeTypePickerTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void NodeTypePickerTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
    w->importScene("hall.jpg");
    w->main().findChild<QAction *>("action_Add_Node")->trigger();
    QVERIFY(currentNode().isValid());
}

void NodeTypePickerTest::cleanup()
{
    w.reset();
}

// In these rows a black type sits twelve above its white twin: info is 1 and 13, media 11 and 23.
// A number outside the table takes the title of type 0, as 99 does.
void NodeTypePickerTest::titlesNameEveryType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("start") << 0 << "Start";
    QTest::newRow("white info") << 1 << "Info (white)";
    QTest::newRow("white exit") << 2 << "Exit (white)";
    QTest::newRow("white link ahead") << 3 << "Link, Ahead (white)";
    QTest::newRow("white link right") << 5 << "Link, Right (white)";
    QTest::newRow("white link ahead left") << 10 << "Link, Ahead Left (white)";
    QTest::newRow("white media") << 11 << "Media (white)";
    QTest::newRow("white music") << 12 << "Music (white)";
    QTest::newRow("black info") << 13 << "Info (black)";
    QTest::newRow("black link back right") << 18 << "Link, Back Right (black)";
    QTest::newRow("black link back") << 19 << "Link, Back (black)";
    QTest::newRow("black media") << 23 << "Media (black)";
    QTest::newRow("out of range") << 99 << "Start";
}

void NodeTypePickerTest::titlesNameEveryType()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    QCOMPARE(nodeTypeTitle(type), title);
    // 99 has a title but no item in the box, so the item checks are kept to the types on offer.
    if (type < NodeTypeOfferedCount) {
        QCOMPARE(typeBox()->itemData(type, Qt::ToolTipRole).toString(), title);
        QCOMPARE(typeBox()->itemData(type, Qt::AccessibleTextRole).toString(), title);
        // The box shows no text: its items stay icons.
        QVERIFY(typeBox()->itemText(type).isEmpty());
    }
}

// Waits until the popup is on screen, because the callers read its geometry, visibility and focus
// at once. A popup not exposed in time only gives a warning, and the result is null if no picker
// is found.
QWidget *NodeTypePickerTest::openPicker()
{
    QTest::mouseClick(typeBox(), Qt::LeftButton);
    QWidget *picker = w->main().findChild<QWidget *>("nodeTypePicker");
    if (picker && !QTest::qWaitForWindowExposed(picker))
        qWarning("node type picker not exposed");

    return picker;
}

void NodeTypePickerTest::gridFitsAndPicks()
{
    QCOMPARE(currentNode().type(), 1);
    QCOMPARE(typeBox()->toolTip(), QString("Info (white)"));
    QWidget *picker = openPicker();
    QVERIFY(picker);
    QVERIFY(picker->isVisible());

    // Everything is in view at once: no scrolling area, every button inside the grid,
    // and the grid leaves room to spare on a 1000-pixel-high screen.
    QVERIFY(picker->findChildren<QAbstractScrollArea *>().isEmpty());
    QVERIFY2(picker->height() <= 600, qPrintable(QString::number(picker->height())));
    QVERIFY(picker->screen()->availableGeometry().contains(picker->geometry()));
    const QList<QToolButton *> buttons = picker->findChildren<QToolButton *>();
    QCOMPARE(buttons.count(), NodeTypeOfferedCount);
    QSet<QString> names;
    for (QToolButton *button : buttons) {
        // The type is read from the object name: nodeType_19 loses its nine-character prefix and
        // gives 19.
        const int type = button->objectName().mid(QString("nodeType_").size()).toInt();
        QVERIFY(button->isVisible());
        // A button's geometry is relative to its parent, so this comparison holds only while the
        // buttons are direct children of the picker.
        QVERIFY(picker->rect().contains(button->geometry()));
        QCOMPARE(button->toolTip(), nodeTypeTitle(type));
        QCOMPARE(button->accessibleName(), nodeTypeTitle(type));
        QCOMPARE(button->isChecked(), type == 1);
        names << button->toolTip();
    }
    // A set drops duplicates, so an equal count means that no two types share a title.
    QCOMPARE(names.count(), NodeTypeOfferedCount);

    QToolButton *blackBack = picker->findChild<QToolButton *>("nodeType_19");
    QTest::mouseClick(blackBack, Qt::LeftButton);
    // The popup may close a little after the click returns, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(!picker->isVisible());
    QCOMPARE(typeBox()->currentIndex(), 19);
    QCOMPARE(currentNode().type(), 19);
    QCOMPARE(typeBox()->toolTip(), QString("Link, Back (black)"));

    // Opened again, it marks the node's type.
    picker = openPicker();
    QVERIFY(picker->findChild<QToolButton *>("nodeType_19")->isChecked());
    QVERIFY(!picker->findChild<QToolButton *>("nodeType_1")->isChecked());
}

void NodeTypePickerTest::escapeKeepsTheType()
{
    QWidget *picker = openPicker();
    QVERIFY(picker);
    // The arrow keys move between the types without picking one; Escape closes.
    QCOMPARE(picker->focusWidget(), picker->findChild<QWidget *>("nodeType_1"));
    // The focus widget is asked for anew before each key, since the key before it has moved the
    // focus. Down goes by place in the grid and not by number: from 2 it lands on 5.
    QTest::keyClick(picker->focusWidget(), Qt::Key_Right);
    QCOMPARE(picker->focusWidget(), picker->findChild<QWidget *>("nodeType_2"));
    QTest::keyClick(picker->focusWidget(), Qt::Key_Down);
    QCOMPARE(picker->focusWidget(), picker->findChild<QWidget *>("nodeType_5"));
    // The focus is on 5 by now, yet the node keeps type 1 until a choice is made.
    QCOMPARE(currentNode().type(), 1);
    QTest::keyClick(picker->focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!picker->isVisible());
    QCOMPARE(currentNode().type(), 1);

    // Enter picks the type that has the focus.
    picker = openPicker();
    QTest::keyClick(picker->focusWidget(), Qt::Key_Down);
    QTest::keyClick(picker->focusWidget(), Qt::Key_Down);
    QTest::keyClick(picker->focusWidget(), Qt::Key_Right);
    QCOMPARE(picker->focusWidget(), picker->findChild<QWidget *>("nodeType_23"));
    QTest::keyClick(picker->focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!picker->isVisible());
    QCOMPARE(currentNode().type(), 23);
}

QTEST_MAIN(NodeTypePickerTest)
#include "tst_nodetypepicker.moc"
