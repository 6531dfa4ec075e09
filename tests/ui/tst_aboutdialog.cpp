// The About dialog: its version line, its two pages and where their links lead.

#include "app/version.h"
#include "modalwatcher.h"
#include "shownwindow.h"
#include "ui/aboutdialog.h"
#include "ui/aboutpages.h"
#include "ui/documentationfile.h"

#include <QAction>
#include <QDate>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// Every link target of a document, in order.
QStringList links(const QTextDocument *document)
{
    QStringList found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // A target is listed once, at its first place, even when a change of formatting splits
            // one link into several fragments. The link counts in the tests below are therefore
            // counts of different targets.
            if (fragment.charFormat().isAnchor() && !found.contains(fragment.charFormat().anchorHref()))
                found << fragment.charFormat().anchorHref();
        }
    }
    return found;
}

QStringList links(const QTextBrowser *page)
{
    return links(page->document());
}

// The first paragraph of a document that starts with `start`, with the link targets
// it holds.
QPair<QString, QStringList> paragraph(const QTextDocument *document, const QString &start)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith(start))
            continue;
        QStringList targets;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Unlike links(), this keeps repeats, so a line that linked to the same address twice
            // would not match a list of one.
            if (it.fragment().charFormat().isAnchor())
                targets << it.fragment().charFormat().anchorHref();
        }
        return {block.text(), targets};
    }
    // No match gives an empty text, which no expected line equals, so a missing paragraph fails
    // the comparison.
    return {};
}

// Where on screen the middle of the first link to `href` lies.
QPoint linkPoint(QTextBrowser *page, const QString &href)
{
    for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(page->document());
            // The middle of the link's text: a fragment at position 40 with 10 characters gives
            // 45. The edges are avoided, where a click could land beside the link.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            // ensureCursorVisible() works on the browser's own cursor, so that has to be moved
            // first. The rectangle is read after scrolling, because cursorRect() counts from the
            // viewport's corner.
            page->setTextCursor(cursor);
            page->ensureCursorVisible();
            return page->cursorRect(cursor).center();
        }
    }
    // A point outside the viewport, so the click opens nothing and the test fails. A default
    // QPoint() would not do: mouseClick takes it to mean the middle of the widget.
    return QPoint(-1, -1);
}

} // namespace

// Stands in for the system's browser and file viewer.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, given as the string "open", so it has to stay a
    // slot with this name and a single QUrl parameter.
    void open(const QUrl &url) { opened << url; }
};

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// ending in _data is no test itself: it fills the table of rows for the test of the same name.
class AboutDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void form();
    void setVersion();
    void licencePage();
    void sourceCodeLine_data();
    void sourceCodeLine();
    void sourceCodeLineOfThisBuild();
    void documentationBesideTheProgram();
    void thankYouPage();
    void linksOpenOutsideTheDialog_data();
    void linksOpenOutsideTheDialog();
    void helpAbout();
};

void AboutDialogTest::initTestCase()
{
    // Has to happen before a window exists: from here on QStandardPaths hands out test folders for
    // settings and data in place of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void AboutDialogTest::form()
{
    AboutDialog dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Vantora"));
    QCOMPARE(dialog.maximumWidth(), 550);
    QVERIFY(!dialog.windowIcon().isNull());
    // The pages are told apart by object name alone: textBrowser_2 is the thank-you page and
    // textBrowser the licences. The tests further down look them up the same way.
    auto *thanks = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser_2"));
    auto *licences = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    QCOMPARE(thanks->accessibleName(), QStringLiteral("Thankyou"));
    QCOMPARE(licences->accessibleName(), QStringLiteral("Licenses"));
    QVERIFY(thanks->openExternalLinks());
    QVERIFY(licences->tabChangesFocus());
    QCOMPARE(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->standardButtons(),
             QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
}

void AboutDialogTest::setVersion()
{
    AboutDialog dialog;
    // Both arguments appear in the label as they are given; the date is plain text and is not
    // reformatted.
    dialog.setVersion(QStringLiteral("v1.0.1"), QStringLiteral("02/05/2019"));
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("version_label"))->text(),
             QStringLiteral("Vantora v1.0.1 02/05/2019"));
}

void AboutDialogTest::licencePage()
{
    AboutDialog dialog;
    auto *page = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    const QString text = page->toPlainText();
    // Each search starts where the previous heading was found, so the headings must come in this
    // order and not merely be somewhere on the page.
    int at = 0;
    for (const char *heading :
         {"User Manual", "Licenses", "Vantora", "Qt", "Marzipano", "Pannellum", "Deja Vu Fonts"}) {
        const int found = text.indexOf(QLatin1String(heading), at);
        QVERIFY2(found >= 0, heading);
        at = found;
    }
    QVERIFY(text.contains(QStringLiteral("WITHOUT ANY WARRANTY")));
    QVERIFY(text.contains(QStringLiteral("DejaVu Fonts can be found here: ")));

    // The manual travels with the program; everything else is on the web.
    const QStringList targets = links(page);
    const QString manual = QUrl::fromLocalFile(documentationFile(QStringLiteral("docs/manual.md"))).toString();
    // value(0) gives an empty string when the page has no links, so the comparison fails where
    // first() would be out of range.
    QCOMPARE(targets.value(0), manual);
    QVERIFY2(QFileInfo(QUrl(manual).toLocalFile()).isFile(), qPrintable(manual));
    const SourceOrigin origin = builtSourceOrigin();
    for (const QString &target : targets.mid(1)) {
        // The address given to the build can use another scheme, so it is exempt from the https
        // rule.
        if (target != origin.address)
            QVERIFY2(target.startsWith(QLatin1String("https://")), qPrintable(target));
    }
    // The read-me is no source code: nothing links to it.
    QVERIFY(!targets.contains(QUrl::fromLocalFile(documentationFile(QStringLiteral("README.md"))).toString()));
    // Nine different targets are fixed, the manual among them; a build that was given a source
    // address adds one more.
    QCOMPARE(targets.size(), origin.address.isEmpty() ? 9 : 10);
    QVERIFY(targets.contains(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html")));
    QVERIFY(targets.contains(QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0")));
}

void AboutDialogTest::sourceCodeLine_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("shown");
    // A list, so that a row can expect no link at all by giving an empty one.
    QTest::addColumn<QStringList>("target");

    // With an address the commit is left out of the line, although the row supplies one.
    QTest::newRow("address given") << "https://example.org/vantora.git"
                                   << "14e7369" << "Source code: https://example.org/vantora.git"
                                   << QStringList{"https://example.org/vantora.git"};
    QTest::newRow("checkout, no address") << ""
                                          << "14e7369-dirty" << "Source code: Vantora 1.0.1, built from commit 14e7369-dirty"
                                          << QStringList{};
    // The form `git describe` writes: three commits after the tag v1.0.1, at commit 14e7369. It is
    // shown whole and not taken apart.
    QTest::newRow("tagged checkout") << ""
                                     << "v1.0.1-3-g14e7369" << "Source code: Vantora 1.0.1, built from commit v1.0.1-3-g14e7369"
                                     << QStringList{};
    QTest::newRow("no checkout, no address") << ""
                                             << "" << "Source code: Vantora 1.0.1" << QStringList{};
    // Whatever the build was given shows as typed, never as markup.
    QTest::newRow("markup in the address") << "https://example.org/?a=1&b=<i>x</i>&c=\"q\""
                                           << "" << "Source code: https://example.org/?a=1&b=<i>x</i>&c=\"q\""
                                           << QStringList{"https://example.org/?a=1&b=<i>x</i>&c=\"q\""};
    // If the commit went into the HTML unescaped, "<b>x</b>" would come back from the page as a
    // bold "x" without its tags.
    QTest::newRow("markup in the commit") << ""
                                          << "<b>x</b>" << "Source code: Vantora 1.0.1, built from commit <b>x</b>"
                                          << QStringList{};
}

// The line says where Vantora's sources are: the address the build was given, or else
// the version and the commit it was built from, as text that links nowhere.
void AboutDialogTest::sourceCodeLine()
{
    QFETCH(QString, address);
    QFETCH(QString, commit);
    QFETCH(QString, shown);
    QFETCH(QStringList, target);

    QTextDocument page;
    // Going through a QTextDocument checks what a reader sees once the HTML is parsed. It also
    // lets the test supply any origin, which the dialog does not.
    page.setHtml(aboutLicencePage(SourceOrigin{address, QStringLiteral("1.0.1"), commit}));
    const QString text = page.toPlainText();
    // Vantora's own line, under its heading and before Qt's.
    const int vantora = text.indexOf(QStringLiteral("\nVantora\n"));
    // The line breaks in the search texts tie them to paragraph starts, and for the headings to
    // whole paragraphs, so "Vantora" or "Qt" inside a sentence does not count.
    const int line = text.indexOf(QStringLiteral("\nSource code: "), vantora);
    QVERIFY(vantora >= 0);
    QVERIFY(line > vantora);
    // This also fails when Qt's heading is missing, since indexOf() then gives -1.
    QVERIFY(line < text.indexOf(QStringLiteral("\nQt\n")));
    const QPair<QString, QStringList> found = paragraph(&page, QStringLiteral("Source code: "));
    QCOMPARE(found.first, shown);
    QCOMPARE(found.second, target);
    // The rest of the page is as ever.
    QCOMPARE(links(&page).size(), 9 + target.size());
    QVERIFY(text.contains(QStringLiteral("GPL License: https://www.gnu.org/licenses/gpl-3.0.html")));
}

// The dialog shows the origin this program was built with.
void AboutDialogTest::sourceCodeLineOfThisBuild()
{
    const SourceOrigin origin = builtSourceOrigin();
    QCOMPARE(origin.version, QStringLiteral(VANTORA_VERSION));
    QTextDocument expected;
    // Made by the same function from the same origin, so the comparison shows that the dialog uses
    // this build's origin. The wording itself is checked in sourceCodeLine().
    expected.setHtml(aboutLicencePage(origin));

    AboutDialog dialog;
    auto *page = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"));
    const QPair<QString, QStringList> shown = paragraph(page->document(), QStringLiteral("Source code: "));
    QCOMPARE(shown.first, paragraph(&expected, QStringLiteral("Source code: ")).first);
    QCOMPARE(shown.second, paragraph(&expected, QStringLiteral("Source code: ")).second);
    // Which branch runs depends on how the program under test was built: without an address the
    // line must link nowhere, with one it must link to exactly that.
    if (origin.address.isEmpty()) {
        QVERIFY(shown.second.isEmpty());
        QVERIFY2(shown.first.startsWith(QStringLiteral("Source code: Vantora " VANTORA_VERSION)), qPrintable(shown.first));
    } else {
        QCOMPARE(shown.second, QStringList{origin.address});
    }
    // Built from a git checkout, the commit is named.
    if (QFileInfo::exists(QStringLiteral(VANTORA_TEST_SOURCE_DIR "/.git"))
        && !QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty()) {
        QVERIFY(!origin.commit.isEmpty());
        // These characters cover forms such as "14e7369-dirty" and "v1.0.1-3-g14e7369"; a message
        // with blanks in it, put there instead of a commit, would not pass.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9A-Za-z._/-]+$")).match(origin.commit).hasMatch(),
                 qPrintable(origin.commit));
        // With an address the line does not name the commit, so its ending can be checked only
        // without one.
        if (origin.address.isEmpty())
            QVERIFY(shown.first.endsWith(QStringLiteral(", built from commit ") + origin.commit));
    }
}

// An installed program reads its own copy; one in a build tree reads its sources.
void AboutDialogTest::documentationBesideTheProgram()
{
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    // The second argument is the folder the program lies in, here the bin folder of a made-up
    // installation.
    const QString program = prefix.filePath(QStringLiteral("bin"));
    // Has to be asked before the share folder is made below. While that is missing, the answer is
    // the same file as for the running test program.
    const QString fromSources = documentationFile(QStringLiteral("docs/manual.md"), program);
    QCOMPARE(fromSources, documentationFile(QStringLiteral("docs/manual.md")));
    QVERIFY(QFileInfo(fromSources).isFile());

    // The folder alone decides: no manual is put into it, yet the path returned points there. The
    // function thus gives a path in the installed folder without checking for the file.
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/doc/vantora")));
    QCOMPARE(documentationFile(QStringLiteral("docs/manual.md"), program),
             prefix.filePath(QStringLiteral("share/doc/vantora/docs/manual.md")));
}

void AboutDialogTest::thankYouPage()
{
    AboutDialog dialog;
    auto *page = dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser_2"));
    QVERIFY(page->toPlainText().startsWith(QStringLiteral("Thank You")));
    const QStringList targets = links(page);
    QCOMPARE(targets.size(), 1);
    QVERIFY(targets.first().startsWith(QLatin1String("https://")));

    // The page cannot scroll, so all of it, the link included, has to fit.
    dialog.show();
    // The viewport has its real size only after the dialog has been laid out and shown, so
    // measuring earlier would compare against a meaningless height.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY2(
        page->document()->size().height() <= page->viewport()->height(),
        qPrintable(QStringLiteral("%1 > %2").arg(page->document()->size().height()).arg(page->viewport()->height())));
}

void AboutDialogTest::linksOpenOutsideTheDialog_data()
{
    QTest::addColumn<QString>("page");
    // An index into what links() returns for the page. On the licence page 0 is the manual, a file
    // URL, and 1 is the next target after it.
    QTest::addColumn<int>("link");
    QTest::addColumn<bool>("keyboard"); // reached with Tab and opened with Enter
    QTest::newRow("donation") << "textBrowser_2" << 0 << false;
    QTest::newRow("user manual, a local file") << "textBrowser" << 0 << false;
    QTest::newRow("on the web") << "textBrowser" << 1 << false;
    QTest::newRow("donation, from the keyboard") << "textBrowser_2" << 0 << true;
    QTest::newRow("on the web, from the keyboard") << "textBrowser" << 1 << true;
}

void AboutDialogTest::linksOpenOutsideTheDialog()
{
    QFETCH(QString, page);
    QFETCH(int, link);
    QFETCH(bool, keyboard);

    UrlCatcher catcher;
    // Both schemes are caught, because the manual opens as a file and the other links on the web.
    // Without the handlers the test would start real programs on the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    AboutDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *browser = dialog.findChild<QTextBrowser *>(page);
    // Kept to show later that the browser did not follow the link itself and load the target in
    // place of the page.
    const QString before = browser->toHtml();
    const QString target = links(browser).value(link);
    if (keyboard) {
        // A widget has keyboard focus only in the active window, so activation has to come before
        // setFocus().
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        browser->setFocus();
        QTRY_VERIFY(browser->hasFocus());
        // Tab moves from link to link, and the text cursor follows. Twenty presses are the limit,
        // so a link that cannot be reached fails the comparison below and does not loop forever.
        for (int press = 0; press < 20 && browser->textCursor().charFormat().anchorHref() != target; ++press)
            QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(browser->textCursor().charFormat().anchorHref(), target);
        QTest::keyClick(browser, Qt::Key_Return);
    } else {
        // linkPoint() counts from the viewport's corner, so the click has to go to the viewport
        // and not to the browser around it.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, linkPoint(browser, target));
    }
    // A failing check leaves the function at once, so the handlers are removed before the last
    // checks.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // A list of exactly one: a link that opened twice fails as well as one that did not open.
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(target)});
    QVERIFY(dialog.isVisible());
    QCOMPARE(browser->toHtml(), before);
}

void AboutDialogTest::helpAbout()
{
    const std::unique_ptr<MainWindow> window(showMainWindow());
    // Its timer keeps firing while the dialog runs its own event loop. The watcher answers only
    // message and file boxes by itself, so the About dialog is left to onTick.
    ModalWatcher watcher;
    QString version;
    watcher.onTick = [&] {
        auto *dialog = qobject_cast<AboutDialog *>(QApplication::activeModalWidget());
        // Ticks also come before the dialog is up and after it has closed; they must leave
        // `version` as it is.
        if (!dialog || !dialog->isVisible())
            return;
        // The text is read before OK is clicked, since the click closes the dialog.
        version = dialog->findChild<QLabel *>(QStringLiteral("version_label"))->text();
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    };
    // The checks that follow rely on trigger() returning only after a tick has closed the dialog.
    // If none had, `version` would still be empty.
    window->findChild<QAction *>(QStringLiteral("action_About"))->trigger();
    QVERIFY2(version.startsWith(QStringLiteral("Vantora v1.0.1 ")), qPrintable(version));
    // Not the date of a release years before this one.
    QVERIFY2(!version.endsWith(QStringLiteral("/2019")), qPrintable(version));
    // The same version and date as every program's -h and the metainfo: the project's.
    const QDate released = QDate::fromString(QStringLiteral(VANTORA_RELEASE_DATE), Qt::ISODate);
    // The build gives the date as year-month-day, and the label shows it as day/month/year, so it
    // is converted before comparing.
    QCOMPARE(version,
             QStringLiteral("Vantora v" VANTORA_VERSION " ") + released.toString(QStringLiteral("dd/MM/yyyy")));
    QVERIFY(!QApplication::activeModalWidget());
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(AboutDialogTest)
#include "tst_aboutdialog.moc"
