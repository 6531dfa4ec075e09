#include "usagetext.h"

#include <QProcess>
#include <QtTest>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void printsAndStaysOpen_data();
    void printsAndStaysOpen();
};

void StartupTest::printsAndStaysOpen_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("no arguments") << QStringList() << QByteArray();
    QTest::newRow("-h") << QStringList{"-h"} << usageText;
    QTest::newRow("-x") << QStringList{"-x"} << QByteArray("illegal option -- x\n" + usageText);
    QTest::newRow("-nf") << QStringList{"-nf"} << QByteArray();
    QTest::newRow("file then -h") << QStringList{"tour.vtp", "-h"} << QByteArray();
}

void StartupTest::printsAndStaysOpen()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, output);

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(VANTORA_PROGRAM), args);
    QVERIFY(process.waitForStarted());
    // Usage text must not end the program: the window opens and stays.
    QVERIFY2(!process.waitForFinished(3000), process.readAllStandardError().constData());
    QCOMPARE(process.readAllStandardOutput(), output);
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
}

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
