// The tour properties dialog on its own, and Tour > Properties in the real window.

#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "shownwindow.h"
#include "ui/tourpropertiesdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>
#include <QtTest>

#include <memory>

#include <limits>

namespace {

Scene sceneNamed(const QString &name)
{
    Scene scene;
    scene.setSceneName(name);
    return scene;
}

// Two scenes, the second the start, and every property away from its default.
void fillTour(Tour &tour)
{
    tour.scenes() << sceneNamed(QStringLiteral("Porch")) << sceneNamed(QStringLiteral("Attic"));
    tour.setTitle(QStringLiteral("Old House"));
    tour.setAuthor(QStringLiteral("R. Builder"));
    // Angles are held in thousandths of a degree: 12500 is 12.5 degrees and -45999 is -45.999. The
    // scenes must be in the tour first, since the start is named by the id of one of them.
    tour.setStartingScene(tour.scene(1).id(), 12500, -45999);
    tour.setAutoRotate(750);
    tour.setAutoRotateSpeed(-12);
    tour.setSceneFade(1500);
    tour.setCompass(true);
    tour.setAutoLoad(false);
    tour.setDebug(true);
    tour.setOverwriteLibraryFiles(true);
}

} // namespace

// Most tests work on a dialog that is never shown: loadFromTour fills the fields, the test edits
// them, and saveToTour writes them into a local Tour. The others trigger actions in a real main
// window, where the change must also land in the undo history.
class TourPropertiesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void form();
    void showsTheTour();
    void writesTheFieldsBack_data();
    void writesTheFieldsBack();
    void unknownStartingScene();
    void tourWithoutScenes();
    void noTourLeavesEverythingAlone();
    void propertiesCommand_data();
    void propertiesCommand();
    void logoIsChosenAndUndone();
    void useCurrentView();
    void startNodeSetsTheFirstView();

private:
    // Looks a widget up by type and object name. The result is null if either does not match, and
    // callers use it directly, so the names given here must stay equal to the dialog's object
    // names.
    template <typename T> static T *field(TourPropertiesDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }
};

void TourPropertiesTest::initTestCase()
{
    // Points the standard paths at test locations, so the windows opened here stay away from the
    // user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

// Captions and object names are compared to the letter, runs of spaces included, so a change to
// the form's wording has to be made here too.
void TourPropertiesTest::form()
{
    TourPropertiesDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("TourPropertiesDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tour Properties"));
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(!dialog.windowIcon().isNull());
    auto *buttons = field<QDialogButtonBox>(dialog, "buttonBox");
    // OK is the one button. There is no Cancel, which fits propertiesCommand, where closing the
    // dialog in other ways keeps the input as well.
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    QCOMPARE(field<QLineEdit>(dialog, "title_LineEdit")->placeholderText(), QStringLiteral("Tour Title"));
    QCOMPARE(field<QLabel>(dialog, "label_5")->text(), QStringLiteral("ms idle      Scene Fade:"));
    QCOMPARE(field<QLabel>(dialog, "label_11")->text(), QStringLiteral(" - Required Fields"));
    QCOMPARE(field<QLabel>(dialog, "label_12")->palette().color(QPalette::Active, QPalette::Text), QColor(239, 41, 41));
}

void TourPropertiesTest::showsTheTour()
{
    Tour tour;
    fillTour(tour);
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);

    QCOMPARE(field<QLineEdit>(dialog, "title_LineEdit")->text(), QStringLiteral("Old House"));
    QCOMPARE(field<QLineEdit>(dialog, "author_lineEdit")->text(), QStringLiteral("R. Builder"));
    // Degrees with the fraction they have, nothing cut.
    QCOMPARE(field<QLineEdit>(dialog, "firstSceneLat_lineEdit")->text(), QStringLiteral("12.5"));
    // -45999 thousandths read as -45.999, so all three decimals must survive the conversion to
    // text.
    QCOMPARE(field<QLineEdit>(dialog, "firstSceneLon_lineEdit")->text(), QStringLiteral("-45.999"));
    QCOMPARE(field<QLineEdit>(dialog, "autoRotate_lineEdit")->text(), QStringLiteral("750"));
    QCOMPARE(field<QLineEdit>(dialog, "autoRotateSpeed_lineEdit")->text(), QStringLiteral("-12"));
    QCOMPARE(field<QLineEdit>(dialog, "sceneFade_lineEdit")->text(), QStringLiteral("1500"));
    QVERIFY(field<QCheckBox>(dialog, "compass_checkBox")->isChecked());
    QVERIFY(!field<QCheckBox>(dialog, "autoLoad_checkBox")->isChecked());
    QVERIFY(field<QCheckBox>(dialog, "debug_checkBox")->isChecked());
    QVERIFY(field<QCheckBox>(dialog, "overwriteLibrary_checkBox")->isChecked());
    auto *scenes = field<QComboBox>(dialog, "firstScene_comboBox");
    // The list holds the scenes in tour order, the name as text and the id as item data. Scenes
    // are therefore told apart by id, and index 1 is Attic, the start.
    QCOMPARE(scenes->count(), 2);
    QCOMPARE(scenes->itemText(0), QStringLiteral("Porch"));
    QCOMPARE(scenes->itemData(0).toString(), tour.scene(0).id());
    QCOMPARE(scenes->currentIndex(), 1);

    // Closed untouched, the dialog gives back what it showed, the angles exact.
    dialog.saveToTour(&tour);
    QCOMPARE(tour.startingScene(), tour.scene(1).id());
    // The angles went to text and back: 12500 became "12.5" and must return as 12500, with no
    // rounding loss.
    QCOMPARE(tour.startingSceneLat(), 12500);
    QCOMPARE(tour.startingSceneLon(), -45999);
    QCOMPARE(tour.title(), QStringLiteral("Old House"));
    QCOMPARE(tour.autoRotate(), 750);
    QCOMPARE(tour.autoRotateSpeed(), -12);
    QCOMPARE(tour.autoLoad(), false);

    // The flag is not part of the project: a fresh tour shows it clear.
    tour.reset();
    // A second dialog starts from its own fresh widgets, so nothing left over from the first one
    // can influence the check box.
    TourPropertiesDialog again;
    again.loadFromTour(&tour);
    QVERIFY(!field<QCheckBox>(again, "overwriteLibrary_checkBox")->isChecked());
}

void TourPropertiesTest::writesTheFieldsBack_data()
{
    // Each case gives a field, the text typed into it and the number the tour must hold
    // afterwards; for the two angle fields that number is in thousandths of a degree.
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");

    QTest::newRow("auto rotate") << "autoRotate_lineEdit"
                                 << "1200" << 1200;
    // The whole-number fields do not cut a fraction off: 1.5 is not a whole number, so it stores 0
    // and not 1.
    QTest::newRow("auto rotate 1.5") << "autoRotate_lineEdit"
                                     << "1.5" << 0;
    QTest::newRow("rotation speed, to the left") << "autoRotateSpeed_lineEdit"
                                                 << "-15" << -15;
    QTest::newRow("rotation speed 2.5") << "autoRotateSpeed_lineEdit"
                                        << "2.5" << 0;
    QTest::newRow("scene fade, not a number") << "sceneFade_lineEdit"
                                              << "slow" << 0;
    // A negative number is stored as typed; the dialog does not hold it at zero.
    QTest::newRow("scene fade, negative") << "sceneFade_lineEdit"
                                          << "-300" << -300;
    QTest::newRow("latitude") << "firstSceneLat_lineEdit"
                              << "-30" << -30000;
    // 7.9 has no exact binary form, so the product with 1000 has to be rounded: cutting it could
    // give 7899.
    QTest::newRow("latitude, fraction") << "firstSceneLat_lineEdit"
                                        << "7.9" << 7900;
    // -0.0004 degrees is -0.4 thousandths, which rounds to 0.
    QTest::newRow("longitude, fraction below a millidegree") << "firstSceneLon_lineEdit"
                                                             << "-0.0004" << 0;
    QTest::newRow("latitude, not a number") << "firstSceneLat_lineEdit"
                                            << "north" << 0;
    QTest::newRow("longitude") << "firstSceneLon_lineEdit"
                               << "170" << 170000;
    // More degrees than millidegrees fit in an int: held at the largest value.
    QTest::newRow("longitude, huge") << "firstSceneLon_lineEdit"
                                     << "99999999" << std::numeric_limits<int>::max();
    // -99999999 degrees would be -99999999000 thousandths, far below the smallest int, so the
    // value stops at that limit and does not wrap round.
    QTest::newRow("latitude, hugely negative") << "firstSceneLat_lineEdit"
                                               << "-99999999" << std::numeric_limits<int>::min();
}

void TourPropertiesTest::writesTheFieldsBack()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(int, stored);

    Tour tour;
    // The filled tour has a non-zero number in all five fields tested, so a case that expects 0
    // proves that the 0 was really written.
    fillTour(tour);
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);
    dialog.findChild<QLineEdit *>(fieldName)->setText(typed);
    // Other kinds of field change in the same save, which shows that unusable text in one field
    // does not keep the rest from being stored.
    field<QLineEdit>(dialog, "title_LineEdit")->setText(QStringLiteral("New House"));
    field<QCheckBox>(dialog, "compass_checkBox")->setChecked(false);
    field<QComboBox>(dialog, "firstScene_comboBox")->setCurrentIndex(0);
    dialog.saveToTour(&tour);

    // All five numbers are read from the tour, and the case's field name picks the one to compare.
    const QMap<QString, int> values{{"autoRotate_lineEdit", tour.autoRotate()},
                                    {"autoRotateSpeed_lineEdit", tour.autoRotateSpeed()},
                                    {"sceneFade_lineEdit", tour.sceneFade()},
                                    {"firstSceneLat_lineEdit", tour.startingSceneLat()},
                                    {"firstSceneLon_lineEdit", tour.startingSceneLon()}};
    QCOMPARE(values.value(fieldName), stored);
    QCOMPARE(tour.title(), QStringLiteral("New House"));
    QCOMPARE(tour.compass(), false);
    QCOMPARE(tour.startingScene(), tour.scene(0).id());
}

void TourPropertiesTest::unknownStartingScene()
{
    Tour tour;
    fillTour(tour);
    // Ids compare exactly: the right id in capitals is no match.
    tour.setStartingScene(tour.scene(1).id().toUpper(), 0, 0);
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);
    // With no matching id the combo box has no selection, and does not fall back to the first
    // scene. Saving that state stores an empty starting scene, so the unknown id is dropped.
    QCOMPARE(field<QComboBox>(dialog, "firstScene_comboBox")->currentIndex(), -1);
    dialog.saveToTour(&tour);
    QVERIFY(tour.startingScene().isEmpty());
}

void TourPropertiesTest::tourWithoutScenes()
{
    Tour tour;
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);
    QCOMPARE(field<QComboBox>(dialog, "firstScene_comboBox")->count(), 0);
    // An empty tour still has its defaults, here 5000 ms before auto rotation.
    QCOMPARE(field<QLineEdit>(dialog, "autoRotate_lineEdit")->text(), QStringLiteral("5000"));
    dialog.saveToTour(&tour);
    // Saving values equal to those already held must not mark the tour as changed, even with no
    // scene to select.
    QVERIFY2(!tour.isModified(), "an untouched dialog changes nothing");
}

// Both calls must accept a null tour: loading leaves the fields as they are, and saving does
// nothing.
void TourPropertiesTest::noTourLeavesEverythingAlone()
{
    TourPropertiesDialog dialog;
    field<QLineEdit>(dialog, "title_LineEdit")->setText(QStringLiteral("kept"));
    dialog.loadFromTour(nullptr);
    dialog.saveToTour(nullptr);
    QCOMPARE(field<QLineEdit>(dialog, "title_LineEdit")->text(), QStringLiteral("kept"));
}

void TourPropertiesTest::propertiesCommand_data()
{
    QTest::addColumn<QString>("closedBy");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window frame") << "frame";
}

// Every way out of the dialog keeps what was typed.
void TourPropertiesTest::propertiesCommand()
{
    QFETCH(QString, closedBy);

    // The caller owns the window that showMainWindow returns, so it is deleted at the end of the
    // test, even when a check fails and returns early.
    const std::unique_ptr<MainWindow> window(showMainWindow());
    // A reference to the window's own tour, so the checks below read its state after the dialog
    // and after the undo.
    const Tour &tour = MainWindowTest::tour(*window);
    // Gives the author a known value that the dialog must show and that a single undo must return
    // to.
    MainWindowTest::editTour(*window, [](Tour &t) { t.setAuthor(QStringLiteral("before")); });

    ModalWatcher watcher;
    QString shownAuthor;
    // Must be set before the action is triggered, because the dialog is open while trigger() runs
    // and is worked from this callback. Calls made with no visible properties dialog return at
    // once.
    watcher.onTick = [&] {
        auto *dialog = qobject_cast<TourPropertiesDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Read before the field is overwritten, so it holds what the dialog loaded from the tour.
        shownAuthor = field<QLineEdit>(*dialog, "author_lineEdit")->text();
        field<QLineEdit>(*dialog, "author_lineEdit")->setText(QStringLiteral("after"));
        field<QLineEdit>(*dialog, "autoRotate_lineEdit")->setText(QStringLiteral("1.5"));
        field<QLineEdit>(*dialog, "autoRotateSpeed_lineEdit")->setText(QStringLiteral("7"));
        if (closedBy == QLatin1String("ok"))
            field<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        else if (closedBy == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    };
    window->findChild<QAction *>(QStringLiteral("action_Properties"))->trigger();

    QCOMPARE(shownAuthor, QStringLiteral("before"));
    QCOMPARE(tour.author(), QStringLiteral("after"));
    // The typed 1.5 follows the same rule as in writesTheFieldsBack and stores 0.
    QCOMPARE(tour.autoRotate(), 0);
    QCOMPARE(tour.autoRotateSpeed(), 7);
    QVERIFY(!QApplication::activeModalWidget());

    // One step of the history, the speed with the rest.
    window->findChild<QAction *>(QStringLiteral("action_Undo"))->trigger();
    // The author goes back to "before" and not to empty: the dialog's changes were one step,
    // separate from the edit made ahead of it.
    QCOMPARE(tour.author(), QStringLiteral("before"));
    QCOMPARE(tour.autoRotateSpeed(), 0);
}

// The logo is one more tour property: chosen, sized and cleared in the dialog, and
// one step of the history with the rest.
void TourPropertiesTest::logoIsChosenAndUndone()
{
    const std::unique_ptr<MainWindow> window(showMainWindow());
    const Tour &tour = MainWindowTest::tour(*window);
    QCOMPARE(tour.logoSize(), 30);
    // Absolute and cleaned, so it can be compared exactly with the stored path. The test creates
    // no such file; only the path matters here.
    const QString chosen = QDir::cleanPath(QDir::temp().absoluteFilePath(QStringLiteral("brand/logo.svg")));

    ModalWatcher watcher;
    // The starting values are the opposite of what is expected, so the checks fail if the callback
    // never reaches the dialog.
    QString shownPath = QStringLiteral("unset");
    bool clearEnabled = true;
    QString offered = QStringLiteral("unset");
    watcher.onTick = [&] {
        auto *dialog = qobject_cast<TourPropertiesDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        shownPath = field<QLineEdit>(*dialog, "logo_lineEdit")->text();
        clearEnabled = field<QPushButton>(*dialog, "logoClear_pushButton")->isEnabled();
        // Stands in for the file dialog, which would otherwise wait for a user. It has to be in
        // place before the Choose button is clicked; it records the path it is offered and answers
        // with the chosen one.
        dialog->setLogoChooser([&](QWidget *, const QString &current) {
            offered = current;
            return chosen;
        });
        field<QPushButton>(*dialog, "logoChoose_pushButton")->click();
        field<QSpinBox>(*dialog, "logoSize_spinBox")->setValue(45);
        field<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    };
    window->findChild<QAction *>(QStringLiteral("action_Properties"))->trigger();
    // A new tour has no logo: the field is empty, Clear is disabled, and the chooser is offered an
    // empty path.
    QVERIFY(shownPath.isEmpty());
    QVERIFY(!clearEnabled);
    QVERIFY(offered.isEmpty());
    QCOMPARE(tour.logoPath(), chosen);
    QCOMPARE(tour.logoSize(), 45);
    QVERIFY(tour.isModified());

    window->findChild<QAction *>(QStringLiteral("action_Undo"))->trigger();
    // Path and size go back together in one undo, and the redo below brings both back.
    QVERIFY(tour.logoPath().isEmpty());
    QCOMPARE(tour.logoSize(), 30);
    window->findChild<QAction *>(QStringLiteral("action_Redo"))->trigger();
    QCOMPARE(tour.logoPath(), chosen);
    QCOMPARE(tour.logoSize(), 45);

    // Cleared again, and the size field keeps to the sizes a down face can show.
    Tour copy = tour;
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&copy);
    // The field shows the path with the platform's separators, while the tour keeps it with
    // forward slashes.
    QCOMPARE(field<QLineEdit>(dialog, "logo_lineEdit")->text(), QDir::toNativeSeparators(chosen));
    QCOMPARE(field<QSpinBox>(dialog, "logoSize_spinBox")->value(), 45);
    QCOMPARE(field<QSpinBox>(dialog, "logoSize_spinBox")->maximum(), Tour::MaxLogoSize);
    QCOMPARE(field<QSpinBox>(dialog, "logoSize_spinBox")->minimum(), Tour::MinLogoSize);
    field<QPushButton>(dialog, "logoClear_pushButton")->click();
    QVERIFY(field<QLineEdit>(dialog, "logo_lineEdit")->text().isEmpty());
    // Works on the copy, so clearing the logo here does not touch the window's tour.
    dialog.saveToTour(&copy);
    QVERIFY(copy.logoPath().isEmpty());
}

// Use Current View puts in the scene on display and where the viewer looks.
void TourPropertiesTest::useCurrentView()
{
    Tour tour;
    fillTour(tour);
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);
    auto *button = field<QPushButton>(dialog, "useCurrentView_pushButton");
    QCOMPARE(button->text(), QStringLiteral("Use Current View"));
    QVERIFY(!button->isEnabled()); // nothing on display

    // The scene and both angles differ from those of fillTour, whose start is scene 1, so each of
    // the checks below can tell whether the button did its work.
    dialog.setCurrentView(tour.scene(0).id(), -7250, 123456);
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(field<QComboBox>(dialog, "firstScene_comboBox")->currentIndex(), 0);
    QCOMPARE(field<QLineEdit>(dialog, "firstSceneLat_lineEdit")->text(), QStringLiteral("-7.25"));
    QCOMPARE(field<QLineEdit>(dialog, "firstSceneLon_lineEdit")->text(), QStringLiteral("123.456"));
    // The button fills in the fields; the tour gets the new view with this save.
    dialog.saveToTour(&tour);
    QCOMPARE(tour.startingScene(), tour.scene(0).id());
    QCOMPARE(tour.startingSceneLat(), -7250);
    QCOMPARE(tour.startingSceneLon(), 123456);
}

// A Start node says where the tour begins: making a node one, or moving one, sets the
// first scene and view in the same undo step.
void TourPropertiesTest::startNodeSetsTheFirstView()
{
    const std::unique_ptr<MainWindow> window(showMainWindow());
    const Tour &tour = MainWindowTest::tour(*window);
    Node node;
    // Begins as another type, so that choosing index 0 below is a real change; a combo box does
    // not signal when its current index is set again.
    node.setType(1);
    node.setLat(-3000);
    node.setLon(20500);
    MainWindowTest::editTour(*window, [&](Tour &t) {
        fillTour(t);
        // The node goes into Porch while the tour starts in Attic, so making it a Start node must
        // change the scene as well as the view.
        t.scene(0).nodes().append(node);
    });
    const QString porch = tour.scene(0).id();
    // Shown without building faces: the test needs the lists, not the picture.
    MainWindowTest::setCurrentScene(*window, porch);
    MainWindowTest::showNode(*window, node.id());
    QUndoStack &history = MainWindowTest::undoStack(*window);
    // Counted after the setup, so that the change of type alone accounts for the one step expected
    // below.
    const int steps = history.count();

    auto *types = window->findChild<QComboBox *>("nodetype_comboBox");
    types->setCurrentIndex(0); // Start
    QCOMPARE(tour.scene(0).node(0).type(), 0);
    QCOMPARE(tour.startingScene(), porch);
    // The first view takes over the node's own position, -3000 and 20500.
    QCOMPARE(tour.startingSceneLat(), -3000);
    QCOMPARE(tour.startingSceneLon(), 20500);
    QCOMPARE(history.count(), steps + 1);

    // The dialog shows the same first view.
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);
    QCOMPARE(field<QComboBox>(dialog, "firstScene_comboBox")->currentData().toString(), porch);
    QCOMPARE(field<QLineEdit>(dialog, "firstSceneLat_lineEdit")->text(), QStringLiteral("-3"));
    QCOMPARE(field<QLineEdit>(dialog, "firstSceneLon_lineEdit")->text(), QStringLiteral("20.5"));

    // One undo takes back both.
    window->findChild<QAction *>("action_Undo")->trigger();
    QCOMPARE(tour.scene(0).node(0).type(), 1);
    // The start returns to the values from fillTour: Attic at 12500 and -45999.
    QCOMPARE(tour.startingScene(), tour.scene(1).id());
    QCOMPARE(tour.startingSceneLat(), 12500);
    QCOMPARE(tour.startingSceneLon(), -45999);

    // Other node types leave the first view alone.
    types->setCurrentIndex(3);
    // The node in Porch has changed its type again, yet the tour still starts in Attic.
    QCOMPARE(tour.startingScene(), tour.scene(1).id());
}

QTEST_MAIN(TourPropertiesTest)
#include "tst_tourproperties.moc"
