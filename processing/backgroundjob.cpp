#include "processing/backgroundjob.h"

#include <QCoreApplication>

#include <chrono>

BackgroundJob::BackgroundJob(std::function<void(const StopFlag &)> work)
{
    m_thread = std::thread([this, work = std::move(work)]() {
        work(m_stop);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_finished.notify_all();
    });
}

BackgroundJob::~BackgroundJob()
{
    if (m_thread.joinable()) {
        requestStop();
        m_thread.join();
    }
}

bool BackgroundJob::waitProcessingEvents(const std::function<bool()> &stopWanted)
{
    const bool eventLoop = QCoreApplication::instance() != nullptr;
    for (;;) {
        if (eventLoop)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!m_stop->load() && stopWanted && stopWanted())
            requestStop();
        std::unique_lock<std::mutex> lock(m_mutex);
        // Short rounds: input and repaints are served about fifty times a second.
        if (m_finished.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; }))
            break;
    }
    m_thread.join();
    return m_stop->load();
}
