// Which files may be a scene's panorama, decided before decoding: regular files
// only, whole JPEGs and PNGs, at least 2 pixels a side, a header the file can hold;
// and which earn a warning for not being 2:1.

#include "imagefiles.h"
#include "processing/checks/panoramacheck.h"
#include "processing/faces/sceneimage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

class TestPanoramaCheck : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row, so each starts with an empty folder. That lets the rows reuse
    // fixed names such as pipe.jpg, where mkfifo() would fail if the file were still there.
    void init();
    void verdicts_data();
    void verdicts();
    void ratio_data();
    void ratio();
    void notRegularFiles_data();
    void notRegularFiles();
    void pipelineRefusesWithThePath_data();
    void pipelineRefusesWithThePath();
    void linkToImageIsRead();

private:
    QString makeFile(const QString &kind);
    // Held by pointer so that init() can replace it; the old folder and its files are deleted when
    // reset() drops it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPanoramaCheck::init()
{
    QStandardPaths::setTestModeEnabled(true);
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Writes the file a data row names by its kind and returns its path, or an empty string if writing
// fails. The kinds must match the row texts exactly: an unknown one ends up as an empty .png.
QString TestPanoramaCheck::makeFile(const QString &kind)
{
    using namespace ImageFiles;
    // Both start as whole 64 x 32 images, and most of the damaged kinds are made from them by
    // cutting or patching bytes.
    const QByteArray jpeg = encode(64, 32, "JPG");
    const QByteArray png = encode(64, 32, "PNG");
    QByteArray bytes;
    QString suffix = ".jpg";
    // The JPEG end marker is the last 2 bytes, so dropping 2 removes it and leaves the picture
    // data whole. The oversized kind patches a 16 x 8 image's header and pads the file to the 4700
    // bytes its row expects in the message.
    if (kind == "jpeg")
        bytes = jpeg;
    else if (kind == "jpeg with data after it")
        bytes = jpeg + QByteArray(5000, '\x11') + "ftypmp42";
    else if (kind == "jpeg without end marker")
        bytes = jpeg.left(jpeg.size() - 2);
    else if (kind == "jpeg cut in half")
        bytes = jpeg.left(jpeg.size() / 2);
    else if (kind == "jpeg cut in its header")
        bytes = jpeg.left(100);
    else if (kind == "jpeg claiming 16384x7722")
        bytes = paddedJpeg(withJpegSize(encode(16, 8, "JPG"), 16384, 7722), 4700);
    else if (kind == "jpeg 1 wide")
        bytes = encode(1, 40, "JPG");
    else if (kind == "not an image")
        bytes = "this is not a picture\n";
    else if (kind == "empty")
        bytes = QByteArray();
    // The two kinds that are no picture at all are named .jpg too, so the suffix alone must not
    // make a file count as an image.
    suffix = kind.startsWith("jpeg") || kind == "not an image" || kind == "empty" ? ".jpg" : ".png";
    // A second chain, for the PNG kinds; bytes set above are left alone when none matches. The
    // IEND chunk is 12 bytes long (length, type and checksum, 4 each), and the damaged kind keeps
    // the 8 byte signature so that it still starts like a PNG.
    if (kind == "png")
        bytes = png;
    else if (kind == "png without IEND")
        bytes = png.left(png.size() - 12);
    else if (kind == "png cut in its data")
        bytes = png.left(png.size() * 2 / 3);
    else if (kind == "png 1x1")
        bytes = encode(1, 1, "PNG");
    else if (kind == "png 1x3000")
        bytes = encode(1, 3000, "PNG");
    else if (kind == "png claiming 30000x15000")
        bytes = withPngSize(png, 30000, 15000);
    else if (kind == "png damaged")
        bytes = png.left(8) + QByteArray(30, '\xEE');
    const QString path = m_dir->filePath("source" + suffix);
    return write(path, bytes) ? path : QString();
}

void TestPanoramaCheck::verdicts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("verdict");
    // Part of the text expected in problem(). An empty reason stands for a usable file, and
    // verdicts() relies on that.
    QTest::addColumn<QString>("reason");
    const int usable = PanoramaCheck::Usable;
    QTest::newRow("jpeg") << "jpeg" << usable << "";
    // Bytes after the end marker do not count as damage, so the marker has to be found even when
    // it is not at the end of the file.
    QTest::newRow("jpeg with data after it") << "jpeg with data after it" << usable << "";
    QTest::newRow("png") << "png" << usable << "";
    QTest::newRow("jpeg without end marker")
        << "jpeg without end marker" << int(PanoramaCheck::CutShort) << "no end-of-image marker";
    // Shares its verdict with the row above but not its reason: here picture data is missing,
    // there just the marker.
    QTest::newRow("jpeg cut in half") << "jpeg cut in half" << int(PanoramaCheck::CutShort) << "cut short";
    QTest::newRow("jpeg cut in its header") << "jpeg cut in its header" << int(PanoramaCheck::CutShort) << "cut short";
    QTest::newRow("png without IEND") << "png without IEND" << int(PanoramaCheck::CutShort) << "no IEND chunk";
    QTest::newRow("png cut in its data") << "png cut in its data" << int(PanoramaCheck::CutShort) << "no IEND chunk";
    // Garbage behind a good signature is a damaged PNG, not a file of another kind.
    QTest::newRow("png damaged") << "png damaged" << int(PanoramaCheck::Damaged) << "damaged";
    // One side under 2 pixels is enough to refuse, as 1 x 3000 shows; 2 x 2 is accepted in
    // ratio().
    QTest::newRow("png 1x1") << "png 1x1" << int(PanoramaCheck::TooSmall) << "1 x 1 pixels";
    QTest::newRow("png 1x3000") << "png 1x3000" << int(PanoramaCheck::TooSmall) << "1 x 3000 pixels";
    QTest::newRow("jpeg 1 wide") << "jpeg 1 wide" << int(PanoramaCheck::TooSmall) << "1 x 40 pixels";
    // 16384 x 7722 is 126517248 pixels, far more than 4700 bytes of JPEG can hold. The file has
    // its end marker or not, but the verdict must name the size claim.
    QTest::newRow("jpeg claiming 16384x7722") << "jpeg claiming 16384x7722" << int(PanoramaCheck::SizeClaimTooLarge)
                                              << "claims 16384 x 7722 pixels, more than its 4700 bytes";
    QTest::newRow("png claiming 30000x15000")
        << "png claiming 30000x15000" << int(PanoramaCheck::SizeClaimTooLarge) << "claims 30000 x 15000 pixels";
    QTest::newRow("not an image") << "not an image" << int(PanoramaCheck::NotAnImage) << "not an image";
    // An empty file gets the same verdict as a text file, and the reason tells them apart.
    QTest::newRow("empty") << "empty" << int(PanoramaCheck::NotAnImage) << "empty";
}

void TestPanoramaCheck::verdicts()
{
    QFETCH(QString, kind);
    QFETCH(int, verdict);
    QFETCH(QString, reason);
    const QString path = makeFile(kind);
    // makeFile() returns an empty path when it could not write; stopping here keeps that from
    // being taken for a verdict.
    QVERIFY(!path.isEmpty());
    const PanoramaCheck check = PanoramaCheck::inspect(path);
    QCOMPARE(int(check.verdict()), verdict);
    // Ties isUsable() to the verdict: true for the rows with no reason, false for the rest.
    QCOMPARE(check.isUsable(), reason.isEmpty());
    if (check.isUsable()) {
        QCOMPARE(check.problem(), QString());
        return;
    }
    // The message has the path first and the reason in brackets after it, so the user can tell
    // which file was refused.
    QVERIFY2(check.problem().startsWith("Unable to Read Equirectangular Image: " + path + " ("),
             qPrintable(check.problem()));
    QVERIFY2(check.problem().contains(reason), qPrintable(check.problem()));
}

void TestPanoramaCheck::ratio_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("panorama");
    QTest::newRow("2:1") << 400 << 200 << true;
    // 404 / 200 is 2.02, exactly 1 % over 2, and still counts; 396 / 200 = 1.98 is the matching
    // lower edge.
    QTest::newRow("1 % wider") << 404 << 200 << true;
    QTest::newRow("1 % narrower") << 396 << 200 << true;
    // 405 / 200 is 2.025, or 1.25 % too wide: the first whole width past the limit at this height.
    QTest::newRow("over 1 % wider") << 405 << 200 << false;
    QTest::newRow("square") << 300 << 300 << false;
    QTest::newRow("5:1") << 1000 << 200 << false;
    QTest::newRow("2 x 2") << 2 << 2 << false;
}

void TestPanoramaCheck::ratio()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, panorama);
    const QString path = m_dir->filePath("shape.png");
    QVERIFY(ImageFiles::write(path, ImageFiles::encode(width, height, "PNG")));
    const PanoramaCheck check = PanoramaCheck::inspect(path);
    // The ratio does not decide whether a file may be used: even the square and 5:1 images pass,
    // and the warning below is all they get.
    QVERIFY(check.isUsable());
    QCOMPARE(check.size(), QSize(width, height));
    QCOMPARE(check.hasPanoramaRatio(), panorama);
    if (panorama)
        QCOMPARE(check.ratioWarning(), QString());
    else
        QCOMPARE(check.ratioWarning(),
                 QString("%1 is %2 x %3 pixels, not the 2:1 of an equirectangular panorama; "
                         "its scene will look stretched")
                     .arg(path)
                     .arg(width)
                     .arg(height));
}

void TestPanoramaCheck::notRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("verdict");
    QTest::newRow("named pipe") << "fifo" << int(PanoramaCheck::NotRegularFile);
    QTest::newRow("device") << "/dev/null" << int(PanoramaCheck::NotRegularFile);
    // On Linux this path leads to whatever the process has as standard input, so the row expects a
    // terminal, pipe or device there, not a redirected file.
    QTest::newRow("standard input") << "/dev/stdin" << int(PanoramaCheck::NotRegularFile);
    QTest::newRow("folder") << "folder" << int(PanoramaCheck::NotRegularFile);
    // The one row with another verdict: with nothing at the path there is no file type to object
    // to.
    QTest::newRow("missing") << "missing" << int(PanoramaCheck::CannotOpen);
}

void TestPanoramaCheck::notRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, verdict);
    // The device rows give their path directly as the kind; the other kinds are replaced by a path
    // in the test folder below.
    QString path = kind;
    if (kind == "fifo") {
        path = m_dir->filePath("pipe.jpg");
        // mkfifo() is a C call that takes the path as bytes, hence encodeName(); it returns 0 on
        // success.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        path = m_dir->filePath("folder.jpg");
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "missing") {
        path = m_dir->filePath("missing.jpg");
    }
    // Would block for ever on a pipe with no writer if it were opened for reading.
    const PanoramaCheck check = PanoramaCheck::inspect(path);
    QCOMPARE(int(check.verdict()), verdict);
    QVERIFY2(check.problem().startsWith("Unable to Read Equirectangular Image: " + path), qPrintable(check.problem()));
    QFile file(path);
    // The function that opens files has to refuse these paths by itself too, without relying on an
    // earlier inspect().
    QVERIFY(!PanoramaCheck::openRegularFile(file));
}

void TestPanoramaCheck::pipelineRefusesWithThePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("jpeg without end marker") << "jpeg without end marker";
    QTest::newRow("png without IEND") << "png without IEND";
    QTest::newRow("png 1x3000") << "png 1x3000";
    QTest::newRow("jpeg claiming 16384x7722") << "jpeg claiming 16384x7722";
    QTest::newRow("png claiming 30000x15000") << "png claiming 30000x15000";
}

// Checks that loadScene() applies the same refusals as inspect() and passes the message on. With
// the pipe, a stage that opened the path for reading too early would hang the test.
void TestPanoramaCheck::pipelineRefusesWithThePath()
{
    QFETCH(QString, kind);
    QString path;
    if (kind == "fifo") {
        path = m_dir->filePath("pipe.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        path = makeFile(kind);
    }
    // init() does not empty the cache folder, so files from earlier runs may be there; the listing
    // is compared with this one instead of with an empty list.
    const QStringList cacheBefore =
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).entryList(QDir::Files);
    // Both settings are tried with a new SceneImage each time, so the message checked cannot be
    // left from the pass before.
    for (bool previews : {false, true}) {
        SceneImage scene;
        // The different verdicts share this one result code, and sourceProblem() carries the
        // detail.
        QCOMPARE(scene.loadScene(path, previews, previews, true, false), int(ReadEquirectangularFailed));
        QVERIFY2(scene.sourceProblem().startsWith("Unable to Read Equirectangular Image: " + path + " ("),
                 qPrintable(scene.sourceProblem()));
        // Refused before anything was made: no face folder, no maps.
        QVERIFY(!QFileInfo::exists(SceneImage::faceFolderFor(path)));
        QCOMPARE(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).entryList(QDir::Files),
                 cacheBefore);
    }
}

// A symbolic link is judged by its target: it is not a regular file itself, yet it must pass both
// inspect() and a full load when it leads to one.
void TestPanoramaCheck::linkToImageIsRead()
{
    const QString image = m_dir->filePath("real.jpg");
    QVERIFY(ImageFiles::write(image, ImageFiles::encode(64, 32, "JPG")));
    const QString link = m_dir->filePath("link.jpg");
    QVERIFY(QFile::link(image, link));
    QVERIFY(PanoramaCheck::inspect(link).isUsable());
    SceneImage scene;
    QCOMPARE(scene.loadScene(link, true, true, true, false), int(Success));
    QCOMPARE(scene.sourceProblem(), QString());
}

// Starts a QCoreApplication without a GUI, so the tests need no display; QImage works without one.
QTEST_GUILESS_MAIN(TestPanoramaCheck)
#include "tst_panoramacheck.moc"
