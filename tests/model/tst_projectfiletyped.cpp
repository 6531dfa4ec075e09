// Project files holding typed settings values: the settings store deserialises them
// while it reads, so a crafted value can exhaust memory, overflow the stack or decode
// an embedded picture. Such files are refused before the store sees them, in every
// spelling the store understands; plain values with "@" in them still load.

#include "model/initextcheck.h"
#include "model/tour.h"
#include "testfiles.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every byte as a \xHH escape, the way a crafted value spells binary data.
QByteArray escapedBytes(const QByteArray &bytes)
{
    QByteArray text;
    for (char c : bytes)
        text += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16);
    return text;
}

QByteArray variantLine(const QByteArray &serialised)
{
    return "x=@Variant(" + escapedBytes(serialised) + ")\n";
}

// A list holding a list holding ... depth levels down, as QDataStream writes it.
QByteArray nestedListVariant(int depth)
{
    const QByteArray listHeader("\0\0\0\x09\0\0\0\0\x01", 9); // type 9 (list), not null, 1 item
    QByteArray bytes = listHeader.repeated(depth);
    bytes += QByteArray("\0\0\0\x02\0\0\0\0\x07", 9); // innermost: the int 7
    return bytes;
}

QByteArray imageVariant()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QVariant(image);
    return bytes;
}

// True when the settings store turns any value of the file into something other
// than text: the proof that a refused spelling is a real typed value.
bool storeReadsTypedValue(const QString &fileName)
{
    const QSettings settings(fileName, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        // A key the store cannot look up again reads as invalid; it is no value.
        const QVariant value = settings.value(key);
        const int type = value.userType();
        if (value.isValid() && type != QMetaType::QString && type != QMetaType::QStringList)
            return true;
    }
    return false;
}

} // namespace

class TestProjectFileTyped : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void typedValuesAreRefused_data();
    void typedValuesAreRefused();
    void plainValuesWithAtLoad_data();
    void plainValuesWithAtLoad();
    void oversizedFileIsRefused();
    void everySavedTextLoadsBack();
    void checkerIsNoLaxerThanTheStore();

private:
    QScopedPointer<QTemporaryDir> dir;
    int fileNumber = 0;
    QString nextFileName() { return dir->filePath(QStringLiteral("case%1.vtp").arg(++fileNumber)); }
};

void TestProjectFileTyped::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestProjectFileTyped::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestProjectFileTyped::typedValuesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    // false for files that would harm the test itself if the store read them
    QTest::addColumn<bool>("harmlessToRead");

    // 31 bytes: a list claiming 268 million entries makes the store throw bad_alloc.
    const QByteArray hugeList("x=@Variant(\\0\\0\\0\\t\\x10\\0\\0\\0)\n");
    QCOMPARE(hugeList.size(), 31);
    QTest::newRow("list claiming 268 million entries") << hugeList << false;
    QTest::newRow("list nested 40000 deep") << variantLine(nestedListVariant(40000)) << false;
    QTest::newRow("serialised image") << variantLine(imageVariant()) << false;

    QTest::newRow("byte array") << QByteArray("title=@ByteArray(abc)\n") << true;
    QTest::newRow("size") << QByteArray("[General]\ntitle=@Size(1 2)\n") << true;
    QTest::newRow("rect after blanks") << QByteArray("title=   @Rect(1 2 3 4)\n") << true;
    QTest::newRow("quoted") << QByteArray("title=\"@Size(1 2)\"\n") << true;
    QTest::newRow("empty quotes first") << QByteArray("title=\"\" @Size(1 2)\n") << true;
    QTest::newRow("hexadecimal escape") << QByteArray("title=\\x40Size(1 2)\n") << true;
    QTest::newRow("hexadecimal escape past 16 bits") << QByteArray("title=\\x10040Size(1 2)\n") << true;
    QTest::newRow("octal escape") << QByteArray("title=\\100Size(1 2)\n") << true;
    QTest::newRow("unknown escape dropped") << QByteArray("title=\\q@Size(1 2)\n") << true;
    QTest::newRow("escaped line end first") << QByteArray("title=\\\r\n@Size(1 2)\n") << true;
    QTest::newRow("second list item") << QByteArray("title=a, @Size(1 2)\n") << true;
    QTest::newRow("quoted list item") << QByteArray("title=a,\"@Size(1 2)\"\n") << true;
    QTest::newRow("line after an escaped backslash") << QByteArray("title=x\\\\\nauthor=@Size(1 2)\n") << true;
    QTest::newRow("another section") << QByteArray("[General]\ntitle=x\n[other]\nb=@Size(1 2)\n") << true;
    QTest::newRow("key starting with #") << QByteArray("#b=@Size(1 2)\n") << true;
    QTest::newRow("escaped = in the key") << QByteArray("a\\=b=@Size(1 2)\n") << true;
    QTest::newRow("a lone @") << QByteArray("title=@\n") << false;
    QTest::newRow("text form misspelt") << QByteArray("title=@Strin(x)\n") << false;
    QTest::newRow("after a good project")
        << QByteArray("[General]\nnumScenes=1\ntitle=Villa\nscene_0_sceneName=@ByteArray(Hall)\n") << true;
}

void TestProjectFileTyped::typedValuesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, harmlessToRead);
    const QString fileName = nextFileName();
    QVERIFY(writeFile(fileName, content));
    if (harmlessToRead)
        QVERIFY2(storeReadsTypedValue(fileName), "the row is no typed value for the settings store");

    QVERIFY(!checkIniText(content));
    Tour tour;
    tour.setTitle(QStringLiteral("before"));
    QVERIFY(!tour.load(fileName));
    QCOMPARE(tour.sceneCount(), 0);
    QVERIFY(tour.title().isEmpty());
    QVERIFY(!tour.isModified());
    QCOMPARE(fileBytes(fileName), content);
}

void TestProjectFileTyped::plainValuesWithAtLoad_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");

    QTest::newRow("escaped leading @") << QByteArray("title=@@home\n") << "@home";
    QTest::newRow("escaped typed look") << QByteArray("title=@@Variant(x)\n") << "@Variant(x)";
    QTest::newRow("quoted escaped @") << QByteArray("title=\"@@a, b\"\n") << "@a, b";
    QTest::newRow("@ inside") << QByteArray("title=mail me@home.example\n") << "mail me@home.example";
    QTest::newRow("escaped quote before @") << QByteArray("title=\\\"@Size(1 2)\n") << "\"@Size(1 2)";
    QTest::newRow("@ after a comment") << QByteArray("title=x;@Size(1 2)\n") << "x";
    QTest::newRow("@ in a comment line") << QByteArray("; @Variant(x)\ntitle=t\n") << "t";
    QTest::newRow("text form with a NUL") << QByteArray("title=@String(a\\0b)\n") << QString("a") + QChar(0) + "b";
    QTest::newRow("@ in a section name") << QByteArray("[@Variant]\n[General]\ntitle=t\n") << "t";
}

void TestProjectFileTyped::plainValuesWithAtLoad()
{
    QFETCH(QByteArray, content);
    const QString fileName = nextFileName();
    QVERIFY(writeFile(fileName, content));
    QVERIFY(checkIniText(content));
    Tour tour;
    QVERIFY(tour.load(fileName));
    QTEST(tour.title(), "title");
}

void TestProjectFileTyped::oversizedFileIsRefused()
{
    const QByteArray head("[General]\ntitle=Big\n");
    QByteArray body;
    body.reserve(int(Tour::MaxFileSize));
    const QByteArray line("; padding padding padding padding padding padding padding\n");
    while (body.size() + head.size() + line.size() <= Tour::MaxFileSize)
        body += line;
    body += QByteArray(int(Tour::MaxFileSize - head.size() - body.size()), ' ');

    const QString atLimit = nextFileName();
    QVERIFY(writeFile(atLimit, head + body));
    QCOMPARE(QFileInfo(atLimit).size(), Tour::MaxFileSize);
    Tour tour;
    QVERIFY(tour.load(atLimit));
    QCOMPARE(tour.title(), QStringLiteral("Big"));

    const QString overLimit = nextFileName();
    QVERIFY(writeFile(overLimit, head + body + ' '));
    QVERIFY(!tour.load(overLimit));
    QVERIFY(tour.title().isEmpty());
}

// Whatever text a user types, the saver writes it in a form the loader accepts.
void TestProjectFileTyped::everySavedTextLoadsBack()
{
    const QString pieces[] = {"@",      "@@",     "@Variant(", "@ByteArray(x)",
                              ",",      "\"",     "\\",        ";",
                              "=",      " ",      "\n",        "\t",
                              "#",      "[",      "]",         "x",
                              "\u00e9", "\u4e2d", "\\x40",     QString(QChar(0)),
                              "\r\n"};
    QRandomGenerator random(8);
    const QString fileName = nextFileName();
    for (int round = 0; round < 150; ++round) {
        QString title;
        QString description;
        for (int k = random.bounded(1, 8); k > 0; --k)
            title += pieces[random.bounded(int(std::size(pieces)))];
        for (int k = random.bounded(1, 8); k > 0; --k)
            description += pieces[random.bounded(int(std::size(pieces)))];
        Tour tour;
        tour.setTitle(title);
        Scene scene;
        scene.setSceneName(description);
        Node node;
        node.setDescription(description + title);
        scene.nodes() << node;
        tour.scenes() << scene;
        QVERIFY2(tour.save(fileName),
                 qPrintable((title + QLatin1Char('|') + description).toUtf8().toPercentEncoding()));

        Tour loaded;
        QVERIFY2(loaded.load(fileName), qPrintable(QString::fromUtf8(fileBytes(fileName).toPercentEncoding())));
        QCOMPARE(loaded.title(), title);
        QCOMPARE(loaded.scene(0).sceneName(), description);
        QCOMPARE(loaded.scene(0).node(0).description(), description + title);
    }
}

// Random files built from the pieces that matter to the store's reader: whenever the
// checker lets one through, the store reads no typed value from it.
void TestProjectFileTyped::checkerIsNoLaxerThanTheStore()
{
    const char *const pieces[] = {"@",  "@@", "@Size(1 2)", "\"",    "\\",   ",", ";",   "=",  " ",   "\t", "\n",
                                  "\r", "x",  "\\x40",      "\\100", "\\\n", "#", "[s]", "k=", "\\q", "]",  "\\\""};
    QRandomGenerator random(3);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray content("k=");
        for (int k = random.bounded(1, 9); k > 0; --k)
            content += pieces[random.bounded(int(std::size(pieces)))];
        if (checkIniText(content)) {
            const QString fileName = nextFileName();
            QVERIFY(writeFile(fileName, content));
            QVERIFY2(!storeReadsTypedValue(fileName), content.toPercentEncoding().constData());
        } else {
            ++refused;
        }
    }
    // The pieces make both outcomes common, so both sides were tried.
    QVERIFY(refused > 100);
    QVERIFY(refused < 1400);
}

QTEST_GUILESS_MAIN(TestProjectFileTyped)
#include "tst_projectfiletyped.moc"
