#include "processing/backgroundjob.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

BackgroundJob::BackgroundJob(std::function<void(const StopFlag &)> work, int threads)
{
    m_running = qMax(1, threads);
    for (int i = m_running; i > 0; --i) {
        m_threads.emplace_back([this, work]() {
            work(m_stop);
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
            m_finished.notify_all();
        });
    }
}

BackgroundJob::~BackgroundJob()
{
    requestStop();
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

int BackgroundJob::idealThreads()
{
    return int(qBound(1u, std::thread::hardware_concurrency(), 64u));
}

bool BackgroundJob::wait(const std::function<bool()> &stopWanted)
{
    return waitFor(stopWanted, false);
}

bool BackgroundJob::waitProcessingEvents(const std::function<bool()> &stopWanted)
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Events of a worker thread are not this work's to serve: a queued call run from
    // here would reach objects in the middle of their work.
    return waitFor(stopWanted, app && QThread::currentThread() == app->thread());
}

bool BackgroundJob::waitFor(const std::function<bool()> &stopWanted, bool processEvents)
{
    for (;;) {
        if (processEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!m_stop->load() && stopWanted && stopWanted())
            requestStop();
        std::unique_lock<std::mutex> lock(m_mutex);
        // Short rounds: a stop is heard, and progress told, about fifty times a second.
        if (m_finished.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_running == 0; }))
            break;
    }
    const bool stopped = m_stop->load();
    for (std::thread &thread : m_threads)
        thread.join();
    return stopped;
}
