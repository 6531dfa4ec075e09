/*
 * Refuses a write with -1 once the shared flag is set; without a flag, writes go straight to
 * QBuffer.
 */
#include "processing/files/stoppablebuffer.h"

StoppableBuffer::StoppableBuffer(std::shared_ptr<const std::atomic<bool>> stop)
    : m_stop(std::move(stop))
{
}

qint64 StoppableBuffer::writeData(const char *data, qint64 size)
{
    if (m_stop && m_stop->load(std::memory_order_relaxed))
        return -1;
    return QBuffer::writeData(data, size);
}
