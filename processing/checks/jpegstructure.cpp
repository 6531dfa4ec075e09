#include "processing/checks/jpegstructure.h"

#include <QByteArray>
#include <QIODevice>

#include <cstring>

namespace {

const int ScanChunk = 64 * 1024;

bool isStartOfFrame(int marker)
{
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share
    // the range but are not frames.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandalone(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

int readByte(QIODevice &device)
{
    char c;
    return device.getChar(&c) ? int(uchar(c)) : -1;
}

// The next marker at or after the current position, skipping anything that is not
// one (fill bytes, stray data). -1 when the file ends first.
int nextMarker(QIODevice &device)
{
    int c = readByte(device);
    for (;;) {
        while (c >= 0 && c != 0xFF)
            c = readByte(device);
        if (c < 0)
            return -1;
        while (c == 0xFF)
            c = readByte(device);
        if (c < 0)
            return -1;
        if (c != 0x00)
            return c;
        c = readByte(device);
    }
}

// Entropy-coded data ends at the first 0xFF that is followed by neither a stuffed
// zero, a restart marker nor another 0xFF. Leaves the device just past that marker
// and returns it, or -1 when the file ends inside the data.
int markerAfterScan(QIODevice &device)
{
    bool pendingFF = false;
    for (;;) {
        const qint64 start = device.pos();
        const QByteArray chunk = device.read(ScanChunk);
        if (chunk.isEmpty())
            return -1;
        const uchar *data = reinterpret_cast<const uchar *>(chunk.constData());
        const int size = chunk.size();
        int i = 0;
        if (pendingFF) {
            pendingFF = false;
            i = -1; // the 0xFF ended the last chunk; data[0] is its follower
        }
        while (i < size) {
            if (i >= 0) {
                const void *ff = std::memchr(data + i, 0xFF, size_t(size - i));
                if (!ff)
                    break;
                i = int(static_cast<const uchar *>(ff) - data);
            }
            int j = i + 1;
            while (j < size && data[j] == 0xFF)
                ++j;
            if (j >= size) {
                pendingFF = true;
                break;
            }
            const int follower = data[j];
            if (follower != 0x00 && !(follower >= 0xD0 && follower <= 0xD7)) {
                device.seek(start + j + 1);
                return follower;
            }
            i = j + 1;
        }
    }
}

bool readBytes(QIODevice &device, uchar *to, int count)
{
    return device.read(reinterpret_cast<char *>(to), count) == count;
}

int bigEndian16(const uchar *p)
{
    return (p[0] << 8) | p[1];
}

} // namespace

JpegStructure JpegStructure::read(QIODevice &device)
{
    JpegStructure jpeg;
    const qint64 fileSize = device.size();
    uchar start[2];
    if (!device.seek(0) || !readBytes(device, start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return jpeg;
    jpeg.m_state = Damaged;

    bool frameSeen = false;
    bool scanSeen = false;
    bool tailLooked = false;
    int marker = nextMarker(device);
    for (;;) {
        if (marker < 0) {
            jpeg.m_state = CutShort;
            return jpeg;
        }
        if (marker == 0xD9) {
            if (scanSeen)
                jpeg.m_state = Whole;
            return jpeg;
        }
        if (marker == 0xD8)
            return jpeg;
        if (isStandalone(marker)) {
            marker = nextMarker(device);
            continue;
        }
        uchar lengthBytes[2];
        if (!readBytes(device, lengthBytes, 2)) {
            jpeg.m_state = CutShort;
            return jpeg;
        }
        const int length = bigEndian16(lengthBytes);
        if (length < 2)
            return jpeg;
        const qint64 segmentEnd = device.pos() + length - 2;
        if (segmentEnd > fileSize) {
            jpeg.m_state = CutShort;
            return jpeg;
        }

        if (isStartOfFrame(marker)) {
            // P, Y, X, Nf, then Nf times (id, sampling, table).
            uchar frame[6 + 3 * 255];
            if (frameSeen || length < 8 || length > 8 + 3 * 255 || !readBytes(device, frame, length - 2))
                return jpeg;
            const int components = frame[5];
            if (components < 1 || length != 8 + 3 * components)
                return jpeg;
            int maxH = 1;
            int maxV = 1;
            for (int k = 0; k < components; ++k) {
                const int sampling = frame[6 + 3 * k + 1];
                maxH = qMax(maxH, sampling >> 4);
                maxV = qMax(maxV, sampling & 15);
            }
            jpeg.m_height = bigEndian16(frame + 1);
            jpeg.m_width = bigEndian16(frame + 3);
            // A height of 0 is given later by a DNL marker, which decoders refuse.
            if (jpeg.m_width == 0 || jpeg.m_height == 0)
                return jpeg;
            const qint64 columns = (jpeg.m_width + 8 * maxH - 1) / (8 * maxH);
            const qint64 rows = (jpeg.m_height + 8 * maxV - 1) / (8 * maxV);
            jpeg.m_minimumBytes = columns * rows / 8;
            frameSeen = true;
        }
        if (!device.seek(segmentEnd))
            return jpeg;

        if (marker == 0xDA) {
            if (!frameSeen)
                return jpeg;
            scanSeen = true;
            // Nearly every file ends with its end-of-image marker, which spares
            // reading the scans. Files with data appended (phones add a video) are
            // read through.
            if (!tailLooked) {
                tailLooked = true;
                uchar tail[2];
                if (fileSize - 2 >= segmentEnd && device.seek(fileSize - 2) && readBytes(device, tail, 2)
                    && tail[0] == 0xFF && tail[1] == 0xD9) {
                    jpeg.m_state = Whole;
                    return jpeg;
                }
                if (!device.seek(segmentEnd))
                    return jpeg;
            }
            marker = markerAfterScan(device);
            continue;
        }
        marker = nextMarker(device);
    }
}
