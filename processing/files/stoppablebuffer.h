#ifndef STOPPABLEBUFFER_H
#define STOPPABLEBUFFER_H

#include <QBuffer>

#include <atomic>
#include <memory>

// A memory buffer whose writes fail once a shared stop flag is set, so an image
// encoder writing into it ends at its next write when the work is cancelled.
class StoppableBuffer : public QBuffer
{
public:
    explicit StoppableBuffer(std::shared_ptr<const std::atomic<bool>> stop);

protected:
    qint64 writeData(const char *data, qint64 size) override;

private:
    std::shared_ptr<const std::atomic<bool>> m_stop;
};

#endif
