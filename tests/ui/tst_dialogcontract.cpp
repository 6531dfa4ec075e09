// What the dialogs promise their user, whatever code builds them: the progress window,
// the tour properties, the web server runner and About. Their named widgets by the
// kind of widget they are, with texts, placeholders, tool tips and whether they take
// input when opened; the captions beside the fields; the buttons of their button rows;
// the order Tab walks them in; and the runner's Alt keys. Nothing here depends on pixel
// sizes, palettes or how the dialogs are laid out.

#include "ui/aboutdialog.h"
#include "ui/progressdialog.h"
#include "ui/tourpropertiesdialog.h"
#include "ui/webserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include "shownwidgettext.h"

#include <QtTest>

#include <memory>

namespace {

// The dialogs by the names the tables below use.
QDialog *makeDialog(const QString &which)
{
    if (which == QLatin1String("progress"))
        return new ProgressDialog;
    if (which == QLatin1String("tour properties"))
        return new TourPropertiesDialog;
    if (which == QLatin1String("web server"))
        return new WebServer;
    if (which == QLatin1String("about"))
        return new AboutDialog;
    return nullptr;
}

// A button's text as the user reads it: without the mnemonic mark.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// How a widget that Tab stops at is called here: its object name, or for a button of
// a button row, which has none, its text in brackets ("[OK]").
QString stopName(const QWidget *widget)
{
    if (!widget)
        return QString();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        if (qobject_cast<const QDialogButtonBox *>(button->parentWidget()))
            return QLatin1Char('[') + plain(button->text()) + QLatin1Char(']');
    }
    return widget->objectName();
}

QStringList focusChain(QWidget *window)
{
    QStringList order;
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        const QString name = stopName(widget);
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window))
            order << name;
    }
    return order;
}


} // namespace

class DialogContractTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void namedWidgets_data();
    void namedWidgets();
    void captions_data();
    void captions();
    void buttonRows_data();
    void buttonRows();
    void tabOrder_data();
    void tabOrder();
    void tabWalksTheDialog_data();
    void tabWalksTheDialog();
    void runnerAltKeys_data();
    void runnerAltKeys();
};

void DialogContractTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void DialogContractTest::namedWidgets_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // the class the widget is or derives from
    QTest::addColumn<QString>("text"); // null: not looked at
    QTest::addColumn<QString>("placeholder"); // null: not looked at
    QTest::addColumn<QString>("toolTip"); // null: not looked at
    QTest::addColumn<bool>("enabled"); // when the dialog opens

    const QString any;
    auto row = [](const char *dialog, const char *name, const char *kind, const QString &text,
                  const QString &placeholder, const QString &toolTip, bool enabled) {
        QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(dialog, name)))
            << dialog << name << kind << text << placeholder << toolTip << enabled;
    };

    // The progress window: a bar, two lines of what is being done, and Cancel.
    row("progress", "progressBar", "QProgressBar", any, any, any, true);
    row("progress", "text1", "QLabel", any, any, any, true);
    row("progress", "text2", "QLabel", any, any, any, true);
    row("progress", "buttonBox", "QDialogButtonBox", any, any, any, true);

    // Tour properties, its fields in the order the manual lists them.
    row("tour properties", "title_LineEdit", "QLineEdit", "", "Tour Title", any, true);
    row("tour properties", "author_lineEdit", "QLineEdit", "", "A. N. Other", "Author of tour", true);
    row("tour properties", "firstScene_comboBox", "QComboBox", "", any, any, true);
    row("tour properties", "firstSceneLat_lineEdit", "QLineEdit", "", "0", "Latitiude of first scene view", true);
    row("tour properties", "firstSceneLon_lineEdit", "QLineEdit", "", "0", "Longitude of first scene view", true);
    // Nothing on display to take the view from.
    row("tour properties", "useCurrentView_pushButton", "QAbstractButton", "Use Current View", any,
        "The scene on display and its view become the tour's first view", false);
    row("tour properties", "autoRotateSpeed_lineEdit", "QLineEdit", "", "0",
        "Degrees per second an idle view turns in the exported tour: negative turns left, 0 keeps it still", true);
    row("tour properties", "autoRotate_lineEdit", "QLineEdit", "", "500",
        "Time in ms before scene automatically rotates", true);
    row("tour properties", "sceneFade_lineEdit", "QLineEdit", "", "2000", "Time in ms for screen fade between scenes",
        true);
    row("tour properties", "logo_lineEdit", "QLineEdit", "", "No logo",
        "Picture painted over the tripod at the bottom of every scene", true);
    row("tour properties", "logoChoose_pushButton", "QAbstractButton", "Choose...", any, any, true);
    // Nothing to clear until a logo is chosen.
    row("tour properties", "logoClear_pushButton", "QAbstractButton", "Clear", any, any, false);
    row("tour properties", "logoSize_spinBox", "QSpinBox", any, any,
        "Degrees across the logo covers, seen from the camera", true);
    row("tour properties", "overwriteLibrary_checkBox", "QCheckBox", "Overwrite Library Files", any,
        "Check to overwrite sample library files (e.g. panellum.js) with internal sample versions.  "
        "Note that this option is not saved.",
        true);
    row("tour properties", "compass_checkBox", "QCheckBox", "Compass", any, any, true);
    row("tour properties", "autoLoad_checkBox", "QCheckBox", "Auto Load", any, any, true);
    row("tour properties", "debug_checkBox", "QCheckBox", "Debug", any, any, true);
    row("tour properties", "buttonBox", "QDialogButtonBox", any, any, any, true);

    // The web server runner: a command, a folder, the server's output and three buttons.
    row("web server", "webserverCommand_lineEdit", "QLineEdit", "", any, "Command to launch webserver.", true);
    row("web server", "webserverFolder_label", "QLabel", any, any, any, true);
    row("web server", "setFolder_pushButton", "QAbstractButton", "Set", any,
        "Set the folder in which the webserver will be run.", true);
    row("web server", "webserverOutput_plainTextEdit", "QPlainTextEdit", "", any, any, true);
    row("web server", "start_pushButton", "QAbstractButton", "&Run", any, "Start the web server", true);
    row("web server", "stop_pushButton", "QAbstractButton", "&Stop", any, "Stop the web server", true);
    row("web server", "close_pushButton", "QAbstractButton", "&Close", any, any, true);

    // About: the version line, the thank-you and licence pages, OK.
    row("about", "version_label", "QLabel", any, any, any, true);
    row("about", "textBrowser_2", "QTextBrowser", any, any, any, true);
    row("about", "textBrowser", "QTextBrowser", any, any, any, true);
    row("about", "buttonBox", "QDialogButtonBox", any, any, any, true);
}

void DialogContractTest::namedWidgets()
{
    QFETCH(QString, dialog);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, placeholder);
    QFETCH(QString, toolTip);
    QFETCH(bool, enabled);

    const std::unique_ptr<QDialog> window(makeDialog(dialog));
    const QList<QWidget *> found = window->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QWidget *widget = found.first();
    QVERIFY2(widget->inherits(qPrintable(kind)), widget->metaObject()->className());
    QVERIFY(widget->isVisibleTo(window.get()));
    QCOMPARE(widget->isEnabled(), enabled);
    if (!text.isNull())
        QCOMPARE(shownText(widget), text);
    if (!placeholder.isNull())
        QCOMPARE(widget->property("placeholderText").toString(), placeholder);
    if (!toolTip.isNull())
        QCOMPARE(widget->toolTip(), toolTip);
}

void DialogContractTest::captions_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("valueLabels"); // labels that show a value, not a caption
    QTest::addColumn<QStringList>("captions"); // in any order

    QTest::newRow("progress") << "progress" << QStringList{"text1", "text2"} << QStringList{"Progress"};
    // "Title *", "First Scene *" and the note on what the stars mean.
    QTest::newRow("tour properties") << "tour properties" << QStringList{}
                                     << QStringList{"Title:",
                                                    "*",
                                                    "Author:",
                                                    "First Scene:",
                                                    "*",
                                                    "Lat",
                                                    "Lon",
                                                    "Auto Rotate:",
                                                    "Rotate at",
                                                    "°/s after",
                                                    "ms idle      Scene Fade:",
                                                    "ms",
                                                    "Logo:",
                                                    "Size:",
                                                    "*",
                                                    " - Required Fields"};
    QTest::newRow("web server") << "web server" << QStringList{"webserverFolder_label"}
                                << QStringList{"Command:", "Folder:"};
    QTest::newRow("about") << "about" << QStringList{"version_label"} << QStringList{};
}

// The captions a user reads beside the fields, wherever the dialog puts them.
void DialogContractTest::captions()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, valueLabels);
    QFETCH(QStringList, captions);

    const std::unique_ptr<QDialog> window(makeDialog(dialog));
    QStringList shown;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // Labels inside other widgets (a browser's, a button row's) are theirs.
        if (!valueLabels.contains(label->objectName()) && !label->objectName().startsWith(QLatin1String("qt_"))
            && label->isVisibleTo(window.get()))
            shown << label->text();
    }
    shown.sort();
    captions.sort();
    QCOMPARE(shown, captions);
}

void DialogContractTest::buttonRows_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("buttons"); // texts of the button row, left to right

    QTest::newRow("progress") << "progress" << QStringList{"Cancel"};
    QTest::newRow("tour properties") << "tour properties" << QStringList{"OK"};
    QTest::newRow("about") << "about" << QStringList{"OK"};
}

void DialogContractTest::buttonRows()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, buttons);

    const std::unique_ptr<QDialog> window(makeDialog(dialog));
    auto *row = window->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(row);
    QStringList shown;
    for (QAbstractButton *button : row->buttons()) {
        QVERIFY(button->isEnabled());
        shown << plain(button->text());
    }
    QCOMPARE(shown, buttons);
}

void DialogContractTest::tabOrder_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("progress") << "progress" << QStringList{"[Cancel]"};
    QTest::newRow("tour properties") << "tour properties"
                                     << QStringList{"title_LineEdit",
                                                    "author_lineEdit",
                                                    "firstScene_comboBox",
                                                    "firstSceneLat_lineEdit",
                                                    "firstSceneLon_lineEdit",
                                                    "useCurrentView_pushButton",
                                                    "autoRotateSpeed_lineEdit",
                                                    "autoRotate_lineEdit",
                                                    "sceneFade_lineEdit",
                                                    "logo_lineEdit",
                                                    "logoChoose_pushButton",
                                                    "logoClear_pushButton",
                                                    "logoSize_spinBox",
                                                    "overwriteLibrary_checkBox",
                                                    "compass_checkBox",
                                                    "autoLoad_checkBox",
                                                    "debug_checkBox",
                                                    "[OK]"};
    QTest::newRow("web server") << "web server"
                                << QStringList{"webserverCommand_lineEdit",
                                               "setFolder_pushButton",
                                               "webserverOutput_plainTextEdit",
                                               "start_pushButton",
                                               "stop_pushButton",
                                               "close_pushButton"};
    QTest::newRow("about") << "about" << QStringList{"textBrowser_2", "textBrowser", "[OK]"};
}

void DialogContractTest::tabOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, order);
    const std::unique_ptr<QDialog> window(makeDialog(dialog));
    QCOMPARE(focusChain(window.get()), order);
}

void DialogContractTest::tabWalksTheDialog_data()
{
    tabOrder_data();
}

// Tab, pressed as a user does, visits every field that takes input, in that order, and
// comes round to the first again; no field keeps Tab as a character. A page with links
// takes Tab to go from link to link first, and lets go after the last.
void DialogContractTest::tabWalksTheDialog()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, order);

    const std::unique_ptr<QDialog> window(makeDialog(dialog));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QStringList expected;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->isEnabled() && order.contains(stopName(widget)))
            expected << stopName(widget);
    }
    std::sort(expected.begin(), expected.end(),
              [&](const QString &a, const QString &b) { return order.indexOf(a) < order.indexOf(b); });
    QVERIFY(!expected.isEmpty());

    QWidget *first = nullptr;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (stopName(widget) == expected.first())
            first = widget;
    }
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    QStringList walked{stopName(QApplication::focusWidget())};
    for (int step = 0; step < expected.size(); ++step) {
        QWidget *at = QApplication::focusWidget();
        for (int press = 0; press < 30 && QApplication::focusWidget() == at; ++press)
            QTest::keyClick(at, Qt::Key_Tab);
        walked << stopName(QApplication::focusWidget());
    }
    QCOMPARE(walked, expected + QStringList{expected.first()});
}

void DialogContractTest::runnerAltKeys_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Alt+R runs") << "start_pushButton" << int(Qt::Key_R);
    QTest::newRow("Alt+S stops") << "stop_pushButton" << int(Qt::Key_S);
    QTest::newRow("Alt+C closes") << "close_pushButton" << int(Qt::Key_C);
}

// The underlined letters of the runner's buttons press them.
void DialogContractTest::runnerAltKeys()
{
    QFETCH(QString, button);
    QFETCH(int, key);

    WebServer runner;
    runner.show();
    runner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&runner));
    // No folder: Run says so and starts nothing.
    auto *pressed = runner.findChild<QPushButton *>(button);
    QSignalSpy clicked(pressed, &QAbstractButton::clicked);
    QTest::keyClick(&runner, Qt::Key(key), Qt::AltModifier);
    // A mnemonic presses its button the way a click does, after a short flash.
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(!runner.isRunning());
    if (button == QLatin1String("start_pushButton"))
        QVERIFY(runner.findChild<QPlainTextEdit *>(QStringLiteral("webserverOutput_plainTextEdit"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("No folder to serve")));
    QCOMPARE(runner.isVisible(), button != QLatin1String("close_pushButton"));
}

QTEST_MAIN(DialogContractTest)
#include "tst_dialogcontract.moc"
