#ifndef ABORTABLEFILE_H
#define ABORTABLEFILE_H

#include <QFile>

#include <atomic>
#include <memory>

// A file whose reads fail once a shared stop flag is set. An image decoder reading
// through it runs out of input at its next read and ends quickly, so a decode can be
// cancelled from another thread. Until the flag is set it reads exactly as QFile
// does (it is a QFile, so image readers still pick the format by suffix).
class AbortableFile : public QFile
{
public:
    AbortableFile(const QString &name, std::shared_ptr<const std::atomic<bool>> stop);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    std::shared_ptr<const std::atomic<bool>> m_stop;
};

#endif
