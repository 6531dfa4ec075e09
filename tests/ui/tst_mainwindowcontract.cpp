// What the main window promises its user, whatever code builds it: its named widgets
// by the kind of widget they are, with their texts, tool tips and whether they take
// input at start; the captions of each panel; the menus and their entries in order;
// every command's keys and state at start; the order Tab walks the panels in; and the
// manual's menu paths and keyboard shortcuts, read from the manual itself. Nothing here
// depends on pixel sizes, palettes or how the panels are laid out.

#include "windowundertest.h"

#include "model/tourproperties.h"
#include "ui/documentationfile.h"
#include "ui/tourpropertiesdialog.h"
#include "viewer/sceneviewwidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QSettings>
#include <QGroupBox>
#include <QScrollArea>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSettings>
#include <QTemporaryDir>
#include "shownwidgettext.h"

#include <QtTest>

#include <memory>

namespace {

// A menu text as the user reads it: without the mnemonic marks.
QString plain(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QMenu *menuTitled(const MainWindow &window, const QString &title)
{
    for (QAction *entry : window.menuBar()->actions()) {
        if (entry->menu() && plain(entry->text()) == title)
            return entry->menu();
    }
    return nullptr;
}

// The entry a path such as "File > Save Project As" names, or null. A submenu's
// entry is its menu action.
QAction *entryAt(const MainWindow &window, const QString &path)
{
    const QStringList steps = path.split(QStringLiteral(" > "));
    if (steps.size() != 2)
        return nullptr;
    QMenu *menu = menuTitled(window, steps[0]);
    if (!menu)
        return nullptr;
    for (QAction *entry : menu->actions()) {
        if (!entry->isSeparator() && plain(entry->text()) == steps[1])
            return entry;
    }
    return nullptr;
}

// The named widgets of a window that Tab stops at, in the window's focus chain.
QStringList focusChain(QWidget *window)
{
    QStringList order;
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window))
            order << widget->objectName();
    }
    return order;
}

// The lines of docs/manual.md, the user's promise.
QStringList manualLines()
{
    QFile file(documentationFile(QStringLiteral("docs/manual.md")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

const QString menuPathPattern = QStringLiteral("(?:File|Edit|Tour|Scenes|Nodes|Help) > [^*|]+?");

// Every menu path the manual gives in bold, such as **Scenes > Add**.
QStringList manualMenuPaths()
{
    QStringList paths;
    const QRegularExpression bold(QStringLiteral("\\*\\*(%1)\\*\\*").arg(menuPathPattern));
    for (const QString &line : manualLines()) {
        for (auto it = bold.globalMatch(line); it.hasNext();) {
            const QString path = it.next().captured(1).trimmed();
            if (!paths.contains(path))
                paths << path;
        }
    }
    return paths;
}

// The rows of the manual's "Keyboard shortcuts" table: keys, then what they do.
QList<QPair<QString, QString>> manualShortcutRows()
{
    QList<QPair<QString, QString>> rows;
    bool inSection = false;
    for (const QString &line : manualLines()) {
        if (line.startsWith(QLatin1String("## ")))
            inSection = line == QLatin1String("## Keyboard shortcuts");
        if (!inSection || !line.startsWith(QLatin1Char('|')))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 4)
            continue;
        const QString keys = cells[1].trimmed();
        const QString command = cells[2].trimmed();
        if (keys == QLatin1String("Keys") || keys.startsWith(QLatin1String("---")))
            continue;
        rows << qMakePair(keys, command);
    }
    return rows;
}

} // namespace

class MainWindowContractTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void namedWidgets_data();
    void namedWidgets();
    void panelCaptions_data();
    void panelCaptions();
    void panelsFitTheirFields_data();
    void panelsFitTheirFields();
    void menuBar();
    void menuEntries_data();
    void menuEntries();
    void commands_data();
    void commands();
    void tabOrder();
    void tabWalksThePanels();

    void manualMenuPathsExist_data();
    void manualMenuPathsExist();
    void manualShortcuts_data();
    void manualShortcuts();
    void manualShortcutsRunTheirCommands_data();
    void manualShortcutsRunTheirCommands();

private:
    QTemporaryDir home;
    // A window as it opens, shared by the tests that only look at it.
    std::unique_ptr<MainWindow> fresh;
};

void MainWindowContractTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // No recent projects, window place or drag feel from earlier tests: the window as
    // it opens for a new user.
    // Test mode keeps every test's settings in one shared file, whatever
    // XDG_CONFIG_HOME says, so it is emptied here.
    QVERIFY(home.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vantora.org"),
                           QStringLiteral("vantora"));
        settings.clear();
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    fresh.reset(showMainWindow());
    QVERIFY(fresh->isVisible());
}

void MainWindowContractTest::cleanupTestCase()
{
    fresh.reset();
}

void MainWindowContractTest::namedWidgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // the class the widget is or derives from
    QTest::addColumn<QString>("text"); // null: not looked at
    QTest::addColumn<QString>("placeholder"); // null: not looked at
    QTest::addColumn<QString>("toolTip"); // null: not looked at
    QTest::addColumn<bool>("enabled"); // takes input in a new, empty tour

    const QString any;
    auto row = [](const char *name, const char *kind, const QString &text, const QString &placeholder,
                  const QString &toolTip,
                  bool enabled) { QTest::newRow(name) << name << kind << text << placeholder << toolTip << enabled; };
    // Scenes panel.
    row("scenes_groupBox", "QGroupBox", "Scenes", any, any, true);
    row("scenes_listWidget", "QAbstractItemView", any, any, any, true);
    row("addscene_pushButton", "QAbstractButton", "", any, any, true);
    row("deletescene_pushButton", "QAbstractButton", "", any, any, false);
    // Scene details: the title, where the view looks, north and turn around.
    row("scenedetails_groupBox", "QGroupBox", "Scene Details", any, any, false);
    row("sceneTitle_lineEdit", "QLineEdit", "", any, any, false);
    row("currentLat_label", "QLabel", "0", any, any, false);
    row("currentLon_label", "QLabel", "0", any, any, false);
    // The manual calls these two by name; the buttons show only an icon.
    row("setNorth_pushButton", "QAbstractButton", "", any, "Set North", false);
    row("turnAround_pushButton", "QAbstractButton", "", any, "Turn Around", false);
    // Nodes panel.
    row("nodelist_groupBox", "QGroupBox", "Nodes", any, any, false);
    row("node_listWidget", "QAbstractItemView", any, any, any, false);
    row("nodeAdd_pushButton", "QAbstractButton", "", any, any, false);
    row("nodeDelete_pushButton", "QAbstractButton", "", any, any, false);
    // Node details.
    row("nodedetails_groupBox", "QGroupBox", "Node Details", any, any, false);
    row("nodeicon_groupBox", "QGroupBox", "Node Icon", any, any, false);
    row("nodetitle_lineEdit", "QLineEdit", "", "Title", any, false);
    row("node_arrivalLat_lineEdit", "QLineEdit", "0", "0", any, false);
    row("node_arrivalLon_lineEdit", "QLineEdit", "0", "0", any, false);
    row("nodeSet_pushButton", "QAbstractButton", "", any, "Move Node", false);
    row("nodeGo_pushButton", "QAbstractButton", "", any, "Go to Destination", false);
    row("nodedestination_comboBox", "QComboBox", "", any, any, false);
    row("nodedescription_plainTextEdit", "QPlainTextEdit", "", "Description", any, false);
    row("nodeUrl_lineEdit", "QLineEdit", "", "Media / Link URL", any, false);
    // The type button shows the type's picture and names it when hovered.
    row("nodetype_comboBox", "QComboBox", "", any, "Start", false);
    // The node's own icon in place of its type's marker.
    row("nodeIcon_label", "QLabel", "Built-in marker", any, any, false);
    row("nodeIcon_pushButton", "QAbstractButton", "Icon...", any, any, false);
    row("nodeIconClear_pushButton", "QAbstractButton", "Clear", any, "Show the built-in marker again", false);
    row("nodeIconSize_spinBox", "QSpinBox", any, any, any, false);
    row("nodeIconAll_pushButton", "QAbstractButton", "Use for every node of this type", any, any, false);
    // The viewer and the window's bars.
    row("display", "SceneViewWidget", any, any, any, true);
    row("menuBar", "QMenuBar", any, any, any, true);
    row("mainToolBar", "QToolBar", any, any, any, true);
    row("statusBar", "QStatusBar", any, any, any, true);
}

void MainWindowContractTest::namedWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, placeholder);
    QFETCH(QString, toolTip);
    QFETCH(bool, enabled);

    const QList<QWidget *> found = fresh->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QVERIFY2(widget->inherits(qPrintable(kind)), widget->metaObject()->className());
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->isEnabled(), enabled);
    if (!text.isNull())
        QCOMPARE(shownText(widget), text);
    if (!placeholder.isNull())
        QCOMPARE(widget->property("placeholderText").toString(), placeholder);
    if (!toolTip.isNull()) {
        QCOMPARE(widget->toolTip(), toolTip);
    }
}

void MainWindowContractTest::panelCaptions_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("captions"); // the labels' texts, in any order

    QTest::newRow("Scenes") << "Scenes" << QStringList{};
    // "Lat: 0°, Lon: 0°" and the title's caption; the two numbers are the view's.
    QTest::newRow("Scene Details") << "Scene Details" << QStringList{"Title:", "Lat:", "\u00b0", ", Lon:", "\u00b0"};
    QTest::newRow("Nodes") << "Nodes" << QStringList{};
    QTest::newRow("Node Details") << "Node Details"
                                  << QStringList{"Title:", "Arr. Lat", "\u00b0", "Lon", "\u00b0", "Dest"};
    QTest::newRow("Node Icon") << "Node Icon" << QStringList{"Built-in marker"};
}

// The captions a user reads beside the fields, wherever each panel puts them.
void MainWindowContractTest::panelCaptions()
{
    QFETCH(QString, panel);
    QFETCH(QStringList, captions);

    QGroupBox *box = nullptr;
    for (QGroupBox *candidate : fresh->findChildren<QGroupBox *>()) {
        if (candidate->title() == panel)
            box = candidate;
    }
    QVERIFY(box);
    QStringList shown;
    for (QLabel *label : box->findChildren<QLabel *>()) {
        if (label->objectName() != QLatin1String("currentLat_label")
            && label->objectName() != QLatin1String("currentLon_label") && label->isVisibleTo(box))
            shown << label->text();
    }
    shown.sort();
    captions.sort();
    QCOMPARE(shown, captions);
}

void MainWindowContractTest::panelsFitTheirFields_data()
{
    QTest::addColumn<QSize>("size");
    // The form's own size, and a laptop's 1366x768 screen less its panel and frame.
    QTest::newRow("preferred") << QSize(1151, 786);
    QTest::newRow("small screen") << QSize(1151, 680);
}

// Every panel is at least as tall as its fields need: a panel squeezed below that
// draws its fields over one another. On a short screen the panels scroll.
void MainWindowContractTest::panelsFitTheirFields()
{
    QFETCH(QSize, size);
    fresh->resize(size);
    QTRY_COMPARE(fresh->size(), size);
    auto *column = fresh->findChild<QScrollArea *>(QStringLiteral("details_scrollArea"));
    QVERIFY(column);
    for (QGroupBox *box : column->findChildren<QGroupBox *>()) {
        QVERIFY(box->layout());
        const QSize needed = box->layout()->minimumSize();
        QVERIFY2(box->height() >= needed.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3, its fields need %4x%5")
                                .arg(box->title())
                                .arg(box->width())
                                .arg(box->height())
                                .arg(needed.width())
                                .arg(needed.height())));
        // Nothing of it is cut off at the side.
        QVERIFY(box->geometry().right() < column->viewport()->width());
    }
    // The last panel can be scrolled into view.
    QGroupBox *last = fresh->findChild<QGroupBox *>(QStringLiteral("nodeicon_groupBox"));
    column->ensureWidgetVisible(last, 0, 0);
    const QRect shown(last->mapTo(column->viewport(), QPoint(0, 0)), last->size());
    QVERIFY(column->viewport()->rect().contains(shown));
    fresh->resize(1151, 786);
}

void MainWindowContractTest::menuBar()
{
    QStringList titles;
    for (QAction *entry : fresh->menuBar()->actions()) {
        QVERIFY(entry->menu());
        QVERIFY(entry->isVisible());
        QVERIFY(entry->isEnabled());
        titles << entry->text();
    }
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Tour", "&Scenes", "&Nodes", "&Help"}));
}

void MainWindowContractTest::menuEntries_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries"); // texts as shown, "-" for a rule

    QTest::newRow("File") << "File"
                          << QStringList{"&New Project",
                                         "&Open Project",
                                         "Recent &Projects",
                                         "&Import Web Tour\u2026",
                                         "-",
                                         "&Save Project",
                                         "Save Project &As",
                                         "-",
                                         "&Web Server",
                                         "-",
                                         "E&xit"};
    QTest::newRow("Edit") << "Edit" << QStringList{"&Undo", "&Redo"};
    QTest::newRow("Tour") << "Tour" << QStringList{"P&roperties", "-", "Export &Marzipano", "Export &Panellum"};
    QTest::newRow("Scenes")
        << "Scenes"
        << QStringList{
               "&Add", "&Delete", "-", "Batch &Build Hi-Res Scenes", "-", "Load &Hi-Res Images", "&Classic View Drag"};
    QTest::newRow("Nodes") << "Nodes" << QStringList{"&Add", "&Delete"};
    QTest::newRow("Help") << "Help" << QStringList{"&About"};
}

void MainWindowContractTest::menuEntries()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);

    QMenu *shown = menuTitled(*fresh, menu);
    QVERIFY(shown);
    QStringList texts;
    for (QAction *entry : shown->actions()) {
        texts << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
        QVERIFY2(entry->isVisible(), qPrintable(entry->text()));
    }
    QCOMPARE(texts, entries);
}

void MainWindowContractTest::commands_data()
{
    QTest::addColumn<QString>("name"); // object name of the action, or of the submenu
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("keys"); // every key the command must answer to
    QTest::addColumn<bool>("enabled"); // in a new, empty tour
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QString>("toolTip"); // null: not looked at

    const QString any;
    auto row = [](const char *name, const char *path, const QStringList &keys, bool enabled, bool checkable,
                  const QString &toolTip) {
        QTest::newRow(path) << name << path << keys << enabled << checkable << toolTip;
    };
    row("action_New_Project", "File > New Project", {"Ctrl+N"}, true, false, any);
    row("action_Open_Project", "File > Open Project", {"Ctrl+O"}, true, false, any);
    // Nothing opened or saved yet: nothing to list.
    row("menu_Recent_Projects", "File > Recent Projects", {}, false, false, any);
    row("action_Import_Web_Tour", "File > Import Web Tour\u2026", {}, true, false, any);
    row("action_Save_Project", "File > Save Project", {"Ctrl+S"}, true, false, any);
    row("action_Save_Project_As", "File > Save Project As", {"Ctrl+Shift+S"}, true, false, "Save Project As");
    row("action_Web_Server", "File > Web Server", {}, true, false, any);
    row("actionE_xit", "File > Exit", {"Ctrl+Q"}, true, false, any);
    // Nothing to undo or redo in a new tour.
    row("action_Undo", "Edit > Undo", {"Ctrl+Z"}, false, false, any);
    row("action_Redo", "Edit > Redo", {"Ctrl+Shift+Z", "Ctrl+Y"}, false, false, any);
    row("action_Properties", "Tour > Properties", {}, true, false, any);
    row("action_ExportMarzipano", "Tour > Export Marzipano", {}, true, false, any);
    row("action_ExportPanellum", "Tour > Export Panellum", {}, true, false, any);
    row("action_Add_Scene", "Scenes > Add", {}, true, false, any);
    // Delete answers only while the scene list has the focus, and there is no scene.
    row("action_Delete_Scene", "Scenes > Delete", {"Del"}, false, false, any);
    row("action_Build_Hi_Res_Scenes", "Scenes > Batch Build Hi-Res Scenes", {}, true, false, any);
    row("action_Load_Hi_Res_If_Avail", "Scenes > Load Hi-Res Images", {}, true, true, any);
    row("action_Classic_Drag", "Scenes > Classic View Drag", {}, true, true,
        "Dragging turns the view the other way and faster, as in earlier versions");
    // No scene on display: no node can be added or deleted.
    row("action_Add_Node", "Nodes > Add", {}, false, false, any);
    row("action_Delete_Node", "Nodes > Delete", {"Del"}, false, false, any);
    row("action_About", "Help > About", {}, true, false, any);
}

void MainWindowContractTest::commands()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QStringList, keys);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(QString, toolTip);

    QAction *command = fresh->findChild<QAction *>(name);
    if (auto *menu = fresh->findChild<QMenu *>(name))
        command = menu->menuAction();
    QVERIFY2(command, qPrintable(name));
    QCOMPARE(entryAt(*fresh, path), command);

    QStringList answers;
    for (const QKeySequence &key : command->shortcuts())
        answers << key.toString(QKeySequence::PortableText);
    for (const QString &key : keys)
        QVERIFY2(answers.contains(key), qPrintable(answers.join(QStringLiteral(", "))));
    if (keys.isEmpty())
        QVERIFY2(answers.isEmpty(), qPrintable(answers.join(QStringLiteral(", "))));
    QCOMPARE(command->isEnabled(), enabled);
    QCOMPARE(command->isCheckable(), checkable);
    QVERIFY(!command->isChecked());
    if (!toolTip.isNull())
        QCOMPARE(command->toolTip(), toolTip);
}

// Tab goes down the panels: the scene list and its buttons, the scene's title and
// buttons, the node list and its buttons, then the node's fields from the top.
static const QStringList panelOrder{
    "scenes_listWidget",        "addscene_pushButton",   "deletescene_pushButton",   "sceneTitle_lineEdit",
    "setNorth_pushButton",      "turnAround_pushButton", "node_listWidget",          "nodeAdd_pushButton",
    "nodeDelete_pushButton",    "nodetitle_lineEdit",    "node_arrivalLat_lineEdit", "node_arrivalLon_lineEdit",
    "nodeSet_pushButton",       "nodeGo_pushButton",     "nodedestination_comboBox", "nodedescription_plainTextEdit",
    "nodeUrl_lineEdit",         "nodetype_comboBox",     "nodeIcon_pushButton",      "nodeIconSize_spinBox",
    "nodeIconClear_pushButton", "nodeIconAll_pushButton"};

// After the panels, Tab goes into the docked Floor Plan panel from its top.
static const QStringList floorPlanOrder{"floorPlan_comboBox", "addPlan_pushButton",    "deletePlan_pushButton",
                                        "planName_lineEdit",  "placeScene_pushButton", "removePin_pushButton"};

void MainWindowContractTest::tabOrder()
{
    QCOMPARE(focusChain(fresh.get()), panelOrder + floorPlanOrder);
}

// With a scene and a node on display every field takes input, and Tab walks them in
// the order above, as a user presses it.
void MainWindowContractTest::tabWalksThePanels()
{
    WindowUnderTest w;
    QVERIFY(w.ready());
    w.importScene(QStringLiteral("hall.jpg"));
    QVERIFY(!w.currentSceneId().isEmpty());
    w.main().findChild<QAction *>(QStringLiteral("action_Add_Node"))->trigger();
    QVERIFY(!MainWindowTest::currentNodeId(w.main()).isEmpty());
    w.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.main()));

    QStringList expected;
    for (const QString &name : panelOrder) {
        if (w.main().findChild<QWidget *>(name)->isEnabled())
            expected << name;
    }
    QWidget *first = w.main().findChild<QWidget *>(panelOrder.first());
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    QStringList walked{first->objectName()};
    for (int step = 1; step < expected.size(); ++step) {
        QWidget *at = QApplication::focusWidget();
        QTest::keyClick(at, Qt::Key_Tab);
        // Tab leaves the description as it leaves every other field.
        if (at && at->objectName() == QLatin1String("nodedescription_plainTextEdit"))
            QVERIFY(QApplication::focusWidget() != at);
        walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(walked, expected);
}

void MainWindowContractTest::manualMenuPathsExist_data()
{
    QTest::addColumn<QString>("path");
    const QStringList paths = manualMenuPaths();
    QVERIFY2(paths.size() >= 15, qPrintable(paths.join(QStringLiteral("; "))));
    for (const QString &path : paths)
        QTest::newRow(qPrintable(path)) << path;
}

// Every menu entry the manual sends the user to is there, under that name.
void MainWindowContractTest::manualMenuPathsExist()
{
    QFETCH(QString, path);
    QAction *entry = entryAt(*fresh, path);
    QVERIFY2(entry, qPrintable(path));
    QVERIFY(entry->isVisible());
}

void MainWindowContractTest::manualShortcuts_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("keys");

    const QRegularExpression command(QStringLiteral("^%1$").arg(menuPathPattern));
    // Keys that act on the focused list, not on a menu command; the keyboard tests of the
    // lists cover them.
    const QStringList listKeys{"Delete", "Up, Down, Home, End"};
    int commands = 0;
    for (const auto &row : manualShortcutRows()) {
        if (!command.match(row.second).hasMatch()) {
            QVERIFY2(listKeys.contains(row.first), qPrintable(row.first + " | " + row.second));
            continue;
        }
        for (const QString &keys : row.first.split(QStringLiteral(", "))) {
            QTest::newRow(qPrintable(keys + " " + row.second)) << row.second << keys;
            ++commands;
        }
    }
    QVERIFY(commands >= 8);
}

void MainWindowContractTest::manualShortcuts()
{
    QFETCH(QString, path);
    QFETCH(QString, keys);
    QAction *entry = entryAt(*fresh, path);
    QVERIFY2(entry, qPrintable(path));
    QVERIFY(entry->shortcuts().contains(QKeySequence::fromString(keys, QKeySequence::PortableText)));
}

void MainWindowContractTest::manualShortcutsRunTheirCommands_data()
{
    manualShortcuts_data();
}

// Each key of the manual's table runs its command in the window: File commands open
// their dialogs (answered with Cancel here) or end the editor, Edit commands take a
// step of the tour's history back or forth.
void MainWindowContractTest::manualShortcutsRunTheirCommands()
{
    QFETCH(QString, path);
    QFETCH(QString, keys);

    WindowUnderTest w;
    QVERIFY(w.ready());
    MainWindow &window = w.main();
    QAction *entry = entryAt(window, path);
    QVERIFY2(entry, qPrintable(path));

    // One step of history, made through Tour > Properties.
    const bool history = path.startsWith(QLatin1String("Edit > "));
    if (history) {
        MainWindowTest::editTour(w.main(), [](Tour &t) { t.setAuthor(QStringLiteral("before")); });
        w.dialogs().onTick = [] {
            auto *dialog = qobject_cast<TourPropertiesDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            dialog->findChild<QLineEdit *>(QStringLiteral("author_lineEdit"))->setText(QStringLiteral("after"));
            dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        };
        window.findChild<QAction *>(QStringLiteral("action_Properties"))->trigger();
        w.dialogs().onTick = nullptr;
        QCOMPARE(w.tour().author(), QStringLiteral("after"));
        if (path == QLatin1String("Edit > Redo"))
            window.findChild<QAction *>(QStringLiteral("action_Undo"))->trigger();
    }
    w.dialogs().fileAnswers << QString();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy triggered(entry, &QAction::triggered);
    QTest::keySequence(&window, QKeySequence::fromString(keys, QKeySequence::PortableText));
    QCOMPARE(triggered.count(), 1);

    if (path == QLatin1String("Edit > Undo"))
        QCOMPARE(w.tour().author(), QStringLiteral("before"));
    else if (path == QLatin1String("Edit > Redo"))
        QCOMPARE(w.tour().author(), QStringLiteral("after"));
    // Exit ends the editor (nothing is unsaved); the others leave it open.
    QCOMPARE(window.isVisible(), path != QLatin1String("File > Exit"));
}

QTEST_MAIN(MainWindowContractTest)
#include "tst_mainwindowcontract.moc"
