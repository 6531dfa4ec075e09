#ifndef ABORTABLEFILE_H
#define ABORTABLEFILE_H

#include <QFile>

#include <atomic>
#include <memory>

// A file whose reads and writes fail once a shared stop flag is set. An image
// decoder or encoder working through it fails at its next read or write and ends
// quickly, so decoding and encoding can be cancelled from another thread. Until
// the flag is set it behaves exactly as QFile does (it is a QFile, so image readers
// still pick the format by suffix).
class AbortableFile : public QFile
{
public:
    AbortableFile(const QString &name, std::shared_ptr<const std::atomic<bool>> stop);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    std::shared_ptr<const std::atomic<bool>> m_stop;
};

#endif
