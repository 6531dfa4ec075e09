/*
 * Looks at the shared stop flag before each low-level read or write and, once it is set, returns
 * -1 with an error string, which callers see as an ordinary file error; a null flag disables the
 * check.
 */
#include "processing/files/abortablefile.h"

AbortableFile::AbortableFile(const QString &name, std::shared_ptr<const std::atomic<bool>> stop)
    : QFile(name)
    , m_stop(std::move(stop))
{
}

qint64 AbortableFile::readData(char *data, qint64 maxSize)
{
    if (m_stop && m_stop->load(std::memory_order_relaxed)) {
        setErrorString(QStringLiteral("Reading stopped"));
        return -1;
    }
    return QFile::readData(data, maxSize);
}

qint64 AbortableFile::writeData(const char *data, qint64 size)
{
    if (m_stop && m_stop->load(std::memory_order_relaxed)) {
        setErrorString(QStringLiteral("Writing stopped"));
        return -1;
    }
    return QFile::writeData(data, size);
}
