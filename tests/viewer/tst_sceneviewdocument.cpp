// The viewer's markers follow the document they come from: nodes added, removed,
// edited and undone show without anyone asking the viewer to refresh, and a scene
// deleted or a tour replaced while shown leaves the viewer with nothing to read.
#include "probeview.h"
#include "testpanorama.h"

#include "model/tourdocument.h"
#include "ui/commands/changenodecommand.h"
#include "ui/commands/listentrycommand.h"

#include <QUndoStack>
#include <QtTest>

namespace {

// Angles are in millidegrees, so a longitude of 90000 is 90 degrees. Callers keep the returned
// node when they need its id to compare with what the viewer reports.
Node makeNode(int lat, int lon, const QString &title = QString())
{
    Node node;
    // Type 1 has a marker picture. A type without one would draw nothing, and the frame comparison
    // after adding a node would find no difference.
    node.setType(1);
    node.setLat(lat);
    node.setLon(lon);
    node.setTitle(title);
    return node;
}

// Middle of the 400 by 400 view. With the camera at latitude 0, longitude 90000, a node at those
// same angles lies under this point, while one at longitude 200000 is 110 degrees off and cannot
// be hit here.
const QPoint centre(200, 200);

} // namespace

// Each test gets a fresh document with one empty scene and a viewer already following it; only the
// panorama is shared. The tests change the document and then ask the viewer which node id is under
// the centre, so a change that did not reach the viewer shows up as a wrong or missing id.
class TestSceneViewDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void followsNodeEditsAndUndo();
    void otherScenesLeaveTheMarkersAlone();
    void survivesTheShownSceneDeleted();
    void survivesTheTourReplaced_data();
    void survivesTheTourReplaced();
    void survivesTheDocumentGone();
    void setSceneShowsTheGivenNodes();

private:
    TestPanorama *panorama = nullptr;
    ProbeView *view = nullptr;
    TourDocument *document = nullptr;
    QString sceneId;
};

void TestSceneViewDocument::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    panorama = new TestPanorama;
}

void TestSceneViewDocument::cleanupTestCase()
{
    delete panorama;
}

// The order matters: setPanorama ends any following, so followNodes has to come after it.
void TestSceneViewDocument::init()
{
    document = new TourDocument;
    Scene scene;
    scene.setSceneName(QStringLiteral("Hall"));
    sceneId = scene.id();
    document->insertScene(scene);
    view = new ProbeView;
    QVERIFY(view->showAt(QSize(400, 400)));
    view->setPanorama(document->scene(sceneId).nodes(), *panorama);
    view->followNodes(document, sceneId);
    view->setView(0, 90000);
}

// The viewer goes first, while the document it follows still exists. A test may already have
// deleted the document, provided it left the pointer null.
void TestSceneViewDocument::cleanup()
{
    delete view;
    view = nullptr;
    delete document;
    document = nullptr;
}

void TestSceneViewDocument::followsNodeEditsAndUndo()
{
    QVERIFY(view->markerAt(centre).isEmpty());
    const QImage empty = view->frame();

    QUndoStack history;
    const Node door = makeNode(0, 90000, QStringLiteral("Door"));
    // Pushing runs the command at once, so the node is in the document by the next line.
    history.push(NodeListCommand::adding(*document, sceneId, door, QStringLiteral("Add Node")));
    QCOMPARE(view->markerAt(centre), door.id());
    QVERIFY(countDifferences(empty, view->frame()) > 0);

    // Moved away from the centre, then back by undo.
    Node moved = door;
    moved.setLon(200000);
    history.push(new ChangeNodeCommand(*document, sceneId, door, moved, QStringLiteral("Move Node")));
    QVERIFY(view->markerAt(centre).isEmpty());
    history.undo();
    QCOMPARE(view->markerAt(centre), door.id());

    // A changed title is what the marker's tooltip reads.
    Node renamed = door;
    renamed.setTitle(QStringLiteral("Front door"));
    // This edit bypasses the undo stack. The renamed copy keeps the id of the original, which is
    // how the document finds the node to update.
    document->updateNode(sceneId, renamed);
    QCOMPARE(view->markerAt(centre), door.id());

    // The undone move is still waiting to be redone; this push discards it, so the next undo
    // brings back the deleted node.
    history.push(NodeListCommand::deleting(*document, sceneId, door.id(), QStringLiteral("Delete Node")));
    QVERIFY(view->markerAt(centre).isEmpty());
    QCOMPARE(countDifferences(empty, view->frame()), 0);
    history.undo();
    QCOMPARE(view->markerAt(centre), door.id());
}

void TestSceneViewDocument::otherScenesLeaveTheMarkersAlone()
{
    Scene other;
    document->insertScene(other);
    // Same direction as the camera, so the marker would be hit if the viewer took nodes from any
    // scene but its own.
    document->insertNode(other.id(), makeNode(0, 90000));
    QVERIFY(view->markerAt(centre).isEmpty());

    const Node here = makeNode(0, 90000);
    document->insertNode(sceneId, here);
    QCOMPARE(view->markerAt(centre), here.id());
    document->removeNode(other.id(), document->scene(other.id()).nodes().first().id());
    QCOMPARE(view->markerAt(centre), here.id());
}

void TestSceneViewDocument::survivesTheShownSceneDeleted()
{
    const Node door = makeNode(0, 90000);
    document->insertNode(sceneId, door);
    QCOMPARE(view->markerAt(centre), door.id());

    // No clearScene first: the viewer lets go of the scene by itself.
    QVERIFY(document->removeScene(sceneId));
    QVERIFY(view->followedSceneId().isEmpty());
    QVERIFY(view->markerAt(centre).isEmpty());
    // The picture is not compared: painting once more is the check that nothing of the removed
    // scene is still needed.
    view->frame();

    // Put back, it is a scene like any other: the viewer follows it only when told.
    Scene back;
    document->insertScene(back);
    document->insertNode(back.id(), makeNode(0, 90000));
    QVERIFY(view->markerAt(centre).isEmpty());
}

// Both rows expect an empty centre, for different reasons: either the followed scene is gone, or
// it is still followed but its node has moved away.
void TestSceneViewDocument::survivesTheTourReplaced_data()
{
    QTest::addColumn<bool>("keepScene");
    QTest::newRow("other tour") << false;
    QTest::newRow("same scene read again") << true;
}

void TestSceneViewDocument::survivesTheTourReplaced()
{
    QFETCH(bool, keepScene);
    const Node door = makeNode(0, 90000);
    document->insertNode(sceneId, door);

    Tour replacement;
    if (keepScene) {
        replacement = document->tour();
        // Changes only the copy; the document keeps the node at 90000 until replace is called.
        replacement.scenes().first().nodes().first().setLon(200000);
    } else {
        Scene scene;
        // Placed where the camera looks, so an empty centre shows that the viewer did not switch
        // to the new tour's scene.
        scene.nodes().append(makeNode(0, 90000));
        replacement.scenes().append(scene);
    }
    document->replace(replacement);
    QVERIFY(view->markerAt(centre).isEmpty());
    QCOMPARE(view->followedSceneId(), keepScene ? sceneId : QString());
    view->frame();

    // In the row that keeps the scene the viewer is still following it here, so the reset itself
    // has to end that.
    document->reset();
    QVERIFY(view->followedSceneId().isEmpty());
    QVERIFY(view->markerAt(centre).isEmpty());
    view->frame();
}

void TestSceneViewDocument::survivesTheDocumentGone()
{
    const Node door = makeNode(0, 90000);
    document->insertNode(sceneId, door);
    delete document;
    // Keeps cleanup from deleting the document a second time.
    document = nullptr;
    // The copy stays on screen; nothing of the document is read any more.
    QCOMPARE(view->markerAt(centre), door.id());
    view->frame();
}

void TestSceneViewDocument::setSceneShowsTheGivenNodes()
{
    const Node shown = makeNode(0, 90000);
    view->setPanorama({shown}, *panorama);
    view->setView(0, 90000);
    QVERIFY(view->followedSceneId().isEmpty());
    // The document's scene is no longer followed.
    document->insertNode(sceneId, makeNode(0, 90000));
    // Both nodes lie in the same direction, so only the id tells which one the viewer holds.
    QCOMPARE(view->markerAt(centre), shown.id());
    QVERIFY(view->clearScene());
    QVERIFY(view->markerAt(centre).isEmpty());
}

QTEST_MAIN(TestSceneViewDocument)
#include "tst_sceneviewdocument.moc"
