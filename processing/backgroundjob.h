#ifndef BACKGROUNDJOB_H
#define BACKGROUNDJOB_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Runs a piece of work on threads of its own (the same function on each, which
// shares out the work itself) while the calling thread waits for it. The work is told to stop through a shared flag
// that it polls; the caller never returns before the work has ended, so everything the work uses may live on the
// caller's stack.
class BackgroundJob
{
public:
    using StopFlag = std::shared_ptr<std::atomic<bool>>;

    explicit BackgroundJob(std::function<void(const StopFlag &)> work, int threads = 1);
    // Threads worth starting for work that splits well: one per processor.
    static int idealThreads();
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // Blocks until the work ends, without processing any events, so it may be called
    // from a worker thread. About fifty times a second `stopWanted` is asked (on the
    // calling thread, so it may also report progress); once it answers true the stop
    // flag is set (the work still runs to its end). Returns true when the stop flag was set.
    bool wait(const std::function<bool()> &stopWanted);
    // The same, but on the application's main thread the events are processed in
    // between, for callers that still run there; on any other thread it is wait().
    bool waitProcessingEvents(const std::function<bool()> &stopWanted);
    void requestStop() { m_stop->store(true); }

private:
    bool waitFor(const std::function<bool()> &stopWanted, bool processEvents);

    StopFlag m_stop = std::make_shared<std::atomic<bool>>(false);
    std::mutex m_mutex;
    std::condition_variable m_finished;
    int m_running = 0;
    std::vector<std::thread> m_threads;
};

#endif
