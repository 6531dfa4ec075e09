// Copying a viewer's files listed in files.lst into an export.

#include "exportfixture.h"
#include "export/libraryfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ExportFixture::readFile;
using ExportFixture::writeFile;

class TestLibraryFiles : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void copiesEveryEntryIntoSubfolders();
    void existingFileKeptOrReplaced_data();
    void existingFileKeptOrReplaced();
    void missingEntryFailsButOthersAreCopied();
    void missingListCopiesNothing();
    void folderNextToProgram();
};

void TestLibraryFiles::entries_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("LF") << QByteArray("a.js\nb.css\n") << QStringList{"a.js", "b.css"};
    QTest::newRow("CR LF, blank lines, no final end") << QByteArray("a.js\r\n\r\n\r\nimg/b.png")
                                                     << QStringList{"a.js", "img/b.png"};
    QTest::newRow("CR") << QByteArray("a.js\rb.js\r") << QStringList{"a.js", "b.js"};
    QTest::newRow("spaces are kept") << QByteArray(" a.js\n  \n") << QStringList{" a.js", "  "};
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9.js\n") << QStringList{QStringLiteral("café.js")};
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TestLibraryFiles::entries()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, entries);
    QCOMPARE(libraryFileEntries(list), entries);
}

void TestLibraryFiles::copiesEveryEntryIntoSubfolders()
{
    QTemporaryDir library, output;
    QVERIFY(writeFile(library.filePath("files.lst"), "viewer.js\r\n\r\nimg/deep/icon.png"));
    QVERIFY(writeFile(library.filePath("viewer.js"), "js"));
    QVERIFY(writeFile(library.filePath("img/deep/icon.png"), "png"));
    QVERIFY(writeFile(library.filePath("unlisted.txt"), "no"));

    QVERIFY(copyLibraryFiles(library.path(), output.path(), false));
    QCOMPARE(readFile(output.filePath("viewer.js")), QByteArray("js"));
    QCOMPARE(readFile(output.filePath("img/deep/icon.png")), QByteArray("png"));
    QVERIFY(!QFile::exists(output.filePath("unlisted.txt")));
    QVERIFY(!QFile::exists(output.filePath("files.lst")));
}

void TestLibraryFiles::existingFileKeptOrReplaced_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("kept") << false << QByteArray("old");
    QTest::newRow("replaced") << true << QByteArray("new");
}

void TestLibraryFiles::existingFileKeptOrReplaced()
{
    QFETCH(bool, overwrite);
    QFETCH(QByteArray, expected);
    QTemporaryDir library, output;
    QVERIFY(writeFile(library.filePath("files.lst"), "viewer.js\n"));
    QVERIFY(writeFile(library.filePath("viewer.js"), "new"));
    QVERIFY(writeFile(output.filePath("viewer.js"), "old"));
    QVERIFY(copyLibraryFiles(library.path(), output.path(), overwrite));
    QCOMPARE(readFile(output.filePath("viewer.js")), expected);
}

void TestLibraryFiles::missingEntryFailsButOthersAreCopied()
{
    QTemporaryDir library, output;
    QVERIFY(writeFile(library.filePath("files.lst"), "gone.js\n   \nthere.js\n"));
    QVERIFY(writeFile(library.filePath("there.js"), "here"));
    QVERIFY(!copyLibraryFiles(library.path(), output.path(), false));
    QCOMPARE(readFile(output.filePath("there.js")), QByteArray("here"));
    QVERIFY(!copyLibraryFile(library.filePath("gone.js"), output.filePath("gone.js"), true));
}

void TestLibraryFiles::missingListCopiesNothing()
{
    QTemporaryDir library, output;
    QVERIFY(copyLibraryFiles(library.path(), output.path(), true));
    QCOMPARE(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestLibraryFiles::folderNextToProgram()
{
    const QString folder = libraryFolder(marzipanoLibrarySuffix);
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/Vantora/marzipano"));
    QVERIFY(libraryFolder(pannellumLibrarySuffix).endsWith(QLatin1String("/../lib/Vantora/pannellum")));
}

QTEST_GUILESS_MAIN(TestLibraryFiles)
#include "tst_libraryfiles.moc"
