/*
 * Exercises a progress dialog on its own, without a main window, and reads the results back from
 * its child widgets, found by object name. The tests cover the initial look, the two text lines,
 * the sum of base and offset that drives the bar, and the ways a user can cancel. Each test builds
 * its own dialog on the stack, so no state passes from one to the next. A data-driven test takes
 * its rows from the slot of the same name ending in _data, which Qt Test runs before it.
 */
#include "ui/progressdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class ProgressDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void textLines();
    void markupInNamesIsShownAsTyped();
    void progressArithmetic_data();
    void progressArithmetic();
    void busyIndicatorForZeroMaximum();
    void cancelHidesThenReportsAbort();
    void escapeAndCloseActLikeCancel();
    void cancelIsRememberedUntilShownAgain_data();
    void cancelIsRememberedUntilShownAgain();

private:
    // Both helpers look children up by object name, so a renamed widget shows up only at run time.
    // text() dereferences the lookup at once, so the named label must exist.
    static QProgressBar *bar(ProgressDialog &d) { return d.findChild<QProgressBar *>("progressBar"); }
    static QString text(ProgressDialog &d, const char *name) { return d.findChild<QLabel *>(name)->text(); }
};

void ProgressDialogTest::form()
{
    ProgressDialog d;
    QCOMPARE(d.objectName(), QString("ProgressDialog"));
    QCOMPARE(d.windowModality(), Qt::ApplicationModal);
    QCOMPARE(d.windowTitle(), QString("Processing ..."));
    QCOMPARE(d.size(), QSize(420, 134));
    QCOMPARE(d.minimumWidth(), 400);
    QCOMPARE(text(d, "label"), QString("Progress"));
    QCOMPARE(text(d, "text1"), QString("text1"));
    QCOMPARE(text(d, "text2"), QString("text2"));
    QCOMPARE(bar(d)->value(), 24);
    auto *box = d.findChild<QDialogButtonBox *>("buttonBox");
    QVERIFY(box);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Cancel));
}

void ProgressDialogTest::textLines()
{
    ProgressDialog d;
    d.setTitle("Changing Scene");
    QCOMPARE(d.windowTitle(), QString("Changing Scene"));
    // Setting a title also clears both lines, including the texts a new dialog starts with.
    QCOMPARE(text(d, "text1"), QString());
    QCOMPARE(text(d, "text2"), QString());

    d.setText1("Loading Scene: beach");
    d.setText2("Building Face: 3");
    QCOMPARE(text(d, "text1"), QString("Loading Scene: beach"));
    QCOMPARE(text(d, "text2"), QString("Building Face: 3"));

    // The order of calls matters to users of the dialog: setText2() leaves the first line alone,
    // but setText1() empties the second, so the detail has to be set after the heading.
    d.setText2("Saving Face: 3");
    QCOMPARE(text(d, "text1"), QString("Loading Scene: beach"));
    d.setText1("Loading Scene: hall");
    QCOMPARE(text(d, "text2"), QString());
}

void ProgressDialogTest::markupInNamesIsShownAsTyped()
{
    ProgressDialog d;
    const QString first = "Loading Scene: <b>x</b>";
    const QString second = "Saving <i>Face</i> &amp; 3";
    d.setText1(first);
    d.setText2(second);
    for (const auto &line : {qMakePair(QString("text1"), first), qMakePair(QString("text2"), second)}) {
        auto *label = d.findChild<QLabel *>(line.first);
        // text() returns the raw string whether or not the label interprets markup, so comparing
        // the text alone would prove nothing; the format and the width are checked too.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), line.second);
        // Laid out as text, the tags take their room on screen.
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(line.second));
    }
}

void ProgressDialogTest::progressArithmetic_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("base");

    // m=setMaximum, b=setProgressBase, p=setProgress, a=advanceProgressBase
    QTest::newRow("base then progress") << "m300 b150 p20" << 170 << 150;
    // Advancing moves the bar as well as the base: 0 + 100 + 100 = 200 without any setProgress().
    QTest::newRow("advance twice") << "m300 a100 a100" << 200 << 200;
    // The second m300 puts the base back to 0, so p20 gives 20 and not 170.
    QTest::newRow("maximum resets the base") << "m300 b150 m300 p20" << 20 << 0;
    // A new progress replaces the previous offset: 100 + 60 = 160, not 100 + 50 + 60.
    QTest::newRow("progress is relative to base") << "m300 a100 p50 p60" << 160 << 100;
    // The base takes 150 although the maximum is 100, while the bar stays at the 40 set before.
    QTest::newRow("out of range keeps the bar") << "m100 p40 b150" << 40 << 150;
}

void ProgressDialogTest::progressArithmetic()
{
    QFETCH(QString, steps);
    QFETCH(int, value);
    QFETCH(int, base);

    ProgressDialog d;
    for (const QString &step : steps.split(' ')) {
        // A step such as "b150" is the letter b followed by the number 150.
        const int n = step.mid(1).toInt();
        switch (step.at(0).toLatin1()) {
        case 'm':
            d.setMaximum(n);
            break;
        case 'b':
            d.setProgressBase(n);
            break;
        case 'p':
            d.setProgress(n);
            break;
        case 'a':
            d.advanceProgressBase(n);
            break;
        }
    }
    QCOMPARE(bar(d)->value(), value);
    QCOMPARE(d.progressBase(), base);
}

void ProgressDialogTest::busyIndicatorForZeroMaximum()
{
    ProgressDialog d;
    d.setMaximum(0);
    // QProgressBar shows its busy indicator when minimum and maximum are both 0.
    QCOMPARE(bar(d)->minimum(), 0);
    QCOMPARE(bar(d)->maximum(), 0);
}

void ProgressDialogTest::cancelHidesThenReportsAbort()
{
    ProgressDialog d;
    d.showDialog();
    QVERIFY(d.isVisible());
    // Starts as true, so the last check also fails if the signal never reaches the lambda. The
    // lambda samples the visibility during the emission, which proves that hiding comes first.
    bool visibleWhenReported = true;
    connect(&d, &ProgressDialog::abortPressed, [&] { visibleWhenReported = d.isVisible(); });
    QSignalSpy spy(&d, &ProgressDialog::abortPressed);
    d.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(spy.count(), 1);
    QVERIFY(!d.isVisible());
    QVERIFY(!visibleWhenReported);
}

void ProgressDialogTest::escapeAndCloseActLikeCancel()
{
    ProgressDialog d;
    QSignalSpy spy(&d, &ProgressDialog::abortPressed);

    d.showDialog();
    QTest::keyClick(&d, Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!d.isVisible());

    d.showDialog();
    d.close();
    // The spy counts across both showings, so 2 means that close() added exactly one report.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!d.isVisible());

    // A hidden dialog has no work to stop.
    d.close();
    QCOMPARE(spy.count(), 2);
}

void ProgressDialogTest::cancelIsRememberedUntilShownAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close button") << "close";
}

void ProgressDialogTest::cancelIsRememberedUntilShownAgain()
{
    QFETCH(QString, how);
    ProgressDialog d;
    QVERIFY(!d.cancelRequested());
    d.showDialog();
    QVERIFY(!d.cancelRequested());
    // Nothing listens to abortPressed(): the press must not be lost all the same.
    if (how == "button")
        d.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    else if (how == "escape")
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        d.close();
    QVERIFY(d.cancelRequested());
    // Reports made afterwards keep it; the next piece of work starts afresh.
    d.setText1("next step");
    d.setProgressBase(50);
    d.setMaximum(10);
    QVERIFY(d.cancelRequested());
    d.showDialog();
    QVERIFY(!d.cancelRequested());
}

QTEST_MAIN(ProgressDialogTest)
#include "tst_progressdialog.moc"
