/*
 * Walks a PNG's chunks from the signature to IEND, seeking past their contents and adding up the
 * IDAT lengths. The state starts as NotPng, turns to Damaged once the signature matches, and
 * changes again only where the walk runs off the end or reaches IEND, so a bare return in between
 * reports damage. Checksums are skipped, not compared.
 */
#include "processing/checks/pngstructure.h"

#include <QIODevice>

#include <cstring>

namespace {

const uchar Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const int HeaderDataBytes = 13;

quint32 bigEndian32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool readBytes(QIODevice &device, uchar *to, int count)
{
    return device.read(reinterpret_cast<char *>(to), count) == count;
}

// Channels of each colour type; 0 for types that do not exist.
int channels(int colourType)
{
    switch (colourType) {
    case 0:
        return 1; // grey
    case 2:
        return 3; // RGB
    case 3:
        return 1; // palette
    case 4:
        return 2; // grey and alpha
    case 6:
        return 4; // RGBA
    default:
        return 0;
    }
}

} // namespace

qint64 PngStructure::minimumImageDataBytes() const
{
    // Rows of a filter byte and the packed pixels; interlacing only adds to that.
    const double rowBytes = 1.0 + double((m_width * m_bitsPerPixel + 7) / 8);
    // Worked in double because height times row bytes can pass 64 bits at the largest sizes. A
    // 4000 x 2000 RGB picture of 8 bits has rows of 12001 bytes, 24,002,000 in all, and so needs
    // at least 23257 bytes.
    return qint64(double(m_height) * rowBytes / 1032);
}

PngStructure PngStructure::read(QIODevice &device)
{
    PngStructure png;
    const qint64 fileSize = device.size();
    uchar signature[8];
    if (!device.seek(0) || !readBytes(device, signature, 8) || std::memcmp(signature, Signature, 8) != 0)
        return png;
    png.m_state = Damaged;

    qint64 position = 8;
    bool headerSeen = false;
    for (;;) {
        uchar chunk[8];
        if (!device.seek(position) || !readBytes(device, chunk, 8)) {
            png.m_state = CutShort;
            return png;
        }
        const quint32 length = bigEndian32(chunk);
        // PNG limits a chunk's length to 31 bits.
        if (length > 0x7FFFFFFFu)
            return png;
        const qint64 end = position + 8 + qint64(length) + 4; // data, then the CRC
        if (end > fileSize) {
            png.m_state = CutShort;
            return png;
        }
        const bool isHeader = std::memcmp(chunk + 4, "IHDR", 4) == 0;
        if (isHeader != !headerSeen)
            return png; // IHDR first, and only once
        if (isHeader) {
            uchar data[HeaderDataBytes];
            if (length != HeaderDataBytes || !readBytes(device, data, HeaderDataBytes))
                return png;
            png.m_width = bigEndian32(data);
            png.m_height = bigEndian32(data + 4);
            const int depth = data[8];
            const int channelCount = channels(data[9]);
            // depth & (depth - 1) is zero only for powers of two, which leaves 1, 2, 4, 8 and 16;
            // a depth of 6 gives 4 and is refused.
            if (png.m_width == 0 || png.m_height == 0 || png.m_width > 0x7FFFFFFF || png.m_height > 0x7FFFFFFF
                || channelCount == 0 || depth == 0 || depth > 16 || (depth & (depth - 1)) != 0)
                return png;
            png.m_bitsPerPixel = channelCount * depth;
            headerSeen = true;
        } else if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
            png.m_imageDataBytes += length;
        } else if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            png.m_state = Whole;
            return png;
        }
        // Each step moves on by at least 12 bytes, so even empty chunks cannot keep the loop going
        // for ever.
        position = end;
    }
}
