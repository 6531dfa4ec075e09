// Copying a viewer's files listed in files.lst into an export.

#include "exportfixture.h"
#include "export/libraryfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using ExportFixture::readFile;
using ExportFixture::writeFile;

// Each copying test sets up a library folder with its files.lst and a separate output folder, both
// temporary, then checks the bytes that arrive and the result returned. The parsing of the list
// and the location of the library folder are tested on their own, without copying.
class TestLibraryFiles : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void copiesEveryEntryIntoSubfolders();
    void existingFileKeptOrReplaced_data();
    void existingFileKeptOrReplaced();
    void keptFilesAreCheckedAndLinksReplaced_data();
    void keptFilesAreCheckedAndLinksReplaced();
    void missingEntryFailsButOthersAreCopied();
    void missingListCopiesNothing();
    void folderNextToProgram();
};

void TestLibraryFiles::entries_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("LF") << QByteArray("a.js\nb.css\n") << QStringList{"a.js", "b.css"};
    // An entry ends at CR, LF or the end of the data, and the empty lines in between give no
    // entries.
    QTest::newRow("CR LF, blank lines, no final end")
        << QByteArray("a.js\r\n\r\n\r\nimg/b.png") << QStringList{"a.js", "img/b.png"};
    QTest::newRow("CR") << QByteArray("a.js\rb.js\r") << QStringList{"a.js", "b.js"};
    // Nothing is trimmed: a leading space belongs to the file name, and a line of two spaces is an
    // entry, unlike an empty line.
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

// The output folder starts out empty, so img/deep has to be created on the way. The list decides
// what is copied: neither an unlisted file nor files.lst itself may arrive.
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
    // Keeping the old file is a success too, so both rows expect true.
    QVERIFY(copyLibraryFiles(library.path(), output.path(), overwrite));
    QCOMPARE(readFile(output.filePath("viewer.js")), expected);
}

// The foreign column tells whether the file left in place must be reported as differing from the
// library's.
void TestLibraryFiles::keptFilesAreCheckedAndLinksReplaced_data()
{
    QTest::addColumn<QString>("standing"); // what stands at the destination
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("foreign");
    QTest::newRow("the same file") << "same" << QByteArray("new") << false;
    // "old" and "new" are both three bytes long, so the difference shows only when the contents
    // are read.
    QTest::newRow("same size, other bytes") << "other" << QByteArray("old") << true;
    QTest::newRow("other size") << "longer" << QByteArray("older") << true;
    QTest::newRow("link to a file") << "link" << QByteArray("new") << false;
    // Read through the link, the bytes equal the source, so comparing contents alone would leave
    // the link standing. Writing through it would overwrite the library's own file.
    QTest::newRow("link to the library's own file") << "link to source" << QByteArray("new") << false;
    // QFile::exists() is false for a link whose target is missing, so a plain test for existence
    // would overlook this one.
    QTest::newRow("dangling link") << "dangling" << QByteArray("new") << false;
}

void TestLibraryFiles::keptFilesAreCheckedAndLinksReplaced()
{
    QFETCH(QString, standing);
    QFETCH(QByteArray, expected);
    QFETCH(bool, foreign);
    QTemporaryDir library, output, elsewhere;
    QVERIFY(writeFile(library.filePath("files.lst"), "viewer.js\n"));
    QVERIFY(writeFile(library.filePath("viewer.js"), "new"));
    // Lies outside both folders, so a copy that wrote through the link would show up as changed
    // bytes here.
    QVERIFY(writeFile(elsewhere.filePath("target.js"), "precious"));
    const QString destination = output.filePath("viewer.js");
    if (standing == "same")
        QVERIFY(writeFile(destination, "new"));
    else if (standing == "other")
        QVERIFY(writeFile(destination, "old"));
    else if (standing == "longer")
        QVERIFY(writeFile(destination, "older"));
    else if (standing == "link")
        QVERIFY(QFile::link(elsewhere.filePath("target.js"), destination));
    else if (standing == "link to source")
        QVERIFY(QFile::link(library.filePath("viewer.js"), destination));
    else
        QVERIFY(QFile::link(elsewhere.filePath("gone.js"), destination));

    QStringList kept;
    // Overwriting is off in every row, yet links are to be replaced. A differing file that is kept
    // does not make the call fail; its full destination path is added to the list instead.
    QVERIFY(copyLibraryFiles(library.path(), output.path(), false, nullptr, &kept));
    QCOMPARE(readFile(destination), expected);
    // Reading follows links, so the right bytes alone would not prove that a real file now stands
    // here.
    QVERIFY(!QFileInfo(destination).isSymLink());
    QCOMPARE(kept, foreign ? QStringList{destination} : QStringList());
    QCOMPARE(readFile(elsewhere.filePath("target.js")), QByteArray("precious"));
    QCOMPARE(readFile(library.filePath("viewer.js")), QByteArray("new"));
    QVERIFY(foreignLibraryMessage(destination).contains("Overwrite Library Files"));
}

// The missing file is listed first, so there.js arrives only if copying goes on after a failure.
// The result must still be false.
void TestLibraryFiles::missingEntryFailsButOthersAreCopied()
{
    QTemporaryDir library, output;
    QVERIFY(writeFile(library.filePath("files.lst"), "gone.js\n   \nthere.js\n"));
    QVERIFY(writeFile(library.filePath("there.js"), "here"));
    QVERIFY(!copyLibraryFiles(library.path(), output.path(), false));
    QCOMPARE(readFile(output.filePath("there.js")), QByteArray("here"));
    QVERIFY(!copyLibraryFile(library.filePath("gone.js"), output.filePath("gone.js"), true));
}

// A library folder without files.lst counts as success, even with overwriting on.
void TestLibraryFiles::missingListCopiesNothing()
{
    QTemporaryDir library, output;
    QVERIFY(copyLibraryFiles(library.path(), output.path(), true));
    QCOMPARE(QDir(output.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestLibraryFiles::folderNextToProgram()
{
    const QString folder = libraryFolder(marzipanoLibrarySuffix);
    // The path is compared as text, with its ".." left unresolved, so the folder need not exist
    // for the test.
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/Vantora/marzipano"));
    QVERIFY(libraryFolder(pannellumLibrarySuffix).endsWith(QLatin1String("/../lib/Vantora/pannellum")));
}

// Creates a QCoreApplication without a GUI, which applicationDirPath() needs.
QTEST_GUILESS_MAIN(TestLibraryFiles)
#include "tst_libraryfiles.moc"
