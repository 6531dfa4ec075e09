// A node's own icon in the node details: chosen with the file dialog, sized, cleared
// and handed on to every node of its type, each one step of the undo history that
// puts the project file back byte for byte. A file that is no picture is refused with
// a message and changes nothing.

#include "ui/nodes/nodeeditor.h"
#include "ui/nodes/nodeiconeditor.h"
#include "viewer/sceneviewwidget.h"
#include "windowundertest.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>

// Drives the main window through its own buttons, boxes and menu actions, and checks each icon
// edit three ways: on the node in the live tour, in the text of the undo action and in the bytes
// of the saved project file. Each test gets a new window with one imported scene and two picture
// files, and adds its own nodes to that scene. Dialogs take their answers from lists on the window
// object, so an answer has to be queued before the click or action that asks for it.
class NodeIconsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachIconEditIsOneStep_data();
    void eachIconEditIsOneStep();
    void everyNodeOfTheTypeInOneStep();
    void aFileThatIsNoPictureIsRefused();
    void fieldsFollowTheCurrentNode();

private:
    // Both the type and the object name must match a child of the main window. Otherwise findChild
    // returns null, and the helpers below use the pointer at once.
    template <typename T> T *widget(const char *name) { return w->main().findChild<T *>(QLatin1String(name)); }
    void trigger(const char *action) { widget<QAction>(action)->trigger(); }
    void click(const char *button) { widget<QPushButton>(button)->click(); }
    QString undoText() { return widget<QAction>("action_Undo")->text().remove(QLatin1Char('&')); }
    QString currentNodeId() { return MainWindowTest::currentNodeId(w->main()); }
    // Looked up in the live tour on each call, so a check sees the node as the last edit or undo
    // left it. The search covers the alpha scene alone.
    const Node &node(const QString &id) { return w->tour().sceneById(alpha).nodeById(id); }
    QByteArray savedFile();
    QString addNode(int type, int lon);
    void chooseIcon(const QString &path);
    void pick(const QString &id) { MainWindowTest::nodeEditor(w->main()).setCurrentNode(id); }

    WindowUnderTest *w = nullptr;
    QString alpha;
    QString projectFile;
    QString png;
    QString svg;
};

void NodeIconsTest::initTestCase()
{
    // Has to come before the first window is built, so that the standard paths point to the test
    // locations and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void NodeIconsTest::init()
{
    w = new WindowUnderTest;
    QVERIFY(w->ready());
    projectFile = w->folderPath() + QStringLiteral("/tour.vtp");
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    png = w->folderPath() + QStringLiteral("/pin.png");
    QVERIFY(picture.save(png));
    svg = w->folderPath() + QStringLiteral("/arrow.svg");
    QFile file(svg);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><path d='M5 0L10 10H0z'/></svg>");
    file.close();
    alpha = w->importScene(QStringLiteral("alpha.png"));
    w->clickScene(alpha);
    QCOMPARE(w->currentSceneId(), alpha);
}

void NodeIconsTest::cleanup()
{
    // Queued ahead of the delete, in case closing the window with unsaved edits asks what to do
    // with them.
    w->dialogs().questionAnswers << QMessageBox::Discard;
    delete w;
    w = nullptr;
}

// Saves through the menu and returns the bytes then on disk, or an empty array if the file cannot
// be opened. Without a project file the save goes through Save As with the path queued; later
// saves need no answer. Each call overwrites the file, so a state to compare later has to be kept
// in a variable.
QByteArray NodeIconsTest::savedFile()
{
    if (!QFile::exists(projectFile)) {
        w->dialogs().fileAnswers << projectFile;
        trigger("action_Save_Project_As");
    } else {
        trigger("action_Save_Project");
    }
    QFile file(projectFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns the view to lon, adds a node and sets its type through the type box, whose row number is
// the type number. The new node becomes the current one, so its id can be read at once and
// chooseIcon can follow without a pick.
QString NodeIconsTest::addNode(int type, int lon)
{
    widget<SceneViewWidget>("display")->setView(0, lon);
    click("nodeAdd_pushButton");
    const QString id = currentNodeId();
    widget<QComboBox>("nodetype_comboBox")->setCurrentIndex(type);
    return id;
}

void NodeIconsTest::chooseIcon(const QString &path)
{
    w->dialogs().fileAnswers << path;
    click("nodeIcon_pushButton");
}

void NodeIconsTest::eachIconEditIsOneStep_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step");
    QTest::newRow("choose") << "choose"
                            << "Change Node Icon";
    QTest::newRow("size") << "size"
                          << "Change Icon Size";
    QTest::newRow("clear") << "clear"
                           << "Clear Node Icon";
}

void NodeIconsTest::eachIconEditIsOneStep()
{
    QFETCH(QString, kind);
    QFETCH(QString, step);
    const QString door = addNode(1, 0);
    // Size and clear need an icon to work on, and that icon is part of the state the undo must
    // return to.
    if (kind != "choose")
        chooseIcon(png);
    const QByteArray before = savedFile();
    QVERIFY(!before.isEmpty());
    const QString stepsBefore = undoText();

    if (kind == "choose") {
        chooseIcon(svg);
        QCOMPARE(node(door).iconPath(), svg);
    } else if (kind == "size") {
        // Steps of the box fold into one.
        auto *size = widget<QSpinBox>("nodeIconSize_spinBox");
        QVERIFY(size->isEnabled());
        size->setValue(80);
        // If 80 and 96 were two steps, the single undo below would stop at 80, and the undo text
        // would still name the size instead of the icon chosen before it.
        size->setValue(96);
        QCOMPARE(node(door).iconSize(), 96);
    } else {
        click("nodeIconClear_pushButton");
        QCOMPARE(node(door).iconPath(), QString());
    }
    QCOMPARE(undoText(), "Undo " + step);
    const QByteArray after = savedFile();
    // Without this, an edit that never reached the file would let the undo comparison below pass
    // for nothing.
    QVERIFY2(after != before, "the edit reached the project file");

    trigger("action_Undo");
    QCOMPARE(undoText(), stepsBefore);
    QCOMPARE(QString::fromUtf8(savedFile()), QString::fromUtf8(before));
    trigger("action_Redo");
    QCOMPARE(QString::fromUtf8(savedFile()), QString::fromUtf8(after));

    // Opened again, the project has the node as it was saved.
    TourDocument reopened;
    QVERIFY(reopened.load(projectFile));
    const Node &loaded = reopened.node(alpha, door);
    QCOMPARE(loaded.iconPath(), node(door).iconPath());
    QCOMPARE(loaded.iconSize(), node(door).iconSize());
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
}

void NodeIconsTest::everyNodeOfTheTypeInOneStep()
{
    const QString infoA = addNode(1, 0);
    const QString infoB = addNode(1, 30000);
    const QString blackInfo = addNode(13, 60000);
    const QString arrowUp = addNode(3, 90000);
    const QString arrowRight = addNode(5, 120000);
    const QByteArray before = savedFile();

    pick(infoA);
    chooseIcon(png);
    widget<QSpinBox>("nodeIconSize_spinBox")->setValue(40);
    const QByteArray oneIcon = savedFile();
    click("nodeIconAll_pushButton");
    QCOMPARE(undoText(), QStringLiteral("Undo Use Icon for Every Node of This Type"));
    QCOMPARE(node(infoB).iconPath(), png);
    QCOMPARE(node(infoB).iconSize(), 40);
    QCOMPARE(node(blackInfo).iconPath(), QString());
    QCOMPARE(node(arrowUp).iconPath(), QString());

    // The arrows of one colour are one type, whichever way they point.
    pick(arrowRight);
    chooseIcon(svg);
    click("nodeIconAll_pushButton");
    QCOMPARE(node(arrowUp).iconPath(), svg);
    // The size is handed on with the icon: arrowRight was left at the default size, while infoB
    // above took the 40 of infoA.
    QCOMPARE(node(arrowUp).iconSize(), int(Node::DefaultIconSize));
    QCOMPARE(node(infoA).iconPath(), png);

    // One undo takes back the whole handing on, and only it.
    trigger("action_Undo");
    QCOMPARE(node(arrowUp).iconPath(), QString());
    QCOMPARE(node(arrowRight).iconPath(), svg);
    trigger("action_Undo"); // the arrow's own icon
    trigger("action_Undo"); // infoA's icon handed on
    QCOMPARE(node(infoB).iconPath(), QString());
    QCOMPARE(node(infoA).iconPath(), png);
    QCOMPARE(QString::fromUtf8(savedFile()), QString::fromUtf8(oneIcon));
    trigger("action_Undo"); // the size
    trigger("action_Undo"); // the icon
    QCOMPARE(QString::fromUtf8(savedFile()), QString::fromUtf8(before));

    // Nothing to hand on: no step.
    pick(infoA);
    const QString stepsBefore = undoText();
    // Both info nodes are back to no icon and the default size, so the click has nothing to change
    // and must not add an empty step.
    click("nodeIconAll_pushButton");
    QCOMPARE(undoText(), stepsBefore);
}

void NodeIconsTest::aFileThatIsNoPictureIsRefused()
{
    const QString door = addNode(1, 0);
    const QString fake = w->folderPath() + QStringLiteral("/fake.png");
    QFile file(fake);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is HTML, so the name alone must not be enough to
    // accept the file.
    file.write("<html><script>alert(1)</script></html>");
    file.close();
    const QString stepsBefore = undoText();
    chooseIcon(fake);
    QCOMPARE(node(door).iconPath(), QString());
    QCOMPARE(undoText(), stepsBefore);
    QCOMPARE(w->dialogs().messages.size(), 1);
    QVERIFY2(w->dialogs().messages.first().startsWith(QStringLiteral("Choose Icon|")),
             qPrintable(w->dialogs().messages.first()));
    // A missing file is refused the same way, without a dialog.
    QVERIFY(!MainWindowTest::nodeEditor(w->main()).iconEditor()->setIcon(w->folderPath() + "/none.png"));
    QCOMPARE(node(door).iconPath(), QString());
}

void NodeIconsTest::fieldsFollowTheCurrentNode()
{
    const QString plain = addNode(1, 0);
    const QString withIcon = addNode(1, 40000);
    chooseIcon(png);
    widget<QSpinBox>("nodeIconSize_spinBox")->setValue(100);
    QCOMPARE(widget<QLabel>("nodeIcon_label")->text(), QStringLiteral("pin.png"));
    QVERIFY(widget<QPushButton>("nodeIconClear_pushButton")->isEnabled());

    pick(plain);
    QCOMPARE(widget<QLabel>("nodeIcon_label")->text(), QStringLiteral("Built-in marker"));
    QVERIFY(!widget<QPushButton>("nodeIconClear_pushButton")->isEnabled());
    QVERIFY(!widget<QSpinBox>("nodeIconSize_spinBox")->isEnabled());
    // Moving here from the node sized 100 changes what the size box shows, and that must not be
    // stored as an edit of either node. The 100 is checked again on the way back.
    QCOMPARE(node(plain).iconSize(), int(Node::DefaultIconSize));

    pick(withIcon);
    QCOMPARE(widget<QSpinBox>("nodeIconSize_spinBox")->value(), 100);
    // A picture gone from the disk is said to be missing.
    QVERIFY(QFile::remove(png));
    // Leaving the node and coming back makes the fields fill again, so the label is checked on
    // showing a node and not at the moment the file disappears.
    pick(plain);
    pick(withIcon);
    QCOMPARE(widget<QLabel>("nodeIcon_label")->text(), QStringLiteral("pin.png (missing)"));
}

QTEST_MAIN(NodeIconsTest)
#include "tst_nodeicons.moc"
