/*
 * Checks the main window as its constructor leaves it: object names, titles, menus, commands,
 * panels, item models, and how it reacts to a bearing signal and to the file dialog option. Each
 * test builds its own MainWindow on the stack and doesn't show it, so no state passes between
 * tests through a window; only the settings store outlives one. Widgets and actions are looked up
 * by object name, which makes those names part of what is tested. Table-driven tests get their
 * rows from the slot of the same name ending in _data, and build a fresh window for every row.
 * What the public interface doesn't give, such as the tour or the current scene, is read through
 * MainWindowTest.
 */
#include "mainwindowaccess.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

// Qt Test calls the private slots by itself: initTestCase first, then the tests in the order
// declared, with each _data slot run before its test rather than as a test. The trailing
// underscore keeps this class apart from MainWindowTest, whose static functions are called below.
class MainWindowTest_ : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void window();
    void menus_data();
    void menus();
    void actions_data();
    void actions();
    void widgets_data();
    void widgets();
    void panelButtons();
    void nodeTypeBox();
    void startsOnEmptyTour();
    void bearingLabels_data();
    void bearingLabels();
    void fileDialogOption();
};

void MainWindowTest_::initTestCase()
{
    // Has to come before the first window or QSettings object, so that standard locations already
    // point to Qt's test directories and not to the user's own when they are looked up.
    QStandardPaths::setTestModeEnabled(true);
}

void MainWindowTest_::window()
{
    MainWindow w;
    QCOMPARE(w.objectName(), QString("MainWindow"));
    QCOMPARE(w.windowTitle(), QString("Vantora"));
    QCOMPARE(w.accessibleName(), QString("Vantora"));
    // The window has not been shown here, so this is the size set during construction, before any
    // window manager could adjust it.
    QCOMPARE(w.size(), QSize(1151, 786));
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.centralWidget()->objectName(), QString("centralWidget"));
    QCOMPARE(w.centralWidget()->accessibleName(), QString("Vantora"));

    // The tool bar has to exist and stay in the top area although it holds no actions; a command
    // added to it fails this test.
    auto *toolBar = w.findChild<QToolBar *>("mainToolBar");
    QVERIFY(toolBar);
    QVERIFY(toolBar->actions().isEmpty());
    QCOMPARE(w.toolBarArea(toolBar), Qt::TopToolBarArea);
    auto *statusBar = w.findChild<QStatusBar *>("statusBar");
    QVERIFY(statusBar);
    // QString() compares equal to an empty string, so this asks only that no message is showing at
    // start.
    QCOMPARE(statusBar->currentMessage(), QString());
    QCOMPARE(w.menuBar()->objectName(), QString("menuBar"));
}

void MainWindowTest_::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries"); // action object names, "-" for a rule

    // A submenu is listed by the object name of its QMenu, as with menu_Recent_Projects, because
    // menus() looks at the menu behind such an entry and not at its action.
    QTest::newRow("File") << "menu_File"
                          << "&File"
                          << QStringList{"action_New_Project",
                                         "action_Open_Project",
                                         "menu_Recent_Projects",
                                         "action_Import_Web_Tour",
                                         "-",
                                         "action_Save_Project",
                                         "action_Save_Project_As",
                                         "-",
                                         "action_Web_Server",
                                         "-",
                                         "actionE_xit"};
    QTest::newRow("Edit") << "menu_Edit"
                          << "&Edit" << QStringList{"action_Undo", "action_Redo"};
    QTest::newRow("Tour") << "menu_Tour"
                          << "&Tour"
                          << QStringList{"action_Properties", "-", "action_ExportMarzipano", "action_ExportPanellum"};
    QTest::newRow("Scenes") << "menu_Scenes"
                            << "&Scenes" << QStringList{"action_Add_Scene",
                                                        "action_Delete_Scene",
                                                        "-",
                                                        "action_Build_Hi_Res_Scenes",
                                                        "-",
                                                        "action_Load_Hi_Res_If_Avail",
                                                        "action_Classic_Drag"};
    QTest::newRow("Nodes") << "menu_Nodes"
                           << "&Nodes" << QStringList{"action_Add_Node", "action_Delete_Node"};
    QTest::newRow("Help") << "menu_Help"
                          << "&Help" << QStringList{"action_About"};
}

void MainWindowTest_::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);

    MainWindow w;
    QStringList order;
    // Each action in the menu bar must carry a menu: a plain command placed there would give a
    // null menu() and crash the test instead of failing it.
    for (QAction *a : w.menuBar()->actions())
        order << a->menu()->objectName();
    // The list is wrapped in parentheses because the preprocessor would otherwise take the commas
    // between its braces as separators of macro arguments.
    QCOMPARE(order,
             (QStringList{"menu_File", "menu_Edit", "menu_Tour", "menu_Scenes", "menu_Nodes", "menu_Help"}));

    auto *m = w.findChild<QMenu *>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    QStringList seen;
    // Separators are tested first, then submenus, and what is left counts as a plain command. For
    // the File menu the third entry gives "menu_Recent_Projects" and the fifth "-", so a moved
    // rule fails the comparison just as a moved command does.
    for (QAction *a : m->actions())
        seen << (a->isSeparator() ? QString("-") : a->menu() ? a->menu()->objectName() : a->objectName());
    QCOMPARE(seen, entries);
}

void MainWindowTest_::actions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    // Only commands with a key are listed. The two Delete commands share one key, and it is given
    // as a standard key so that the expected value follows the platform's own binding.
    const QHash<QString, QKeySequence> shortcuts{
        {"action_New_Project", QKeySequence(Qt::CTRL + Qt::Key_N)},
        {"action_Open_Project", QKeySequence(Qt::CTRL + Qt::Key_O)},
        {"action_Save_Project", QKeySequence(Qt::CTRL + Qt::Key_S)},
        {"action_Save_Project_As", QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_S)},
        {"actionE_xit", QKeySequence(Qt::CTRL + Qt::Key_Q)},
        {"action_Delete_Scene", QKeySequence(QKeySequence::Delete)},
        {"action_Delete_Node", QKeySequence(QKeySequence::Delete)}};
    // The ampersands are part of the expected text, so a changed mnemonic fails the row too. Undo,
    // Redo and Classic View Drag have no row here; actions() takes them in only through its total.
    const QList<QPair<const char *, const char *>> table = {
        {"action_New_Project", "&New Project"},
        {"action_Open_Project", "&Open Project"},
        {"action_Import_Web_Tour", "&Import Web Tour\u2026"},
        {"action_Save_Project", "&Save Project"},
        {"action_Save_Project_As", "Save Project &As"},
        {"action_Web_Server", "&Web Server"},
        {"actionE_xit", "E&xit"},
        {"action_Add_Scene", "&Add"},
        {"action_Delete_Scene", "&Delete"},
        {"action_Build_Hi_Res_Scenes", "Batch &Build Hi-Res Scenes"},
        {"action_Load_Hi_Res_If_Avail", "Load &Hi-Res Images"},
        {"action_Add_Node", "&Add"},
        {"action_Delete_Node", "&Delete"},
        {"action_Properties", "P&roperties"},
        {"action_ExportMarzipano", "Export &Marzipano"},
        {"action_ExportPanellum", "Export &Panellum"},
        {"action_About", "&About"}};
    // value() returns an empty key sequence for a name that isn't in the hash, so a row such as
    // action_About also checks that the command has no shortcut.
    for (const auto &row : table)
        QTest::newRow(row.first) << row.first << row.second << shortcuts.value(row.first);
}

void MainWindowTest_::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);

    MainWindow w;
    auto *a = w.findChild<QAction *>(name);
    QVERIFY(a);
    QCOMPARE(a->text(), text);
    QCOMPARE(a->shortcut(), shortcut);
    QVERIFY(a->icon().isNull());
    // This demands both directions: action_Load_Hi_Res_If_Avail must be checkable, and the other
    // commands in the table must not be.
    QCOMPARE(a->isCheckable(), name == "action_Load_Hi_Res_If_Avail");
    QVERIFY(!a->isChecked());
    if (name == "action_Save_Project_As")
        QCOMPARE(a->toolTip(), QString("Save Project As"));
    // findChildren searches the whole tree, so the parent test drops actions that belong to child
    // widgets, and the other two drop separators and submenu entries. Each remaining action adds
    // 1. A command newly parented to the window needs the total below raised, or every row of this
    // test fails.
    int own = 0;
    for (QAction *any : w.findChildren<QAction *>())
        own += any->parent() == &w && !any->isSeparator() && !any->menu();
    // The sixteen above, Import Web Tour, Undo and Redo, and Classic View Drag.
    QCOMPARE(own, 20);
}

void MainWindowTest_::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text"); // title, text or placeholder as the widget shows it

    QTest::newRow("scenes box") << "scenes_groupBox"
                                << "QGroupBox"
                                << "Scenes";
    QTest::newRow("scene details box") << "scenedetails_groupBox"
                                       << "QGroupBox"
                                       << "Scene Details";
    QTest::newRow("node list box") << "nodelist_groupBox"
                                   << "QGroupBox"
                                   << "Nodes";
    QTest::newRow("node details box") << "nodedetails_groupBox"
                                      << "QGroupBox"
                                      << "Node Details";
    // A list view on the tour's scenes.
    QTest::newRow("scene list") << "scenes_listWidget"
                                << "SceneListView"
                                << "";
    QTest::newRow("node list") << "node_listWidget"
                               << "QListView"
                               << "";
    QTest::newRow("scene title") << "sceneTitle_lineEdit"
                                 << "QLineEdit"
                                 << "";
    QTest::newRow("lat") << "currentLat_label"
                         << "QLabel"
                         << "0";
    QTest::newRow("lon") << "currentLon_label"
                         << "QLabel"
                         << "0";
    QTest::newRow("lat title") << "label_3"
                               << "QLabel"
                               << "Lat:";
    QTest::newRow("lon title") << "label_10"
                               << "QLabel"
                               << ", Lon:";
    // The two octal escapes are the UTF-8 bytes of U+00B0, the degree sign, which fromUtf8 turns
    // into a single character.
    QTest::newRow("degree") << "label_6"
                            << "QLabel" << QString::fromUtf8("\302\260");
    QTest::newRow("node title") << "nodetitle_lineEdit"
                                << "QLineEdit"
                                << "Title";
    QTest::newRow("arrival lat") << "node_arrivalLat_lineEdit"
                                 << "QLineEdit"
                                 << "0";
    QTest::newRow("arrival lon") << "node_arrivalLon_lineEdit"
                                 << "QLineEdit"
                                 << "0";
    QTest::newRow("arrival title") << "label_7"
                                   << "QLabel"
                                   << "Arr. Lat";
    QTest::newRow("dest title") << "label_8"
                                << "QLabel"
                                << "Dest";
    QTest::newRow("destination") << "nodedestination_comboBox"
                                 << "QComboBox"
                                 << "";
    QTest::newRow("description") << "nodedescription_plainTextEdit"
                                 << "QPlainTextEdit"
                                 << "Description";
    QTest::newRow("url") << "nodeUrl_lineEdit"
                         << "QLineEdit"
                         << "Media / Link URL";
    // A combo box that opens a grid of the types instead of a list.
    QTest::newRow("type") << "nodetype_comboBox"
                          << "NodeTypeBox"
                          << "";
    QTest::newRow("display") << "display"
                             << "SceneViewWidget"
                             << "";
}

void MainWindowTest_::widgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, text);

    MainWindow w;
    QWidget *widget = w.findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    // Compares the exact class, not a base class: replacing a plain QListView with a subclass that
    // has its own meta-object fails here even if it behaves the same.
    QCOMPARE(QString(widget->metaObject()->className()), className);
    if (name == "nodetype_comboBox")
        QVERIFY(widget->inherits("QComboBox"));
    if (name == "scenes_listWidget")
        QVERIFY(widget->inherits("QListView"));
    // Which text is compared depends on the widget. A line edit gives its text, or its placeholder
    // when the text is empty, so "Title" may come from either, and an expected "" means both are
    // empty. A plain text edit is asked only for its placeholder. Lists, combo boxes and the
    // viewer match no branch, so the empty text in their rows is not compared.
    if (auto *box = qobject_cast<QGroupBox *>(widget))
        QCOMPARE(box->title(), text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QCOMPARE(edit->text().isEmpty() ? edit->placeholderText() : edit->text(), text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        QCOMPARE(plain->placeholderText(), text);
}

void MainWindowTest_::panelButtons()
{
    MainWindow w;
    const QStringList buttons{"addscene_pushButton",   "deletescene_pushButton", "setNorth_pushButton",
                              "turnAround_pushButton", "nodeAdd_pushButton",     "nodeDelete_pushButton",
                              "nodeSet_pushButton",    "nodeGo_pushButton"};
    for (const QString &name : buttons) {
        auto *b = w.findChild<QPushButton *>(name);
        QVERIFY2(b, qPrintable(name));
        // The buttons show an icon and no caption, so an icon that fails to load would leave a
        // blank button; the next check catches that.
        QVERIFY(b->text().isEmpty());
        QVERIFY2(!b->icon().isNull(), qPrintable(name));
        QCOMPARE(b->iconSize(), QSize(24, 24));
        QCOMPARE(b->minimumSize(), QSize(32, 32));
    }
    QCOMPARE(w.findChild<QPushButton *>("nodeSet_pushButton")->toolTip(), QString("Move Node"));
    QCOMPARE(w.findChild<QPushButton *>("nodeGo_pushButton")->toolTip(), QString("Go to Destination"));

    auto *scenes = w.findChild<QListView *>("scenes_listWidget");
    QCOMPARE(scenes->selectionMode(), QAbstractItemView::SingleSelection);
    // Sorted by name: the view shows its scenes through a model that keeps them so.
    auto *sorted = qobject_cast<QSortFilterProxyModel *>(scenes->model());
    // The cast gives null if the view is attached directly to some other model, and QVERIFY then
    // leaves the test before the pointer is used.
    QVERIFY(sorted);
    QCOMPARE(sorted->sortColumn(), 0);
    QCOMPARE(sorted->sortOrder(), Qt::AscendingOrder);
    // With the dynamic filter on, the proxy sorts again when the source model's data changes;
    // without it a renamed scene could stay in its old place.
    QVERIFY(sorted->dynamicSortFilter());
    auto *nodes = w.findChild<QListView *>("node_listWidget");
    // Unlike the scene list, this view doesn't let the user select rows, so its selection model
    // can't serve as a record of which node is current.
    QCOMPARE(nodes->selectionMode(), QAbstractItemView::NoSelection);
    // Sorted by title, kept sorted as titles change.
    auto *sortedNodes = qobject_cast<QSortFilterProxyModel *>(nodes->model());
    QVERIFY(sortedNodes);
    QCOMPARE(sortedNodes->sortColumn(), 0);
    QVERIFY(sortedNodes->dynamicSortFilter());
    auto *display = w.findChild<SceneViewWidget *>("display");
    QCOMPARE(display->minimumSize(), QSize(500, 500));
}

void MainWindowTest_::nodeTypeBox()
{
    MainWindow w;
    auto *box = w.findChild<QComboBox *>("nodetype_comboBox");
    QCOMPARE(box->count(), 24);
    for (int i = 0; i < box->count(); ++i) {
        // Row index and stored type number must be equal, 0 to 23, so code may use one for the
        // other. Inserting or reordering entries without renumbering their data breaks that.
        QCOMPARE(box->itemData(i).toInt(), i);
        QVERIFY(box->itemText(i).isEmpty());
        QVERIFY2(!box->itemIcon(i).isNull(), qPrintable(QString::number(i)));
    }
    QCOMPARE(box->size(), QSize(96, 96));
    QCOMPARE(box->iconSize(), QSize(64, 64));
    QCOMPARE(box->accessibleName(), QString("Node Type"));
    // A case-sensitive substring search: the colour must be written in the style sheet with these
    // capitals.
    QVERIFY(box->styleSheet().contains("#8888AA"));
}

void MainWindowTest_::startsOnEmptyTour()
{
    {
        // Plants a project path from an earlier session. The inner scope matters: destroying the
        // QSettings object writes the value out before the window is constructed.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
        s.setValue("lastfilename", "/tmp/old.vtp");
    }
    MainWindow w;
    QCOMPARE(MainWindowTest::tour(w).sceneCount(), 0);
    QVERIFY(!MainWindowTest::tour(w).isModified());
    QVERIFY(MainWindowTest::currentSceneId(w).isEmpty());
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
    // The window must not only start without the old project but also clear the remembered path,
    // so the value planted above has to be gone or empty by now.
    QCOMPARE(s.value("lastfilename").toString(), QString());

    // With no scene there is nothing to edit, so these three panels are off as a whole, which also
    // disables the fields inside them. Adding a scene stays possible, as it is the way out of this
    // state.
    QVERIFY(!w.findChild<QGroupBox *>("scenedetails_groupBox")->isEnabled());
    QVERIFY(!w.findChild<QGroupBox *>("nodelist_groupBox")->isEnabled());
    QVERIFY(!w.findChild<QGroupBox *>("nodedetails_groupBox")->isEnabled());
    QVERIFY(!w.findChild<QPushButton *>("deletescene_pushButton")->isEnabled());
    QVERIFY(!w.findChild<QAction *>("action_Delete_Scene")->isEnabled());
    QVERIFY(w.findChild<QAction *>("action_Add_Scene")->isEnabled());
}

void MainWindowTest_::bearingLabels_data()
{
    QTest::addColumn<int>("lat");
    QTest::addColumn<int>("lon");
    QTest::addColumn<QString>("latText");
    QTest::addColumn<QString>("lonText");

    // Bearings are in thousandths of a degree, and the labels show whole degrees with the fraction
    // cut off towards zero. So 12999 gives "12" and not "13", -999 gives "0" with no minus sign,
    // and -45500 gives "-45", where rounding down would give "-46".
    QTest::newRow("whole") << 30000 << 45000 << "30"
                           << "45";
    QTest::newRow("truncates") << 12999 << 359999 << "12"
                               << "359";
    QTest::newRow("towards zero") << -999 << 0 << "0"
                                  << "0";
    QTest::newRow("negative") << -45500 << 270000 << "-45"
                              << "270";
}

void MainWindowTest_::bearingLabels()
{
    QFETCH(int, lat);
    QFETCH(int, lon);
    QFETCH(QString, latText);
    QFETCH(QString, lonText);

    MainWindow w;
    auto *display = w.findChild<SceneViewWidget *>("display");
    // Emits the viewer's signal directly, so no scene or rendering is needed. The labels are read
    // straight afterwards without running the event loop, so the connection must deliver at once;
    // a queued one would fail here.
    emit display->realBearingChanged(lat, lon);
    QCOMPARE(w.findChild<QLabel *>("currentLat_label")->text(), latText);
    QCOMPARE(w.findChild<QLabel *>("currentLon_label")->text(), lonText);
}

void MainWindowTest_::fileDialogOption()
{
    MainWindow w;
    // True leaves the options empty, which lets Qt use the platform's own file dialog; false adds
    // DontUseNativeDialog. Going from true to false on one window shows that a later call replaces
    // the earlier choice.
    w.setOption(true);
    QCOMPARE(MainWindowTest::fileDialogOptions(w), QFileDialog::Options());
    w.setOption(false);
    QCOMPARE(MainWindowTest::fileDialogOptions(w), QFileDialog::Options(QFileDialog::DontUseNativeDialog));
}

// The generated main() creates the application object before any test runs, which the widgets
// need. The moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(MainWindowTest_)
#include "tst_mainwindow.moc"
