/*
 * Computes the two map files for a source and face size and streams them back one face pixel at a
 * time. build() walks the face column by column, projects each pixel onto the sphere and writes
 * one entry to each file, and next() counts rows and columns in that same order. load() checks its
 * arguments and the file lengths, then hands over to open(), which checks the header and sets how
 * the requested face is derived. After that next() decodes from the buffer that fillBuffer()
 * refills.
 */
#include "processing/maptranslation.h"

#include "processing/mapfilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <vector>

namespace {

const int Magic = 5118;
const int ReadBufferEntries = 65536 / MapTranslation::EntryBytes;

// The map contents depend on these exact ten-digit values, not on the true
// pi/4, pi/2 and pi: changing them would silently invalidate every cached map.
const double QuarterPi = 0.7853981635;
const double HalfPi = 1.570796327;
const double Pi = 3.141592654;

// Turns a longitude/latitude pair into the source pixel and its hundredths and
// appends them to the map file.
inline void writeSourcePoint(MapFileWriter &writer, double longitude, double latitude,
                             double widthSpan, double heightSpan)
{
    double u = longitude / Pi;
    double v = latitude / HalfPi;
    while (v < -1) {
        v += 2;
        u += 1;
    }
    while (v > 1) {
        v -= 2;
        u += 1;
    }
    // Longitudes past the seam come back by a full turn, which is 2 here. For the first pixel of
    // the axis map u is 1.25; it becomes -0.75 and, with a widthSpan of 4000, lands near x = 500.
    while (u < -1)
        u += 2;
    while (u > 1)
        u -= 2;
    const double x = (0.5 * u + 0.5) * widthSpan;
    const double y = (0.5 * v + 0.5) * heightSpan;
    const double xWhole = std::trunc(x);
    const double yWhole = std::trunc(y);
    // The fraction is cut, not rounded, so it stays between 0 and 99: x = 1500.257 is stored as
    // 1500 and 25.
    writer.writeEntry(int(xWhole), int(yWhole), int((x - xWhole) * 100), int((y - yWhole) * 100));
}

quint16 readUInt16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

} // namespace

bool MapTranslation::sizesFit(int width, int height, int faceSize)
{
    return width <= MaxSourceSide && height <= MaxSourceSide && faceSize <= MaxFaceSize;
}

qint64 MapTranslation::fileLength(int faceSize)
{
    // Widened before multiplying, since 65535 squared alone overflows a 32-bit int.
    return HeaderBytes + qint64(EntryBytes) * faceSize * faceSize;
}

MapTranslation::MapTranslation()
{
    m_cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!m_cacheFolder.isEmpty())
        QDir(m_cacheFolder).mkpath(QStringLiteral("."));
    m_endEntry.face = MapEntry::EndOfMap;
}

MapTranslation::~MapTranslation()
{
    resetReading();
}

QString MapTranslation::fileName(int face, int width, int height, int faceSize) const
{
    // Faces 0 to 3 share one file and 4 and 5 the other, which is why build() and exists() need
    // only ask for faces 0 and 4.
    const QString suffix = uint(face) < 4 ? QStringLiteral("_face.map") : QStringLiteral("_axis.map");
    return m_cacheFolder + QStringLiteral("/translationmatrix_") + QString::number(width)
        + QLatin1Char('x') + QString::number(height) + QLatin1Char('_')
        + QString::number(faceSize) + suffix;
}

bool MapTranslation::exists(int width, int height, int faceSize) const
{
    // Only lengths are compared: a missing file reports size 0 and a file cut short falls below
    // the expected length, so both fail here. The header is left to open().
    const qint64 expected = fileLength(faceSize);
    return QFileInfo(fileName(0, width, height, faceSize)).size() == expected
        && QFileInfo(fileName(4, width, height, faceSize)).size() == expected;
}

ResultCode MapTranslation::build(int width, int height, int faceSize)
{
    if (m_cacheFolder.isEmpty())
        return OutputNotDefined;
    if (width <= 0 || height <= 0 || faceSize <= 0)
        return InputNotDefined;
    if (!sizesFit(width, height, faceSize))
        return InsufficientMemory;
    m_abort = false;

    ResultCode result = Success;
    MapFileWriter files[2];
    for (int kind = 0; kind < 2; ++kind) {
        MapFileWriter &file = files[kind];
        if (!file.open(fileName(4 * kind, width, height, faceSize))) {
            result = InvalidMapTranslation;
            break;
        }
        for (int value : {Magic, width, height, faceSize, kind})
            file.writeInt16(value);
    }
    if (result != Success) {
        files[0].close();
        files[1].close();
        return result;
    }
    MapFileWriter &faceFile = files[0];
    MapFileWriter &axisFile = files[1];

    const double c = std::cos(QuarterPi);
    const double s = std::sin(QuarterPi);
    const double widthSpan = width - 1;
    const double heightSpan = height - 1;
    const int size = faceSize;

    // The row coordinate is the same in every column; computing it once per row
    // gives bit-identical values and saves the work in the inner loop.
    std::vector<double> rowA(size);
    std::vector<double> rowASquared(size);
    for (int k = 0; k < size; ++k) {
        // Runs from -s up to just below s; for a size of 4 the steps are -s, -s/2, 0 and s/2. As c
        // and s are practically equal, the face spans 45 degrees to either side of its centre.
        rowA[k] = (double(k) / size - 0.5) * 2 * s;
        rowASquared[k] = rowA[k] * rowA[k];
    }

    for (int j = 0; j < size && result == Success; ++j) {
        const double b = (double(j) / size - 0.5) * 2 * s;
        emit percentUpdate(j * 100 / size);
        QCoreApplication::processEvents();
        if (m_abort)
            result = OperationCancelled; // this column is still written in full

        const double frontLongitude = std::atan2(b, c);
        const double cosFrontLongitude = std::cos(frontLongitude);
        const double bSquared = b * b;
        for (int k = 0; k < size; ++k) {
            const double a = rowA[k];
            // A point at longitude L lies c / cos L from the vertical axis, so the height a is
            // divided by that distance to get the latitude.
            const double frontLatitude = std::atan2(cosFrontLongitude * a, c);
            // The distance from the face centre gives the angle away from the pole. At the centre
            // it is 0, so the latitude is -HalfPi and the entry falls on source row 0; at a corner
            // it is about 54.7 degrees, leaving about -35.3.
            const double axisLatitude = std::atan2(std::sqrt(rowASquared[k] + bSquared), c) - HalfPi;
            const double axisLongitude = std::atan2(-a, b) + HalfPi;
            writeSourcePoint(faceFile, frontLongitude, frontLatitude, widthSpan, heightSpan);
            writeSourcePoint(axisFile, axisLongitude, axisLatitude, widthSpan, heightSpan);
        }
        // Write errors are looked at once per column and take precedence over a cancel.
        if (!faceFile.ok() || !axisFile.ok())
            result = InvalidMapTranslation;
    }

    // The single & closes both files even when the first close fails; && would skip the second.
    const bool closed = faceFile.close() & axisFile.close();
    if (result == Success && !closed)
        result = InvalidMapTranslation;
    return result;
}

ResultCode MapTranslation::load(int face, int width, int height, int faceSize)
{
    m_abort = false;
    // Done before the checks, so a refused load leaves no earlier map readable.
    resetReading();
    if (width == 0 || height == 0 || faceSize == 0 || uint(face) > 5)
        return InputNotDefined;
    if (width < 0 || height < 0 || faceSize < 0)
        return InputNotDefined;
    if (!sizesFit(width, height, faceSize))
        return InsufficientMemory;
    // Checked before the files: with no cache folder the names would point at the
    // file system root.
    if (m_cacheFolder.isEmpty())
        return OutputNotDefined;
    if (!exists(width, height, faceSize))
        return InvalidMapTranslation;
    emit progressUpdate(QStringLiteral("Loading Translation Map"));
    return open(face, width, height, faceSize);
}

ResultCode MapTranslation::open(int face, int width, int height, int faceSize)
{
    if (uint(face) > 5)
        return InputNotDefined;
    if (!sizesFit(width, height, faceSize))
        return InsufficientMemory;
    resetReading();

    m_file.setFileName(fileName(face, width, height, faceSize));
    const bool opened = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    uchar header[HeaderBytes] = {};
    const bool headerRead = opened && m_file.read(reinterpret_cast<char *>(header), HeaderBytes) == HeaderBytes;

    const int magic = qint16(readUInt16(header));
    m_width = readUInt16(header + 2);
    m_height = readUInt16(header + 4);
    m_faceSize = readUInt16(header + 6);
    m_kind = qint16(readUInt16(header + 8));
    m_face = face;
    m_row = 0;
    m_column = 0;

    // Compared as unsigned 16-bit values, so a width of 32768 or a face size of 65535 still
    // matches its header field.
    const bool sizesMatch = m_width == quint16(width) && m_height == quint16(height)
        && m_faceSize == quint16(faceSize);
    const bool kindMatches = (m_kind == 0 && face < 4) || (m_kind == 1 && face >= 4);
    if (!headerRead || magic != Magic || !sizesMatch || !kindMatches) {
        m_file.close();
        return InvalidMapTranslation;
    }

    // Whole-pixel offsets of a quarter or half turn. With a width of 4000 the front face ends near
    // column 2499; the back adds 2000 and reaches 4499, which wraps to 499, while right and left
    // stay inside the source without wrapping.
    const int shifts[6] = {0, m_width / 4, m_width / 2, -(m_width / 4), 0, 0};
    m_xShift = shifts[face];
    m_wrapX = face == 2;
    m_mirror = face == 5;
    m_entriesUnread = qint64(m_faceSize) * m_faceSize;
    if (m_buffer.isEmpty())
        m_buffer.resize(ReadBufferEntries * EntryBytes);
    return Success;
}

const MapEntry &MapTranslation::nextFromFile()
{
    if (!fillBuffer())
        return m_endEntry;
    // A successful refill holds at least one entry, so this call takes the inline path and does
    // not come back here.
    return next();
}

bool MapTranslation::fillBuffer()
{
    if (m_entriesUnread <= 0 || !m_file.isOpen())
        return false;
    const qint64 wanted = qMin<qint64>(ReadBufferEntries, m_entriesUnread) * EntryBytes;
    char *data = m_buffer.data();
    qint64 got = 0;
    while (got < wanted) {
        const qint64 n = m_file.read(data + got, wanted - got);
        if (n <= 0)
            break;
        got += n;
    }
    const qint64 entries = got / EntryBytes;
    // A file cut short ends the map at the last whole entry.
    m_entriesUnread = got < wanted ? 0 : m_entriesUnread - entries;
    m_readPos = reinterpret_cast<const uchar *>(data);
    m_readEnd = m_readPos + entries * EntryBytes;
    return entries > 0;
}

void MapTranslation::resetReading()
{
    if (m_file.isOpen())
        m_file.close();
    m_row = 0;
    m_column = 0;
    m_faceSize = 0;
    // Equal pointers with nothing unread make next() return the end entry.
    m_readPos = nullptr;
    m_readEnd = nullptr;
    m_entriesUnread = 0;
}

bool MapTranslation::close()
{
    resetReading();
    return true;
}

void MapTranslation::handleAbort()
{
    // Only raises a flag that build() tests once per column; reading a map goes on regardless.
    m_abort = true;
}
