/*
 * Checks the option scanner and the usage text by what they return and what they print. Each row
 * of the scanning table goes through scan(), which builds an argument vector, runs the scanner
 * until it reports the end and hands back characters, position and output for comparison. The
 * scanner keeps its position in Vantora::optind between calls, so each run here starts with
 * resetGetopt(). Printed text is collected by a StdoutCapture, whose text() puts standard output
 * back before returning.
 */
#include "app/getopt.h"
#include "app/usage.h"
#include "stdoutcapture.h"
#include "usagetext.h"

#include <QtTest>

#include <vector>

namespace {

struct Scan {
    QString results; // option characters returned, '?' included; -1 ends
    int optind = 0;
    QByteArray output;
};

// Runs the scanner over the arguments the way the program's start-up does.
Scan scan(const QStringList &args, const char *optstring = "hnNfF")
{
    // Owns the bytes argv points into, so it has to outlive the scanning loop.
    std::vector<QByteArray> storage;
    storage.push_back("vantora");
    for (const QString &a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    // Taken by reference, because a copy's data() would detach into a buffer freed at the end of
    // the iteration.
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    // Closes the list as in main's argv; the count passed on comes from storage and leaves it out.
    argv.push_back(nullptr);

    Vantora::resetGetopt();
    Scan result;
    StdoutCapture capture;
    int c;
    while ((c = Vantora::getopt(int(storage.size()), argv.data(), optstring)) != -1)
        result.results.append(QChar(c));
    result.optind = Vantora::optind;
    result.output = capture.text();
    return result;
}

} // namespace

class GetoptTest : public QObject
{
    Q_OBJECT
private slots:
    void scanning_data();
    void scanning();
    void optionWithArgument();
    void usageIsPrintedExactly();
};

void GetoptTest::scanning_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("results");
    QTest::addColumn<int>("optind");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("no arguments") << QStringList() << "" << 1 << QByteArray();
    QTest::newRow("single option") << QStringList{"-h"} << "h" << 2 << QByteArray();
    QTest::newRow("grouped options") << QStringList{"-nN"} << "nN" << 2 << QByteArray();
    QTest::newRow("separate options") << QStringList{"-f", "-F"} << "fF" << 3 << QByteArray();
    QTest::newRow("unknown option") << QStringList{"-x"} << "?" << 2 << QByteArray("illegal option -- x\n");
    // The bad letter does not end the group: n, ? and f all come from one argument, so the index
    // moves only from 1 to 2.
    QTest::newRow("unknown inside a group") << QStringList{"-nxf"} << "n?f" << 2 << QByteArray("illegal option -- x\n");
    QTest::newRow("colon is never an option") << QStringList{"-:"} << "?" << 2 << QByteArray("illegal option -- :\n");
    QTest::newRow("double dash ends options") << QStringList{"--", "-f"} << "" << 2 << QByteArray();
    QTest::newRow("long option ends options") << QStringList{"--help", "-f"} << "" << 2 << QByteArray();
    // Unlike a double dash, a lone dash is not consumed: the index stays at 1 and points to it.
    QTest::newRow("lone dash ends options") << QStringList{"-", "-f"} << "" << 1 << QByteArray();
    QTest::newRow("first non-option stops") << QStringList{"tour.vtp", "-f"} << "" << 1 << QByteArray();
    QTest::newRow("options then a file") << QStringList{"-N", "tour.vtp", "-f"} << "N" << 2 << QByteArray();
}

void GetoptTest::scanning()
{
    QFETCH(QStringList, args);
    QFETCH(QString, results);
    QFETCH(int, optind);
    QFETCH(QByteArray, output);

    const Scan s = scan(args);
    QCOMPARE(s.results, results);
    QCOMPARE(s.optind, optind);
    QCOMPARE(s.output, output);
}

void GetoptTest::optionWithArgument()
{
    // Not used by the program's own option string, but the scanner supports it.
    std::vector<QByteArray> storage{"vantora", "-ofile", "-o", "next", "-o"};
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    Vantora::resetGetopt();
    StdoutCapture capture;
    // The three calls take the argument from the rest of the same word, then from the next word,
    // then find none left.
    QCOMPARE(Vantora::getopt(5, argv.data(), "o:"), int('o'));
    QCOMPARE(QByteArray(Vantora::optarg), QByteArray("file"));
    QCOMPARE(Vantora::getopt(5, argv.data(), "o:"), int('o'));
    QCOMPARE(QByteArray(Vantora::optarg), QByteArray("next"));
    QCOMPARE(Vantora::getopt(5, argv.data(), "o:"), int('?'));
    QCOMPARE(capture.text(), QByteArray("option requires an argument -- o\n"));

    Vantora::resetGetopt();
    // Just the program name and a bare -o: with a leading colon in the option string, a missing
    // argument is returned as ':' instead of '?'.
    std::vector<char *> argv2{storage[0].data(), storage[4].data()};
    QCOMPARE(Vantora::getopt(2, argv2.data(), ":o:"), int(':'));
}

void GetoptTest::usageIsPrintedExactly()
{
    StdoutCapture capture;
    printUsage();
    QCOMPARE(capture.text(), usageText);
}

QTEST_APPLESS_MAIN(GetoptTest)
#include "tst_getopt.moc"
