/*
 * Checks the text that resultMessage() gives for the codes 0 to 12 and for three codes outside
 * that range. The rows of messages_data() feed messages() one at a time, and it compares whole
 * strings, so a reworded message or a new code has to be changed here too.
 */
#include "processing/resultcode.h"

#include <QtTest>

class ResultCodeTest : public QObject
{
    Q_OBJECT
private slots:
    void messages_data();
    void messages();
};

void ResultCodeTest::messages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("0") << 0 << "Success";
    QTest::newRow("1") << 1 << "Insufficient Memory";
    QTest::newRow("2") << 2 << "Invalid Map Translation.  Try manually clearing out ~/.cache/Vantora";
    QTest::newRow("3") << 3 << "Internal Error - Invalid Pointer";
    QTest::newRow("4") << 4 << "Internal Error - Input Not Defined";
    QTest::newRow("5") << 5 << "Internal Error - Output Not Defined";
    QTest::newRow("6") << 6 << "Internal Error - Invalid Target Image Size";
    QTest::newRow("7") << 7 << "Unable to Write to Output File";
    QTest::newRow("8") << 8 << "Unable to Read Equirectangular Image";
    QTest::newRow("9") << 9 << "Unable to load Full-Size Face";
    QTest::newRow("10") << 10 << "Unable to load Preview Face";
    QTest::newRow("11") << 11 << "Unable to transfer resource files.  Check they are available in the lib folder";
    QTest::newRow("12") << 12 << "Operation Cancelled";
    // Codes just past the last one, below zero and far above it give an empty text. A null QString
    // would pass as well, as it compares equal to an empty one.
    QTest::newRow("13") << 13 << "";
    QTest::newRow("-1") << -1 << "";
    QTest::newRow("huge") << 1000000 << "";
}

void ResultCodeTest::messages()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QCOMPARE(resultMessage(code), message);
}

QTEST_APPLESS_MAIN(ResultCodeTest)
#include "tst_resultcode.moc"
