#ifndef JPEGSTRUCTURE_H
#define JPEGSTRUCTURE_H

#include <QtGlobal>

class QIODevice;

// What the markers of a JPEG file say about it, read without decoding a pixel.
// A JPEG decoder fills whatever it cannot read with grey and reports success, so a
// file cut short would pass as a whole picture; and a few bytes of header may claim
// a picture of a hundred million pixels. Both are found here from the markers: the
// segments are walked by their lengths up to the first scan, and the end-of-image
// marker is looked for at the end of the file or, failing that, after the scans.
class JpegStructure
{
public:
    enum State { NotJpeg, Damaged, CutShort, Whole };

    static JpegStructure read(QIODevice &device);

    State state() const { return m_state; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The fewest bytes any Huffman-coded file of this frame can take: every MCU
    // costs at least one bit. Arithmetic coding can do better only on pictures no
    // camera takes, so the same floor is asked of every file.
    qint64 minimumBytes() const { return m_minimumBytes; }

private:
    State m_state = NotJpeg;
    int m_width = 0;
    int m_height = 0;
    qint64 m_minimumBytes = 0;
};

#endif
