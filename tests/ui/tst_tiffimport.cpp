// Panoramas saved as TIFF, which the import dialog offers, import like JPEG and PNG
// ones. Reading them needs Qt's TIFF plugin, which the setup script installs.

#include "windowundertest.h"

#include <QImageReader>
#include <QImageWriter>
#include <QtTest>

class TiffImportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tiffPanoramaImports_data();
    void tiffPanoramaImports();
};

void TiffImportTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (!QImageReader::supportedImageFormats().contains("tiff")
        || !QImageWriter::supportedImageFormats().contains("tiff"))
        QSKIP("Qt's TIFF image plugin is missing; scripts/setup.sh installs qt5-image-formats-plugins.");
}

void TiffImportTest::tiffPanoramaImports_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow(".tiff") << "harbour.tiff";
    QTest::newRow(".tif") << "market.tif";
}

void TiffImportTest::tiffPanoramaImports()
{
    QFETCH(QString, name);
    WindowUnderTest w;
    QVERIFY(w.ready());
    const QString id = w.importScene(name, 80, 40);
    QVERIFY2(w.dialogs().messages.isEmpty(), qPrintable(w.dialogs().messages.join('\n')));
    QCOMPARE(QImageReader(w.folderPath() + "/" + name).format(), QByteArray("tiff"));

    QCOMPARE(w.currentSceneId(), id);
    QCOMPARE(w.tour().sceneById(id).sceneName(), QFileInfo(name).baseName());
    const QString faces = w.folderPath() + "/" + QFileInfo(name).baseName();
    for (int i = 0; i < 6; ++i)
        QVERIFY(QImage(faces + QStringLiteral("/face00%1_preview.png").arg(i)).size() == QSize(512, 512));
    // The front face shows the middle of the picture: blue on the right half of
    // the middle, as the panorama was painted.
    const QImage front(faces + "/face000_preview.png");
    QCOMPARE(QColor(front.pixel(400, 256)), QColor(Qt::blue));
}

QTEST_MAIN(TiffImportTest)
#include "tst_tiffimport.moc"
