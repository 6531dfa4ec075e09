// Nodes' own icons in the scene view: drawn in place of the built-in marker at their
// size in screen pixels (SVG rendered at that size), picked and dragged over the
// icon's whole rectangle, and the built-in marker again when the file is unusable.

// Route test mouse events through the window system layer so that a button pressed by
// QTest stays held for the following moves.
#define QTEST_QPA_MOUSE_HANDLING

#include "probeview.h"
#include "testpanorama.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

Node iconNode(int lat, int lon, const QString &icon, int size)
{
    Node node;
    node.setLat(lat);
    node.setLon(lon);
    if (!icon.isEmpty())
        node.setIcon(icon, size);
    return node;
}

} // namespace

class TestSceneViewIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pickingCoversTheIconRectangle_data();
    void pickingCoversTheIconRectangle();
    void svgIconIsDrawnAtItsSize();
    void draggingTheIconMovesItsNode();

private:
    bool show(ProbeView &view, const QList<Node> &nodes)
    {
        if (!view.showAt(QSize(400, 400)))
            return false;
        view.setPanorama(nodes, *panorama);
        view.setView(0, 0);
        return true;
    }

    TestPanorama *panorama = nullptr;
    QTemporaryDir folder;
    QString widePng; // 100 x 50, opaque magenta
    QString squareSvg; // a green square with a 10% blue border
    QString notAPicture;
};

void TestSceneViewIcons::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(folder.isValid());
    panorama = new TestPanorama;
    QImage wide(100, 50, QImage::Format_ARGB32);
    wide.fill(QColor(255, 0, 255));
    widePng = folder.filePath(QStringLiteral("wide.png"));
    QVERIFY(wide.save(widePng));
    squareSvg = folder.filePath(QStringLiteral("square.svg"));
    QFile svg(squareSvg);
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 100 100'>"
              "<rect width='100' height='100' fill='#0000ff'/><rect x='10' y='10' width='80' height='80' "
              "fill='#00ff00'/></svg>");
    svg.close();
    notAPicture = folder.filePath(QStringLiteral("broken.png"));
    QFile broken(notAPicture);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture at all");
}

void TestSceneViewIcons::cleanupTestCase()
{
    delete panorama;
}

void TestSceneViewIcons::pickingCoversTheIconRectangle_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<QPoint>>("hits");
    QTest::addColumn<QList<QPoint>>("misses");

    // The built-in marker is about 45 pixels wide in a 400-pixel view.
    const QList<QPoint> builtInHits{{0, 0}, {15, -15}};
    const QList<QPoint> builtInMisses{{40, 0}, {0, 40}, {55, 0}};
    // 120 pixels across and, by the picture's proportions, 60 high.
    QTest::newRow("wide PNG") << QStringLiteral("wide") << 120 << QList<QPoint>{{0, 0}, {55, 0}, {-55, 0}, {0, 25}}
                              << QList<QPoint>{{66, 0}, {0, 36}, {0, -36}};
    QTest::newRow("small SVG") << QStringLiteral("svg") << 20 << QList<QPoint>{{0, 0}, {8, 8}}
                               << QList<QPoint>{{15, -15}, {14, 0}};
    QTest::newRow("missing file") << QStringLiteral("missing") << 200 << builtInHits << builtInMisses;
    QTest::newRow("not a picture") << QStringLiteral("broken") << 200 << builtInHits << builtInMisses;
}

void TestSceneViewIcons::pickingCoversTheIconRectangle()
{
    QFETCH(QString, icon);
    QFETCH(int, size);
    QFETCH(QList<QPoint>, hits);
    QFETCH(QList<QPoint>, misses);
    const QString path = icon == QLatin1String("wide")  ? widePng
        : icon == QLatin1String("svg")                  ? squareSvg
        : icon == QLatin1String("broken")               ? notAPicture
                                                        : folder.filePath(QStringLiteral("gone.png"));

    ProbeView view;
    const QList<Node> nodes{iconNode(0, 0, path, size)};
    QVERIFY(show(view, nodes));
    const QPoint centre(200, 200);
    for (const QPoint &offset : hits)
        QVERIFY2(view.markerAt(centre + offset) == nodes[0].id(),
                 qPrintable(QStringLiteral("no hit at %1, %2").arg(offset.x()).arg(offset.y())));
    for (const QPoint &offset : misses)
        QVERIFY2(view.markerAt(centre + offset).isEmpty(),
                 qPrintable(QStringLiteral("a hit at %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestSceneViewIcons::svgIconIsDrawnAtItsSize()
{
    ProbeView view;
    // Off the crosshair: 20 degrees to the right, 285.6 tan(20) = 104 pixels.
    const QList<Node> nodes{iconNode(0, 20000, squareSvg, 100)};
    QVERIFY(show(view, nodes));
    const QImage frame = view.frame();
    const QPoint at(304, 200);
    // Green inside, a blue border ten pixels wide, the panorama outside: the picture
    // was rendered at the size it is shown, not scaled up from a small one.
    QVERIFY2(colourNear(frame.pixel(at), QColor(0, 255, 0)), qPrintable(describePixel(frame, at)));
    QVERIFY2(colourNear(frame.pixel(at + QPoint(0, 35)), QColor(0, 255, 0)),
             qPrintable(describePixel(frame, at + QPoint(0, 35))));
    QVERIFY2(colourNear(frame.pixel(at + QPoint(0, 45)), QColor(0, 0, 255)),
             qPrintable(describePixel(frame, at + QPoint(0, 45))));
    QVERIFY2(!colourNear(frame.pixel(at + QPoint(0, 56)), QColor(0, 0, 255)),
             qPrintable(describePixel(frame, at + QPoint(0, 56))));

    // With a file that cannot be used the built-in marker stands there instead.
    ProbeView fallback;
    const QList<Node> broken{iconNode(0, 20000, notAPicture, 100)};
    QVERIFY(show(fallback, broken));
    const QImage builtIn = fallback.frame();
    QVERIFY(!colourNear(builtIn.pixel(at + QPoint(0, 35)), QColor(0, 255, 0)));
    ProbeView plain;
    QVERIFY(show(plain, QList<Node>{iconNode(0, 20000, QString(), 100)}));
    QCOMPARE(countDifferences(builtIn, plain.frame()), 0);
}

void TestSceneViewIcons::draggingTheIconMovesItsNode()
{
    ProbeView view;
    const QList<Node> nodes{iconNode(0, 20000, widePng, 160)};
    QVERIFY(show(view, nodes));
    QSignalSpy picked(&view, &SceneViewWidget::nodePicked);
    QSignalSpy dragged(&view, &SceneViewWidget::nodeDragged);

    // Near the icon's right end, well beyond where a built-in marker would be.
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(304 + 70, 200));
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.first().first().toString(), nodes[0].id());
    QTest::mouseMove(&view, QPoint(320, 200));
    QTest::mouseMove(&view, QPoint(270, 200));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(270, 200));
    QCOMPARE(dragged.count(), 1);
    QCOMPARE(dragged.first().at(0).toString(), nodes[0].id());
    // Moved by as much as the pointer turned (31.4 to 13.8 degrees): from 20 to about 2.4.
    const int lon = dragged.first().at(2).toInt();
    QVERIFY2(lon > -2000 && lon < 6000, qPrintable(QString::number(lon)));
    QCOMPARE(view.currentLon(), 0);
}

QTEST_MAIN(TestSceneViewIcons)
#include "tst_sceneviewicons.moc"
