// Each window's whole widget tree against the description recorded in formtree/: the
// object names, classes, texts, sizes, geometry, icons, palettes, layout items, menu
// entries and tab order that the windows' tests and users rely on. Any change to a
// form shows here line by line.
//
// After a deliberate change to a form, run the test once with
// VANTORA_RECORD_FORM_TREES=1 to write the new descriptions, and review their diff.

#include "formtree.h"
#include "shownwindow.h"
#include "ui/aboutdialog.h"
#include "ui/documentationfile.h"
#include "ui/progressdialog.h"
#include "ui/tourpropertiesdialog.h"
#include "ui/webserver.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

class FormTreeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formIsAsRecorded_data();
    void formIsAsRecorded();

private:
    QTemporaryDir home;
};

namespace {

using WindowMaker = std::function<QWidget *()>;

QString recordPath(const QString &form)
{
    return QStringLiteral(VANTORA_FORM_TREES) + QLatin1Char('/') + form + QStringLiteral(".txt");
}

QStringList recorded(const QString &form)
{
    QFile file(recordPath(form));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool record(const QString &form, const QStringList &lines)
{
    QSaveFile file(recordPath(form));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return file.write(bytes) == bytes.size() && file.commit();
}

QStringList without(const QStringList &lines, const QStringList &others)
{
    QStringList rest;
    for (const QString &line : lines) {
        if (!others.contains(line))
            rest << line;
    }
    return rest;
}

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

void FormTreeTest::initTestCase()
{
    // The main window reads its settings (recent projects, web server) at start-up:
    // start from none, so the description does not depend on earlier tests.
    QVERIFY(home.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
}

void FormTreeTest::formIsAsRecorded_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<WindowMaker>("make");
    QTest::newRow("main window") << "mainwindow" << WindowMaker([] { return showMainWindow(); });
    QTest::newRow("tour properties") << "tourproperties" << WindowMaker([] { return new TourPropertiesDialog; });
    QTest::newRow("web server") << "webserver" << WindowMaker([] { return new WebServer; });
    QTest::newRow("about") << "about" << WindowMaker([] { return new AboutDialog; });
    QTest::newRow("progress") << "progress" << WindowMaker([] { return new ProgressDialog; });
}

void FormTreeTest::formIsAsRecorded()
{
    QFETCH(QString, form);
    QFETCH(WindowMaker, make);

    std::unique_ptr<QWidget> window(make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    // The About page links to the documentation wherever the program was built.
    const QStringList lines = describeFormTree(window.get(), {documentationFile(QString())});
    window->hide();

    if (qEnvironmentVariableIsSet("VANTORA_RECORD_FORM_TREES")) {
        QVERIFY(record(form, lines));
        QSKIP("recorded");
    }
    const QStringList expected = recorded(form);
    QVERIFY2(!expected.isEmpty(), qPrintable("no description recorded at " + recordPath(form)));
    const QStringList missing = without(expected, lines);
    const QStringList added = without(lines, expected);
    QVERIFY2(missing.isEmpty() && added.isEmpty(),
             qPrintable(QStringLiteral("\nrecorded, now gone:\n  ") + missing.mid(0, 20).join("\n  ")
                        + QStringLiteral("\nnew:\n  ") + added.mid(0, 20).join("\n  ")));
    QCOMPARE(lines.size(), expected.size());
}

QTEST_MAIN(FormTreeTest)
#include "tst_formtree.moc"
