/*
 * Gathers small values in memory and passes them to an unbuffered file when the buffer fills, on
 * close, or ahead of a large run. A failed write leaves m_ok false until the next open(), and data
 * after it is dropped.
 */
#include "processing/maps/mapfilewriter.h"

MapFileWriter::MapFileWriter()
    : m_buffer(new uchar[BufferSize])
{
}

MapFileWriter::~MapFileWriter()
{
    close();
}

bool MapFileWriter::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    m_used = 0;
    m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    return m_ok;
}

void MapFileWriter::writeInt16(int value)
{
    if (m_used > BufferSize - 2)
        flush();
    m_buffer[m_used++] = uchar(value >> 8);
    m_buffer[m_used++] = uchar(value);
}

bool MapFileWriter::writeBytes(const uchar *data, qint64 length)
{
    // Buffered values belong earlier in the file, so they go out first.
    if (!flush())
        return false;
    qint64 done = 0;
    while (done < length && m_ok) {
        const qint64 n = m_file.write(reinterpret_cast<const char *>(data + done), length - done);
        if (n <= 0)
            m_ok = false;
        else
            done += n;
    }
    return m_ok;
}

bool MapFileWriter::flush()
{
    if (m_used > 0 && m_ok && m_file.isOpen())
        m_ok = m_file.write(reinterpret_cast<const char *>(m_buffer.get()), m_used) == m_used;
    // Emptied even after a failure, so writeInt16() cannot run past the buffer.
    m_used = 0;
    return m_ok;
}

bool MapFileWriter::close()
{
    if (!m_file.isOpen())
        return m_ok;
    flush();
    m_file.close();
    return m_ok;
}
