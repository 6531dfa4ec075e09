// The six faces through make, save and use on worker threads: every face goes through
// each step once, no more faces are held than allowed, saves stay within their limit,
// and a failure or a stop ends the run with its result.

#include "processing/faces/facepipeline.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Stretches a step so that steps on other threads overlap with it and show in the counters.
void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Counts what the steps see, from any thread.
struct Record {
    std::mutex mutex;
    int made[6] = {};
    int saved[6] = {};
    int used[6] = {};
    int held = 0; // made, not yet through both later steps
    int maxHeld = 0;
    int saving = 0;
    int maxSaving = 0;
    bool wrongImage = false;

    // Both later steps end here with their own array first. The count and the look at the other
    // array happen under one lock, so only the second step to end sees the other's count. If save
    // of face 3 ends first, used[3] is still 0 and held stays; when use ends, saved[3] is 1 and
    // held drops.
    void finishStep(int face, int (&steps)[6], int (&others)[6])
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++steps[face];
        if (others[face] > 0)
            --held;
    }
};

} // namespace

// Each test builds a FacePipeline from lambdas that stand for the three steps, runs it to its end
// on the test's thread, then compares the returned code and what the lambdas counted.
class TestFacePipeline : public QObject
{
    Q_OBJECT

private slots:
    void everyFaceOnceWithinLimits_data();
    void everyFaceOnceWithinLimits();
    void failureEndsTheRun_data();
    void failureEndsTheRun();
    void stopEndsTheRun();
};

void TestFacePipeline::everyFaceOnceWithinLimits_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("maxFaces");
    QTest::addColumn<int>("maxSaving");
    QTest::newRow("one face, two threads") << 2 << 1 << 1;
    QTest::newRow("two faces, two threads") << 2 << 2 << 1;
    QTest::newRow("two faces, four threads") << 4 << 2 << 1;
    // With room for all six faces the face limit never holds anything back, so only the save limit
    // is at work.
    QTest::newRow("all faces, two saves") << 4 << 6 << 2;
    QTest::newRow("one thread") << 1 << 2 << 1;
}

void TestFacePipeline::everyFaceOnceWithinLimits()
{
    QFETCH(int, threads);
    QFETCH(int, maxFaces);
    QFETCH(int, maxSaving);
    Record record;
    const auto make = [&](int face, QImage &image, const BackgroundJob::StopFlag &) {
        pause(5);
        image = QImage(8, 8, QImage::Format_ARGB32);
        // The red value names the face, 120 for face 3 and 200 for face 5, so the later steps can
        // tell when they are handed another face's image.
        image.fill(qRgb(face * 40, 0, 0));
        std::lock_guard<std::mutex> lock(record.mutex);
        ++record.made[face];
        record.maxHeld = qMax(record.maxHeld, ++record.held);
        return Success;
    };
    const auto save = [&](int face, const QImage &image, const BackgroundJob::StopFlag &) {
        {
            std::lock_guard<std::mutex> lock(record.mutex);
            record.maxSaving = qMax(record.maxSaving, ++record.saving);
            if (image.pixel(0, 0) != qRgb(face * 40, 0, 0))
                record.wrongImage = true;
        }
        // Sleeps with the lock released, or saves could not overlap and maxSaving would stay at 1.
        // The wait is longer than those of make and use, so finished faces pile up behind the
        // saves.
        pause(15);
        {
            std::lock_guard<std::mutex> lock(record.mutex);
            --record.saving;
        }
        // finishStep takes the same non-recursive mutex, so the block above must have released it
        // first.
        record.finishStep(face, record.saved, record.used);
        return Success;
    };
    const auto use = [&](int face, const QImage &image, const BackgroundJob::StopFlag &) {
        if (image.pixel(0, 0) != qRgb(face * 40, 0, 0))
            record.wrongImage = true;
        pause(3);
        record.finishStep(face, record.used, record.saved);
        return Success;
    };
    QCOMPARE(FacePipeline(make, save, use, maxFaces, maxSaving).run(threads, nullptr), ResultCode(Success));
    for (int face = 0; face < 6; ++face) {
        QCOMPARE(record.made[face], 1);
        QCOMPARE(record.saved[face], 1);
        QCOMPARE(record.used[face], 1);
    }
    QVERIFY(!record.wrongImage);
    QVERIFY2(record.maxHeld <= maxFaces, qPrintable(QString::number(record.maxHeld)));
    QVERIFY2(record.maxSaving <= maxSaving, qPrintable(QString::number(record.maxSaving)));
    QCOMPARE(record.held, 0);
}

void TestFacePipeline::failureEndsTheRun_data()
{
    QTest::addColumn<int>("failingStep"); // 0 make, 1 save, 2 use
    QTest::newRow("make") << 0;
    QTest::newRow("save") << 1;
    QTest::newRow("use") << 2;
}

void TestFacePipeline::failureEndsTheRun()
{
    QFETCH(int, failingStep);
    std::atomic<int> used{0};
    std::atomic<int> madeAfterFailure{0};
    std::atomic<bool> failed{false};
    // Only face 2 fails, and only in the step the data row picks. The flag is set before the step
    // returns, so a make that begins later is counted.
    const auto outcome = [&](int step, int face) {
        if (step == failingStep && face == 2) {
            failed = true;
            return ResultCode(WriteFailed);
        }
        return ResultCode(Success);
    };
    const auto make = [&](int face, QImage &image, const BackgroundJob::StopFlag &) {
        if (failed.load())
            ++madeAfterFailure;
        image = QImage(4, 4, QImage::Format_RGB32);
        return outcome(0, face);
    };
    const auto save = [&](int face, const QImage &, const BackgroundJob::StopFlag &) { return outcome(1, face); };
    const auto use = [&](int face, const QImage &, const BackgroundJob::StopFlag &) {
        // Counted before the outcome, so a failing use of face 2 counts too: faces 0, 1 and 2 give
        // the limit of 3 checked below.
        ++used;
        return outcome(2, face);
    };
    QCOMPARE(FacePipeline(make, save, use, 1).run(2, nullptr), ResultCode(WriteFailed));
    // One face at a time: nothing after the failing face is made, nor used.
    QCOMPARE(madeAfterFailure.load(), 0);
    QVERIFY(used.load() <= 3);
}

void TestFacePipeline::stopEndsTheRun()
{
    std::atomic<int> made{0};
    std::atomic<bool> stopSeen{false};
    const auto make = [&](int, QImage &image, const BackgroundJob::StopFlag &stop) {
        ++made;
        // A step that notices the stop ends early with OperationCancelled.
        for (int i = 0; i < 200 && !stop->load(); ++i)
            pause(5);
        // Without a stop the wait above ends after 200 rounds of 5 ms, about a second, so a lost
        // stop fails the checks instead of hanging the test.
        if (stop->load()) {
            stopSeen = true;
            return ResultCode(OperationCancelled);
        }
        image = QImage(4, 4, QImage::Format_RGB32);
        return ResultCode(Success);
    };
    int rounds = 0;
    // The callback answers false twice and true the third time, so the stop comes while the first
    // make is waiting. Save and use are left empty because no face gets as far as them.
    const ResultCode result =
        FacePipeline(make, FacePipeline::Step(), FacePipeline::Step(), 1).run(2, [&]() { return ++rounds > 2; });
    QCOMPARE(result, ResultCode(OperationCancelled));
    QVERIFY(stopSeen.load());
    QCOMPARE(made.load(), 1);
}

QTEST_GUILESS_MAIN(TestFacePipeline)
#include "tst_facepipeline.moc"
