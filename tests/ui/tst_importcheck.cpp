// Scenes > Add looks at the image before a scene is made of it, with the check the
// scene pipeline makes: a file that is not a readable image (or one cut short, or too
// small to be a panorama) is refused, naming it; an image that is not twice as wide
// as high, within 1 %, is asked about, naming its size.

#include "windowundertest.h"

#include <QFile>
#include <QtTest>

class ImportCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void imageIsCheckedFirst_data();
    void imageIsCheckedFirst();

private:
    QScopedPointer<WindowUnderTest> w;
};

void ImportCheckTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void ImportCheckTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
}

void ImportCheckTest::cleanup()
{
    w.reset();
}

void ImportCheckTest::imageIsCheckedFirst_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written as is; empty: a painted panorama
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("keep"); // bytes of the painted panorama kept; -1: all
    QTest::addColumn<int>("answer"); // to the question about the ratio, if asked
    QTest::addColumn<QString>("message"); // "%1" stands for the file's path
    QTest::addColumn<bool>("added");

    const QString refused = "Error Importing Image|\"%1\" is not an image Vantora can read. No scene was added.";
    const QString ratio = "Import Image|\"%1\" is %2 × %3 pixels. A 360° panorama is twice as wide as it is high, "
                          "so this image will look stretched or squeezed in the tour.";
    QTest::newRow("text named .jpg") << "broken.jpg" << QByteArray("this is not a picture") << QSize() << -1
                                     << int(QMessageBox::Cancel) << refused << false;
    QTest::newRow("empty file") << "empty.png" << QByteArray("") << QSize(-1, -1) << -1 << int(QMessageBox::Cancel)
                                << refused << false;
    QTest::newRow("cut-off PNG header") << "cut.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QSize()
                                        << -1 << int(QMessageBox::Cancel) << refused << false;
    // Refused here as the pipeline would refuse it, before a scene is made.
    QTest::newRow("JPEG cut short") << "half.jpg" << QByteArray() << QSize(64, 32) << 300 << int(QMessageBox::Yes)
                                    << refused << false;
    QTest::newRow("one pixel high") << "line.png" << QByteArray() << QSize(2, 1) << -1 << int(QMessageBox::Yes)
                                    << refused << false;
    QTest::newRow("square, cancelled") << "square.png" << QByteArray() << QSize(40, 40) << -1
                                       << int(QMessageBox::Cancel) << ratio.arg("%1", "40", "40") << false;
    QTest::newRow("too wide, imported anyway") << "wide.jpg" << QByteArray() << QSize(96, 32) << -1
                                               << int(QMessageBox::Yes) << ratio.arg("%1", "96", "32") << true;
    QTest::newRow("2:1, no question") << "fine.jpg" << QByteArray() << QSize(64, 32) << -1
                                      << int(QMessageBox::Cancel) << QString() << true;
    // Within 1 % of 2:1 is a panorama, as for the exporters; just past it is not.
    QTest::newRow("1 % wide, no question") << "cropped.png" << QByteArray() << QSize(202, 100) << -1
                                           << int(QMessageBox::Cancel) << QString() << true;
    QTest::newRow("1 % narrow, no question") << "trimmed.png" << QByteArray() << QSize(198, 100) << -1
                                             << int(QMessageBox::Cancel) << QString() << true;
    QTest::newRow("past 1 %, cancelled") << "wider.png" << QByteArray() << QSize(203, 100) << -1
                                         << int(QMessageBox::Cancel) << ratio.arg("%1", "203", "100") << false;
}

void ImportCheckTest::imageIsCheckedFirst()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    QFETCH(int, keep);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, added);

    QString path = w->folderPath() + "/" + name;
    if (size.isValid()) {
        path = makePanorama(w->folderPath(), name, size.width(), size.height());
        if (keep >= 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > keep);
            QVERIFY(file.resize(keep));
        }
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }
    w->dialogs().questionAnswers << QMessageBox::StandardButton(answer);
    w->importImage(path);

    const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message.arg(path)};
    QCOMPARE(w->dialogs().messages, expected);
    QCOMPARE(w->tour().sceneCount(), added ? 1 : 0);
    QCOMPARE(w->sceneRows().count(), added ? 1 : 0);
    if (added) {
        QCOMPARE(w->currentSceneId(), w->tour().scene(0).id());
        QVERIFY(QFile::exists(w->folderPath() + "/" + QFileInfo(name).baseName() + "/face000_preview.png"));
    } else {
        QVERIFY(w->currentSceneId().isEmpty());
        QVERIFY(!QFileInfo::exists(w->folderPath() + "/" + QFileInfo(name).baseName()));
    }
}

QTEST_MAIN(ImportCheckTest)
#include "tst_importcheck.moc"
