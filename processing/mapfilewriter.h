#ifndef MAPFILEWRITER_H
#define MAPFILEWRITER_H

#include <QFile>
#include <QString>

#include <memory>

// Writes one translation map file through a fixed 64 KiB buffer: a map holds
// millions of six-byte entries, far too many for one device call each.
// Values are stored big-endian, as a default QDataStream would write them.
class MapFileWriter
{
public:
    static constexpr int BufferSize = 64 * 1024;

    MapFileWriter();
    ~MapFileWriter();

    bool open(const QString &path);
    void writeInt16(int value);
    inline void writeEntry(int x, int y, int xHundredths, int yHundredths);
    // False once any write has failed; the buffer is then dropped.
    bool flush();
    bool close();
    bool isOpen() const { return m_file.isOpen(); }
    bool ok() const { return m_ok; }

private:
    QFile m_file;
    std::unique_ptr<uchar[]> m_buffer;
    int m_used = 0;
    bool m_ok = true;
};

inline void MapFileWriter::writeEntry(int x, int y, int xHundredths, int yHundredths)
{
    if (m_used > BufferSize - 6)
        flush();
    uchar *p = m_buffer.get() + m_used;
    p[0] = uchar(x >> 8);
    p[1] = uchar(x);
    p[2] = uchar(y >> 8);
    p[3] = uchar(y);
    p[4] = uchar(xHundredths);
    p[5] = uchar(yHundredths);
    m_used += 6;
}

#endif
