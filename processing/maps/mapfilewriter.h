#ifndef MAPFILEWRITER_H
#define MAPFILEWRITER_H

#include <QFile>
#include <QString>

#include <memory>

// Writes one translation map file through a fixed 64 KiB buffer, so small values
// do not cost a device call each.
// Values are stored big-endian, as a default QDataStream would write them.
class MapFileWriter
{
public:
    static constexpr int BufferSize = 64 * 1024;

    MapFileWriter();
    ~MapFileWriter();

    bool open(const QString &path);
    void writeInt16(int value);
    // Appends bytes already in file order; large runs go to the device directly.
    bool writeBytes(const uchar *data, qint64 length);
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

#endif
