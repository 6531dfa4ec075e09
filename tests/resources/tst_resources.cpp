// Checks the pictures, font and shaders compiled into the program: that each one is
// there under the path the code asks for, has the size and transparency the viewer
// relies on, and that the marker sets and link arrows keep their promises.

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTransform>
#include <QtMath>
#include <QtTest>

namespace {

const QStringList markerKinds = {"info", "door", "media", "music"};
const QStringList linkAngles = {"000", "045", "090", "135", "180", "225", "270", "315"};

// The fixed format has 32 bits a pixel and colour not multiplied by alpha, which lets splitMass()
// read scan lines as QRgb. A picture that can't be read comes back null, with size zero.
QImage load(const QString &path)
{
    QImage image(path);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The weights add up to 1000, so the result stays within 0 to 255; pure red gives 255 * 299 / 1000
// = 76. Alpha plays no part, so callers check it themselves.
int luminance(QRgb pixel)
{
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

// Sum of alpha over the pixels on each side of the line through the centre that is
// square to the direction given by the clockwise angle from straight up.
void splitMass(const QImage &image, double degrees, double *ahead, double *behind)
{
    const double dx = qSin(qDegreesToRadians(degrees));
    // Negative because y grows downwards in an image: 0 degrees gives (0, -1), up, and 90 gives
    // (1, 0), right.
    const double dy = -qCos(qDegreesToRadians(degrees));
    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    *ahead = *behind = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Signed distance of the pixel's centre from the dividing line. In an 800 pixel
            // picture split at 0 degrees, rows 399 and 400 lie at exactly 0.5 and -0.5 and count
            // for neither side.
            const double along = (x + 0.5 - cx) * dx + (y + 0.5 - cy) * dy;
            if (along > 0.5)
                *ahead += qAlpha(line[x]);
            else if (along < -0.5)
                *behind += qAlpha(line[x]);
        }
    }
}

// Walks the size of the first image, so the second must be at least as large and the first must
// not be empty. The mean is taken over all pixels, the clear ones included.
double meanAlphaDifference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void markerSetsDifferOnlyInColour_data();
    void markerSetsDifferOnlyInColour();
    void linkArrowsPointTheirWay_data();
    void linkArrowsPointTheirWay();
    void compassTopIsNorth();
    void selectionLeavesMarkerVisible();
    void crosshairsReadOnAnyPhoto();
    void fontIsBundled();
    void shadersAreBundled();
};

void ResourcesTest::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("clearCorners");

    // The path doubles as the row's name, so a failure names the picture.
    auto add = [](const QString &path, int size, bool clearCorners) {
        QTest::newRow(qPrintable(path)) << path << size << clearCorners;
    };
    add(":/texture/start.png", 800, true);
    // Each set holds four markers and eight arrows, such as link045-white.png.
    for (const QString set : {"white", "black"}) {
        for (const QString &kind : markerKinds)
            add(QString(":/texture/%1-%2.png").arg(kind, set), 800, true);
        for (const QString &angle : linkAngles)
            add(QString(":/texture/link%1-%2.png").arg(angle, set), 800, true);
    }
    for (const QString kind : {"start", "info", "exit", "link", "media", "music"})
        add(QString(":/texture/menu-%1.png").arg(kind), 256, true);
    for (const QString action : {"add", "delete", "north", "turn", "move", "go"})
        add(QString(":/texture/icon-%1.png").arg(action), 256, true);
    add(":/texture/crosshairs-black.png", 256, true);
    add(":/texture/compass.png", 1340, true);
    add(":/texture/selected.png", 800, true);
    add(":/appicons/VantoraIcon128.png", 128, true);
}

void ResourcesTest::pictures()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    QFETCH(bool, clearCorners);

    // Checked apart from loading, so that a missing file and one that can't be decoded fail at
    // different lines.
    QVERIFY2(QFile::exists(path), qPrintable(path + " is not in the bundle"));
    const QImage raw(path);
    QVERIFY(!raw.isNull());
    // Asked of the picture as stored: load() converts to a format with alpha, after which this
    // would hold for any picture.
    QVERIFY(raw.hasAlphaChannel());
    QCOMPARE(raw.size(), QSize(size, size));

    const QImage image = load(path);
    if (clearCorners) {
        const int last = size - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
    }

    // Something is drawn, and not over the whole picture.
    int drawn = 0, clear = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // The comparisons add 0 or 1. Pixels with alpha from 1 to 128, such as soft edges,
            // count as neither drawn nor clear.
            drawn += alpha > 128;
            clear += alpha == 0;
        }
    // For an 800 pixel picture: more than 6400 pixels drawn and more than 32000 clear.
    QVERIFY(drawn > size * size / 100);
    QVERIFY(clear > size * size / 20);
}

void ResourcesTest::markerSetsDifferOnlyInColour_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &kind : markerKinds)
        QTest::newRow(qPrintable(kind)) << kind;
    for (const QString &angle : linkAngles)
        QTest::newRow(qPrintable("link" + angle)) << "link" + angle;
}

void ResourcesTest::markerSetsDifferOnlyInColour()
{
    QFETCH(QString, name);
    const QImage white = load(QString(":/texture/%1-white.png").arg(name));
    const QImage black = load(QString(":/texture/%1-black.png").arg(name));
    // The loop below takes its bounds from the white picture and reads the black one at the same
    // places, so the sizes must agree first.
    QCOMPARE(white.size(), black.size());

    int maxDifference = 0;
    qint64 whiteInk = 0, blackInk = 0, inkPixels = 0;
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x) {
            const QRgb w = white.pixel(x, y), b = black.pixel(x, y);
            maxDifference = qMax(maxDifference, qAbs(qAlpha(w) - qAlpha(b)));
            // Only fully opaque pixels are weighed, which keeps faint edges out of the mean
            // brightness.
            if (qAlpha(w) == 255) {
                whiteInk += luminance(w);
                blackInk += luminance(b);
                ++inkPixels;
            }
        }
    QVERIFY2(maxDifference <= 2, qPrintable(QString("alpha differs by %1").arg(maxDifference)));
    // Also guards the two divisions that follow.
    QVERIFY(inkPixels > 0);
    QVERIFY(whiteInk / inkPixels > 200);
    QVERIFY(blackInk / inkPixels < 55);
}

void ResourcesTest::linkArrowsPointTheirWay_data()
{
    QTest::addColumn<QString>("angle");
    for (const QString &angle : linkAngles)
        QTest::newRow(qPrintable(angle)) << angle;
}

void ResourcesTest::linkArrowsPointTheirWay()
{
    QFETCH(QString, angle);
    const double degrees = angle.toDouble();
    const QImage arrow = load(QString(":/texture/link%1-white.png").arg(angle));

    // The weight of the arrow lies on the side it points to, and it is balanced
    // across that direction.
    double ahead, behind, left, right;
    splitMass(arrow, degrees, &ahead, &behind);
    // A quarter turn further, "ahead" is the arrow's own right-hand side and "behind" its left.
    splitMass(arrow, degrees + 90, &right, &left);
    // At least 3% more weight in front than behind, while the two sides may differ by less than 1%
    // of their sum.
    QVERIFY2(ahead > behind * 1.03, qPrintable(QString("ahead %1, behind %2").arg(ahead).arg(behind)));
    QVERIFY(qAbs(left - right) < 0.01 * (left + right));

    // And it is the upward arrow turned clockwise, not a drawing of its own.
    const QImage up = load(":/texture/link000-white.png");
    // A positive angle turns clockwise on screen, as y points down. The result grows to hold the
    // turned corners: at 45 degrees 800 pixels become about 1131.
    const QImage turned =
        up.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    // Cuts the original size out of the centre of the enlarged picture, about 165 pixels in from
    // each side at 45 degrees and none at right angles.
    const QRect middle(QPoint((turned.width() - up.width()) / 2, (turned.height() - up.height()) / 2), up.size());
    // In the 000 row this compares the arrow with itself, so there the weight checks above do the
    // work.
    const double difference = meanAlphaDifference(turned.copy(middle), arrow);
    QVERIFY2(difference < 3.0, qPrintable(QString("mean alpha difference %1").arg(difference)));
}

void ResourcesTest::compassTopIsNorth()
{
    const QImage compass = load(":/texture/compass.png");
    // North is the red part; all of it belongs in the upper half.
    qint64 red = 0, sumY = 0, sumX = 0;
    for (int y = 0; y < compass.height(); ++y)
        for (int x = 0; x < compass.width(); ++x) {
            const QRgb p = compass.pixel(x, y);
            // The alpha limit is low because the compass is see-through, as checked below.
            if (qAlpha(p) > 100 && qRed(p) > 150 && qGreen(p) < 120 && qBlue(p) < 120) {
                ++red;
                sumY += y;
                sumX += x;
            }
        }
    // Enough red for a meaningful mean, and no division by zero below.
    QVERIFY(red > 1000);
    // The mean position of the red pixels is tested: above row 446 of 1340, and within 26 pixels
    // of the middle column, 670.
    QVERIFY(sumY / red < compass.height() / 3);
    QVERIFY(qAbs(sumX / red - compass.width() / 2) < compass.width() / 50);

    // The floor shows through: nothing in the compass is fully opaque.
    int maxAlpha = 0;
    // Every third row and column is enough for a maximum and reads about a ninth of the pixels.
    for (int y = 0; y < compass.height(); y += 3)
        for (int x = 0; x < compass.width(); x += 3)
            maxAlpha = qMax(maxAlpha, qAlpha(compass.pixel(x, y)));
    QVERIFY(maxAlpha < 250);
    // The lower bound keeps the compass from being too faint to see.
    QVERIFY(maxAlpha > 150);
}

void ResourcesTest::selectionLeavesMarkerVisible()
{
    const QImage selected = load(":/texture/selected.png");
    const QPointF centre(selected.width() / 2.0, selected.height() / 2.0);
    // Clear over the whole marker badge, drawn only around it.
    const double badge = 0.38 * selected.width();
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x) {
            const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
            if (qSqrt(d.x() * d.x() + d.y() * d.y()) < badge)
                QCOMPARE(qAlpha(selected.pixel(x, y)), 0);
        }
}

// Needs both dark and light strokes, so that one of them stands out whether the photo behind is
// bright or dark.
void ResourcesTest::crosshairsReadOnAnyPhoto()
{
    const QImage cross = load(":/texture/crosshairs-black.png");
    int dark = 0, light = 0;
    for (int y = 0; y < cross.height(); ++y)
        for (int x = 0; x < cross.width(); ++x) {
            const QRgb p = cross.pixel(x, y);
            dark += qAlpha(p) > 200 && luminance(p) < 60;
            light += qAlpha(p) > 150 && luminance(p) > 200;
        }
    QVERIFY(dark > 500);
    QVERIFY(light > 500);
    // A gap around the point aimed at, ringed by the strokes.
    const int c = cross.width() / 2;
    // Four samples, 11 pixels from the centre: above, right, below and left.
    for (const QPoint p : {QPoint(c, c - 11), QPoint(c + 11, c), QPoint(c, c + 11), QPoint(c - 11, c)})
        QCOMPARE(qAlpha(cross.pixel(p)), 0);
}

void ResourcesTest::fontIsBundled()
{
    QFile font(":/fonts/DejaVuSans.ttf");
    QVERIFY(font.open(QIODevice::ReadOnly));
    QVERIFY(font.size() > 100000);
    // Takes the resource path as a file name and returns -1 when the font can't be loaded.
    const int id = QFontDatabase::addApplicationFont(font.fileName());
    QVERIFY(id >= 0);
    // The family name comes from the font's own data, so this also shows that the file holds the
    // expected font.
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains("DejaVu Sans"));
}

// The sources are searched as plain text and not compiled, so no OpenGL context is needed.
// Renaming a uniform in a shader means changing its name here too.
void ResourcesTest::shadersAreBundled()
{
    QFile vertex(":/shaders/vshader.vsh");
    QVERIFY(vertex.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray vertexSource = vertex.readAll();
    QVERIFY(vertexSource.contains("modelViewProjectionMat4Uniform"));
    QVERIFY(vertexSource.contains("gl_Position"));

    QFile fragment(":/shaders/fshader.fsh");
    QVERIFY(fragment.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray fragmentSource = fragment.readAll();
    QVERIFY(fragmentSource.contains("textureDataSampler2DUniform"));
    QVERIFY(fragmentSource.contains("gl_FragColor"));
}

// Not the guiless variant: QFontDatabase needs a GUI application object.
QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
