// The checks before an export writes anything, in their order.

#include "export/exportvalidation.h"
#include "model/tour.h"

#include <QtTest>

namespace {

Tour tourOf(const QStringList &names, const QString &title = QStringLiteral("Tour"), int start = 0)
{
    Tour tour;
    tour.setTitle(title);
    for (const QString &name : names) {
        Scene scene;
        scene.setSceneName(name);
        tour.scenes().append(scene);
    }
    if (start >= 0 && start < tour.sceneCount())
        tour.setStartingScene(tour.scene(start).id(), 0, 0);
    return tour;
}

} // namespace

class TestExportValidation : public QObject
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void exportIdLeavesNameAlone();
    void usableExportIds_data();
    void usableExportIds();
    void exportIdOfMissingScene();
};

void TestExportValidation::messages_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");

    const QString folder = QStringLiteral("/tmp/out");
    QTest::newRow("fine") << QStringList{"Hall", "Kitchen"} << "Tour" << 1 << folder << QString();
    QTest::newRow("no folder, checked first") << QStringList{"A", "A"} << "" << -1 << QString()
        << "Output Folder Not Defined.  Please configure in Tour/Properties";
    QTest::newRow("same id, the first scene is named") << QStringList{"Kitchen", "Hall A", "HallA"} << "Tour" << 0
        << folder << "The follwing scene name exists multiple times: Hall A";
    QTest::newRow("slash removed") << QStringList{"Hall/A", "HallA"} << "Tour" << 0 << folder
        << "The follwing scene name exists multiple times: Hall/A";
    QTest::newRow("case matters") << QStringList{"hall", "Hall"} << "Tour" << 0 << folder << QString();
    QTest::newRow("no title") << QStringList{"Hall"} << "" << 0 << folder
        << "Tour Title Not Defined.  Please configure in Tour/Properties";
    QTest::newRow("no starting scene") << QStringList{"Hall"} << "Tour" << -1 << folder
        << "Invalid Starting Scene.  Please configure in Tour/Properties";
    QTest::newRow("no scenes") << QStringList{} << "Tour" << -1 << folder
        << "Invalid Starting Scene.  Please configure in Tour/Properties";
    // A name of removed characters only, "." or ".." would put a scene's tiles into
    // the output folder itself or its parent.
    const QString own = QStringLiteral("The following scene name does not give a folder name of its own: ");
    QTest::newRow("only removed characters") << QStringList{"Hall", " /:\t\\"} << "Tour" << 0 << folder
        << own + " /:\t\\";
    QTest::newRow("dot") << QStringList{"."} << "Tour" << 0 << folder << own + ".";
    QTest::newRow("dot dot with spaces") << QStringList{". ."} << "Tour" << 0 << folder << own + ". .";
    QTest::newRow("three dots are a name") << QStringList{"..."} << "Tour" << 0 << folder << QString();
    QTest::newRow("empty before duplicates") << QStringList{"A", "A", ":"} << "Tour" << 0 << folder << own + ":";
}

void TestExportValidation::messages()
{
    QFETCH(QStringList, names);
    QFETCH(QString, title);
    QFETCH(int, start);
    QFETCH(QString, folder);
    QFETCH(QString, message);

    const Tour tour = tourOf(names, title, start);
    QCOMPARE(exportValidationError(tour, folder), message);
}

void TestExportValidation::exportIdLeavesNameAlone()
{
    Tour tour = tourOf({QStringLiteral("Hall: East/West")});
    QCOMPARE(tour.scene(0).exportId(), QStringLiteral("HallEastWest"));
    QCOMPARE(tour.scene(0).sceneName(), QStringLiteral("Hall: East/West"));
    QCOMPARE(exportIdOfScene(tour, tour.scene(0).id()), QStringLiteral("HallEastWest"));
}

void TestExportValidation::usableExportIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("usable");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("hidden name") << ".hall" << true;
    QTest::newRow("non-ASCII") << QStringLiteral("Château") << true;
}

void TestExportValidation::usableExportIds()
{
    QFETCH(QString, id);
    QFETCH(bool, usable);
    QCOMPARE(isUsableExportId(id), usable);
}

void TestExportValidation::exportIdOfMissingScene()
{
    const Tour tour = tourOf({QStringLiteral("Hall")});
    QCOMPARE(exportIdOfScene(tour, QStringLiteral("0123456789abcdef0123456789abcdef")), QString());
    QCOMPARE(exportIdOfScene(tour, QString()), QString());
}

QTEST_GUILESS_MAIN(TestExportValidation)
#include "tst_exportvalidation.moc"
