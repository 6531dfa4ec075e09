/*
 * Builds the pair of translation map files for one source and face size, and reads one of them
 * back entry by entry. build() computes shares of columns on several threads, which take turns to
 * append them, while the calling thread reports progress and listens for a cancel. load() checks
 * that both files are complete before open() verifies the header and sets the reading state;
 * nextFromFile() then refills the read buffer whenever it is called for more. The abort flag is
 * cleared at the start of build() and load(), so a cancel affects only the run it arrives in.
 */
#include "processing/maps/maptranslation.h"

#include "processing/backgroundjob.h"
#include "processing/maps/mapcolumns.h"
#include "processing/maps/mapfilewriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Entries computed per share of work: small enough that a Cancel ends the build
// within a few milliseconds, large enough that handing out shares costs nothing.
const qint64 EntriesPerShare = 256 * 1024;
// A whole number of entries, so none is split between two fills.
const int ReadBufferEntries = 65536 / MapTranslation::EntryBytes;

quint16 readUInt16(const uchar *p)
{
    // High byte first, the order MapFileWriter::writeInt16() stores.
    return quint16((p[0] << 8) | p[1]);
}

} // namespace

// The header is five 16-bit values: magic, width, height, face size and kind. Kind is 0 in the
// file for faces 0 to 3 and 1 in the file for faces 4 and 5.
bool MapTranslation::headerMatches(const uchar *header, int width, int height, int faceSize, int face)
{
    const int kind = qint16(readUInt16(header + 8));
    return qint16(readUInt16(header)) == Magic && readUInt16(header + 2) == quint16(width)
        && readUInt16(header + 4) == quint16(height) && readUInt16(header + 6) == quint16(faceSize)
        && kind == (face < 4 ? 0 : 1);
}

bool MapTranslation::sizesFit(int width, int height, int faceSize)
{
    // Upper limits only; build() and load() turn away zero and negative sizes before asking.
    return width <= MaxSourceSide && height <= MaxSourceSide && faceSize <= MaxFaceSize;
}

qint64 MapTranslation::fileLength(int faceSize)
{
    // Widened before multiplying: at six bytes an entry, a face size of 20000 comes to 2.4 billion
    // bytes, more than a 32-bit int holds.
    return HeaderBytes + qint64(EntryBytes) * faceSize * faceSize;
}

MapTranslation::MapTranslation()
{
    m_cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!m_cacheFolder.isEmpty())
        QDir(m_cacheFolder).mkpath(QStringLiteral("."));
    // nextFromFile() returns a reference to this entry once nothing is left to read.
    m_endEntry.face = MapEntry::EndOfMap;
}

MapTranslation::~MapTranslation()
{
    resetReading();
}

QString MapTranslation::fileName(int face, int width, int height, int faceSize) const
{
    const QString suffix = uint(face) < 4 ? QStringLiteral("_face.map") : QStringLiteral("_axis.map");
    return m_cacheFolder + QStringLiteral("/translationmatrix_") + QString::number(width) + QLatin1Char('x')
        + QString::number(height) + QLatin1Char('_') + QString::number(faceSize) + suffix;
}

bool MapTranslation::exists(int width, int height, int faceSize) const
{
    const qint64 expected = fileLength(faceSize);
    // A cancelled build leaves a valid header with fewer columns, so the length is what tells a
    // finished map. With face size 100, stopping after 40 columns leaves 24000 of 60000 entry
    // bytes.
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

    MapFileWriter files[2];
    for (int kind = 0; kind < 2; ++kind) {
        MapFileWriter &file = files[kind];
        // Faces 0 and 4 stand for the two kinds, as fileName() gives each group one file.
        if (!file.open(fileName(4 * kind, width, height, faceSize))) {
            files[0].close();
            return InvalidMapTranslation;
        }
        for (int value : {int(Magic), width, height, faceSize, kind})
            file.writeInt16(value);
    }

    // Columns are computed on every processor, a share of columns at a time, and
    // written strictly in column order: whatever happens, each file on disk is a
    // header followed by whole columns, never a file with gaps.
    const MapColumns columns(width, height, faceSize);
    // Face size 1000 gives 262 columns a share and four shares, the last with 214 columns. Up to
    // face size 512 the whole map is one share.
    const int shareColumns = int(qBound<qint64>(1, EntriesPerShare / faceSize, faceSize));
    const int shares = (faceSize + shareColumns - 1) / shareColumns;
    std::atomic<int> nextShare{0};
    std::mutex turnMutex;
    std::condition_variable turnChanged;
    int turn = 0;
    // Stored by the writing threads and read by the progress callback without the mutex, hence
    // atomic.
    std::atomic<int> columnsWritten{0};
    std::atomic<bool> writeFailed{false};

    const auto work = [&](const BackgroundJob::StopFlag &stop) {
        std::vector<uchar> faceBytes(size_t(shareColumns * columns.columnBytes()));
        std::vector<uchar> axisBytes(faceBytes.size());
        // A share once taken is always written (or skipped after a failure) in its
        // turn, so no thread waits for a share that never comes.
        while (!stop->load()) {
            const int share = nextShare.fetch_add(1);
            if (share >= shares)
                break;
            const int first = share * shareColumns;
            const int count = qMin(shareColumns, faceSize - first);
            columns.compute(first, count, faceBytes.data(), axisBytes.data());
            const qint64 bytes = count * columns.columnBytes();

            std::unique_lock<std::mutex> lock(turnMutex);
            // The mutex stays held through the write, so the two files are touched by one thread
            // at a time.
            turnChanged.wait(lock, [&] { return turn == share; });
            if (!writeFailed.load()) {
                // A single & writes to both files even when the first write fails; && would skip
                // the second.
                const bool written =
                    files[0].writeBytes(faceBytes.data(), bytes) & files[1].writeBytes(axisBytes.data(), bytes);
                if (written) {
                    columnsWritten.store(first + count);
                } else {
                    writeFailed.store(true);
                    stop->store(true);
                }
            }
            // Advanced after a failure too, or threads holding later shares would wait forever.
            ++turn;
            turnChanged.notify_all();
        }
    };

    // Progress is told once per column as the written columns advance. A Cancel
    // heard while column j is reported keeps columns 0 to j and nothing after.
    int reported = 0;
    // Stays -1 unless a cancel is heard, which is how the end of build() tells the two apart.
    int keptColumns = -1;
    const auto reportProgress = [&]() {
        const int written = columnsWritten.load();
        // The flag is tested again for each column because a slot run by the signal may set it. A
        // cancel during the report of column 7 still counts that column, so keptColumns becomes 8.
        while (reported < written && !m_abort) {
            emit percentUpdate(int(qint64(reported) * 100 / faceSize));
            ++reported;
        }
        if (m_abort) {
            keptColumns = reported;
            return true;
        }
        return false;
    };

    bool stopped = false;
    {
        // The work refers to local variables by reference, so the job's scope ends before the
        // files are closed.
        BackgroundJob job(work, BackgroundJob::idealThreads());
        stopped = job.waitProcessingEvents(reportProgress);
    }
    // Reports columns written since the last callback; a cancel can still be heard here.
    if (!stopped && !writeFailed.load())
        reportProgress();

    // Closing flushes and also returns any earlier write failure. Both files must be closed before
    // they are shortened below.
    bool closed = files[0].close() & files[1].close();
    ResultCode result = Success;
    // A write failure outranks a cancel, and the files are then left at whatever length they
    // reached.
    if (writeFailed.load() || !closed) {
        result = InvalidMapTranslation;
    } else if (keptColumns >= 0) {
        result = OperationCancelled;
        // The threads may be ahead of the reports, so columns written beyond the kept ones are cut
        // off. Eight columns of face size 100 keep 4800 bytes after the header.
        const qint64 length = HeaderBytes + keptColumns * columns.columnBytes();
        for (int kind = 0; kind < 2; ++kind) {
            QFile file(fileName(4 * kind, width, height, faceSize));
            if (file.size() > length)
                file.resize(length);
        }
    }
    return result;
}

ResultCode MapTranslation::load(int face, int width, int height, int faceSize)
{
    m_abort = false;
    resetReading();
    // The unsigned cast turns a negative face into a huge number, so one comparison rejects both
    // ends.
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
    // Zeroed so that the fields below read as 0 when the header cannot be read.
    uchar header[HeaderBytes] = {};
    const bool headerRead = opened && m_file.read(reinterpret_cast<char *>(header), HeaderBytes) == HeaderBytes;

    m_width = readUInt16(header + 2);
    m_height = readUInt16(header + 4);
    m_faceSize = readUInt16(header + 6);
    m_kind = qint16(readUInt16(header + 8));
    m_face = face;
    m_row = 0;
    m_column = 0;

    if (!headerRead || !headerMatches(header, width, height, faceSize, face)) {
        m_file.close();
        return InvalidMapTranslation;
    }

    // Faces 0 to 3 share one file, so each gets its own offset in quarter widths: a width of 4096
    // gives 0, 1024, 2048 and -1024.
    const int shifts[6] = {0, m_width / 4, m_width / 2, -(m_width / 4), 0, 0};
    m_xShift = shifts[face];
    m_wrapX = face == 2;
    m_mirror = face == 5;
    // Counted from the face size and not the file length, so reading stops after the last face
    // pixel.
    m_entriesUnread = qint64(m_faceSize) * m_faceSize;
    if (m_buffer.isEmpty())
        m_buffer.resize(ReadBufferEntries * EntryBytes);
    return Success;
}

const MapEntry &MapTranslation::nextFromFile()
{
    if (!fillBuffer())
        return m_endEntry;
    // A successful refill holds at least one whole entry for this call to take.
    return next();
}

bool MapTranslation::fillBuffer()
{
    if (m_entriesUnread <= 0 || !m_file.isOpen())
        return false;
    const qint64 wanted = qMin<qint64>(ReadBufferEntries, m_entriesUnread) * EntryBytes;
    char *data = m_buffer.data();
    qint64 got = 0;
    // One read may return fewer bytes than asked for, so it is repeated until the buffer is full,
    // the file ends or an error occurs.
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

// With no unread entries and no buffer range, fillBuffer() reports the end until open() succeeds
// again. The buffer itself is kept for the next map.
void MapTranslation::resetReading()
{
    if (m_file.isOpen())
        m_file.close();
    m_row = 0;
    m_column = 0;
    m_faceSize = 0;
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
    // Only raises the flag; build() acts on it at its next progress report.
    m_abort = true;
}
