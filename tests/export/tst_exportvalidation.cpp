// The checks before an export writes anything, in their order.

#include "export/exportvalidation.h"
#include "model/tour.h"

#include <QtTest>

namespace {

// Scenes built here have a name but no image path, and nothing touches the disk. A start outside
// the list, such as -1, leaves the starting scene unset, which is how rows reach the starting
// scene message.
Tour tourOf(const QStringList &names, const QString &title = QStringLiteral("Tour"), int start = 0)
{
    Tour tour;
    tour.setTitle(title);
    for (const QString &name : names) {
        Scene scene;
        scene.setSceneName(name);
        tour.scenes().append(scene);
    }
    // The upper bound also covers an empty tour: with no names and the default start of 0, 0 < 0
    // is false and scene(0) is not asked for.
    if (start >= 0 && start < tour.sceneCount())
        tour.setStartingScene(tour.scene(start).id(), 0, 0);
    return tour;
}

} // namespace

// Runs the validation functions on small tours built in memory and compares whole messages, so a
// change of wording fails here too. Qt Test pairs a slot with the _data slot of the same name and
// runs it once per row, so the two must be renamed together.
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
    void imageWithoutSuffix_data();
    void imageWithoutSuffix();
    void linksToMissingScenesWarn();
};

// An empty message marks a tour that passes. Rows with several faults at once pin down which check
// comes first.
void TestExportValidation::messages_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");

    const QString folder = QStringLiteral("/tmp/out");
    QTest::newRow("fine") << QStringList{"Hall", "Kitchen"} << "Tour" << 1 << folder << QString();
    // Four faults together: no folder, two scenes named A, no title and no starting scene. Only
    // the folder may be reported.
    QTest::newRow("no folder, checked first") << QStringList{"A", "A"} << "" << -1 << QString()
                                              << "Output Folder Not Defined.  Please configure in Tour/Properties";
    // "Hall A" loses its space and becomes HallA, the id of the third scene. The message gives the
    // earlier of the two, with its name as typed rather than its id.
    QTest::newRow("same id, the first scene is named")
        << QStringList{"Kitchen", "Hall A", "HallA"} << "Tour" << 0 << folder
        << "The follwing scene name exists multiple times: Hall A";
    QTest::newRow("slash removed") << QStringList{"Hall/A", "HallA"} << "Tour" << 0 << folder
                                   << "The follwing scene name exists multiple times: Hall/A";
    // Scene ids are compared with case, unlike the names reserved for the export's own files
    // further down.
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
    QTest::newRow("only removed characters")
        << QStringList{"Hall", " /:\t\\"} << "Tour" << 0 << folder << own + " /:\t\\";
    QTest::newRow("dot") << QStringList{"."} << "Tour" << 0 << folder << own + ".";
    // Without its space the name becomes "..", so the test has to look at the id and not at the
    // name.
    QTest::newRow("dot dot with spaces") << QStringList{". ."} << "Tour" << 0 << folder << own + ". .";
    QTest::newRow("three dots are a name") << QStringList{"..."} << "Tour" << 0 << folder << QString();
    // The unusable name stands last, after a pair of duplicates, and is still the one reported:
    // all names are checked for a usable id before any are compared with each other.
    QTest::newRow("empty before duplicates") << QStringList{"A", "A", ":"} << "Tour" << 0 << folder << own + ":";
    // Names of files and folders the export writes itself, in any case.
    QTest::newRow("configuration") << QStringList{"Hall", "MTour.JS"} << "Tour" << 0 << folder << own + "MTour.JS";
    QTest::newRow("page of the other viewer")
        << QStringList{"ptour.html"} << "Tour" << 0 << folder << own + "ptour.html";
    QTest::newRow("icon folder") << QStringList{"VTICONS"} << "Tour" << 0 << folder << own + "VTICONS";
    // The space goes first, leaving files.lst, so reserved names are matched against the id as
    // well.
    QTest::newRow("file list") << QStringList{"files .lst"} << "Tour" << 0 << folder << own + "files .lst";
    QTest::newRow("viewer script") << QStringList{"Pannellum.js"} << "Tour" << 0 << folder << own + "Pannellum.js";
    QTest::newRow("viewer style") << QStringList{"pannellum.css"} << "Tour" << 0 << folder << own + "pannellum.css";
    // A reserved name must match as a whole; beginning with one is no reason to refuse a scene.
    QTest::newRow("near miss is a name") << QStringList{"mtour.js2"} << "Tour" << 0 << folder << QString();
    // The expected text shows the NUL as a backslash and a 0, two printable characters, so the
    // message itself holds no NUL.
    const QString nul = QStringLiteral("Kit") + QChar(0) + QStringLiteral("chen");
    QTest::newRow("NUL") << QStringList{"Hall", nul} << "Tour" << 0 << folder
                         << "The following scene name holds a NUL character, which no folder name may: Kit\\0chen";
    // The limit counts encoded bytes, not characters: 85 x 3 = 255 passes, and one more "e" makes
    // 256 although the name has only 86 characters.
    const QString longest = QString(85, QChar(0x20ac)); // three bytes each: 255
    QTest::newRow("255 bytes") << QStringList{longest} << "Tour" << 0 << folder << QString();
    QTest::newRow("256 bytes") << QStringList{longest + "e"} << "Tour" << 0 << folder
                               << "The following scene name is longer than a folder name may be (255 bytes): " + longest
            + "e";
    // The typed name takes 256 bytes, but its space is dropped and the id is back at 255.
    QTest::newRow("removed characters do not count")
        << QStringList{longest + " "} << "Tour" << 0 << folder << QString();
}

void TestExportValidation::messages()
{
    QFETCH(QStringList, names);
    QFETCH(QString, title);
    QFETCH(int, start);
    QFETCH(QString, folder);
    QFETCH(QString, message);

    const Tour tour = tourOf(names, title, start);
    // A null and an empty QString compare equal, so either one counts as no error.
    QCOMPARE(exportValidationError(tour, folder), message);
}

// The id is taken before the name is read again, so an exportId() that stripped characters from
// the stored name would be caught.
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
    // A leading dot is allowed; just the exact names "." and ".." are refused.
    QTest::newRow("hidden name") << ".hall" << true;
    QTest::newRow("non-ASCII") << QStringLiteral("Château") << true;
}

void TestExportValidation::usableExportIds()
{
    QFETCH(QString, id);
    QFETCH(bool, usable);
    QCOMPARE(isUsableExportId(id), usable);
}

// An unknown id and a null one both give an empty export id, which is itself no usable folder
// name.
void TestExportValidation::exportIdOfMissingScene()
{
    const Tour tour = tourOf({QStringLiteral("Hall")});
    QCOMPARE(exportIdOfScene(tour, QStringLiteral("0123456789abcdef0123456789abcdef")), QString());
    QCOMPARE(exportIdOfScene(tour, QString()), QString());
}

void TestExportValidation::imageWithoutSuffix_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("refused");
    QTest::newRow("no suffix") << "kitchen" << true;
    QTest::newRow("suffix") << "kitchen.jpg" << false;
    QTest::newRow("two suffixes") << "kitchen.v2.jpg" << false;
}

void TestExportValidation::imageWithoutSuffix()
{
    QFETCH(QString, image);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    Tour tour = tourOf({QStringLiteral("Kitchen")});
    // The message quotes the path, so links in the temporary folder's own path are resolved first.
    // The image is never created and canonicalFilePath() is empty for a missing file, hence the
    // folder is resolved and the name appended.
    const QString path = QFileInfo(dir.path()).canonicalFilePath() + "/" + image;
    tour.scene(0).setImagePath(path);
    const QString message = exportValidationError(tour, dir.filePath("out"));
    if (refused)
        QCOMPARE(message,
                 "The image of the following scene has no suffix such as .jpg, so its faces cannot be kept "
                 "beside it: Kitchen ("
                     + path + ")");
    else
        QCOMPARE(message, QString());
}

// Hall gets three links: one to Kitchen, one to an id no scene has, and one with no destination.
// Only the second may warn, since a link not yet set has lost nothing.
void TestExportValidation::linksToMissingScenesWarn()
{
    Tour tour = tourOf({QStringLiteral("Hall"), QStringLiteral("Kitchen")});
    Node kept;
    kept.setType(3);
    kept.setTitle("To the kitchen");
    kept.setDestId(tour.scene(1).id());
    Node lost = kept;
    lost.setTitle("To the cellar");
    lost.setDestId("0123456789abcdef0123456789abcdef");
    Node unset;
    unset.setType(3);
    tour.scene(0).nodes() << kept << lost << unset;
    QCOMPARE(exportWarnings(tour),
             QStringList{"The link \"To the cellar\" in scene Hall leads to a scene that no longer exists"});
    // Removing Kitchen leaves the link to it in Hall with its old id, so that link now warns as
    // well: two warnings, with the unset link still silent.
    QVERIFY(tour.removeScene(tour.scene(1).id()));
    QCOMPARE(exportWarnings(tour).size(), 2);
}

QTEST_GUILESS_MAIN(TestExportValidation)
#include "tst_exportvalidation.moc"
