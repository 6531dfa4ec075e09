#ifndef MAPTRANSLATION_H
#define MAPTRANSLATION_H

#include "processing/resultcode.h"
#include "processing/maps/mapentry.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QObject>
#include <QString>

// Cached translation maps between cube faces and an equirectangular source of a
// given size. Two files per (W, H, S): the face map (front; right, back and left are
// derived by shifting) and the axis map (up; down is derived by mirroring).
class MapTranslation : public QObject
{
    Q_OBJECT
public:
    // The files carry source coordinates as signed 16-bit values, so the largest
    // source column or row is 32767; face rows and columns are unsigned 16-bit.
    static constexpr int MaxSourceSide = 32768;
    static constexpr int MaxFaceSize = 65535;
    static constexpr int HeaderBytes = 10;
    static constexpr int EntryBytes = MapEntry::StoredBytes;
    static constexpr int Magic = 5118;

    // False when a source of width x height or a face of faceSize cannot be carried
    // by the map format (zero or negative sizes are left to the callers' own checks).
    static bool sizesFit(int width, int height, int faceSize);
    static qint64 fileLength(int faceSize);

    MapTranslation();
    ~MapTranslation() override;

    QString fileName(int face, int width, int height, int faceSize) const;
    bool exists(int width, int height, int faceSize) const;
    ResultCode build(int width, int height, int faceSize);

    ResultCode load(int face, int width, int height, int faceSize);
    ResultCode open(int face, int width, int height, int faceSize);
    const MapEntry &next();
    bool close();

    QString cacheFolder() const { return m_cacheFolder; }

signals:
    void progressUpdate(QString message);
    void percentUpdate(int percent);

public slots:
    void handleAbort();

private:
    // True when a stored header names these sizes and the map kind serving face.
    static bool headerMatches(const uchar *header, int width, int height, int faceSize, int face);
    const MapEntry &nextFromFile();
    bool fillBuffer();
    void resetReading();

    bool m_abort = false;
    QString m_cacheFolder;

    // Reading state. Entries are decoded straight from m_buffer; the buffer never
    // holds more than the entries left in the open map, so an empty buffer with
    // nothing left to read means the map is exhausted.
    QFile m_file;
    QByteArray m_buffer;
    const uchar *m_readPos = nullptr;
    const uchar *m_readEnd = nullptr;
    qint64 m_entriesUnread = 0;

    int m_width = 0;
    int m_height = 0;
    int m_faceSize = 0;
    int m_face = 0;
    int m_kind = 0;
    int m_row = 0;
    int m_column = 0;

    // How the requested face is derived from the stored one.
    int m_xShift = 0;
    bool m_wrapX = false;
    bool m_mirror = false;

    MapEntry m_entry;
    MapEntry m_endEntry;
};

// Called once per face pixel, so the common case decodes inline from the buffer.
inline const MapEntry &MapTranslation::next()
{
    if (m_readPos == m_readEnd)
        return nextFromFile();

    const uchar *p = m_readPos;
    m_readPos += EntryBytes;

    // Derivations run in int: the back face's x + W/2 may exceed 16 bits before it
    // wraps, the result always lies inside the source.
    int x = qint16(quint16((p[0] << 8) | p[1]));
    int y = qint16(quint16((p[2] << 8) | p[3]));
    int xHundredths = qint8(p[4]);
    int yHundredths = qint8(p[5]);

    x += m_xShift;
    if (m_wrapX && x >= m_width)
        x -= m_width;
    int row = m_row;
    if (m_mirror) {
        y = m_height - y - 1;
        yHundredths = 100 - yHundredths;
        row = m_faceSize - row - 1;
    }

    m_entry.face = quint8(m_face);
    m_entry.row = quint16(row);
    m_entry.column = quint16(m_column);
    m_entry.x = qint16(x);
    m_entry.xHundredths = qint8(xHundredths);
    m_entry.y = qint16(y);
    m_entry.yHundredths = qint8(yHundredths);

    if (++m_row == m_faceSize) {
        m_row = 0;
        ++m_column;
    }
    return m_entry;
}

#endif
