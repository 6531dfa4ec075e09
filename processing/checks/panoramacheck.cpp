/*
 * Decides from a file's structure and header, not from decoded pixels, whether it can serve as a
 * panorama. A path is first opened as a regular file; the open device is then tried as JPEG, as
 * PNG and last through QImageReader, and the outcome is kept as a verdict, a reason and a size.
 * The text methods turn these into messages for the user.
 */
#include "processing/checks/panoramacheck.h"

#include "processing/checks/jpegstructure.h"
#include "processing/checks/pngstructure.h"
#include "processing/resultcode.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString sizeText(qint64 width, qint64 height)
{
    return QStringLiteral("%1 x %2 pixels").arg(width).arg(height);
}

} // namespace

// The file must already carry its name. On success the QFile owns the descriptor and closes it; on
// failure it is closed here.
bool PanoramaCheck::openRegularFile(QFile &file)
{
    // Opened without blocking, so a named pipe with no writer does not hold the
    // caller; then the open file itself is asked what it is, so nothing can be
    // swapped in between the question and the reading.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

PanoramaCheck PanoramaCheck::inspect(const QString &path)
{
    QFile file(path);
    struct stat status;
    // Asked first only to give a more exact reason. stat follows symbolic links, so a link to an
    // ordinary file passes, and a missing path falls through to be reported as one that cannot be
    // opened.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        PanoramaCheck check;
        check.m_path = path;
        check.refuse(NotRegularFile, QStringLiteral("it is not a regular file"));
        return check;
    }
    if (!openRegularFile(file)) {
        PanoramaCheck check;
        check.m_path = path;
        check.refuse(CannotOpen, QStringLiteral("it cannot be opened"));
        return check;
    }
    return inspect(file, path);
}

PanoramaCheck PanoramaCheck::inspect(QIODevice &device, const QString &path)
{
    PanoramaCheck check;
    check.m_path = path;
    const qint64 fileSize = device.size();

    const JpegStructure jpeg = JpegStructure::read(device);
    // NotJpeg means the two opening bytes did not match, so a broken JPEG is reported as damaged
    // and never tried as another format.
    const PngStructure png = jpeg.state() == JpegStructure::NotJpeg ? PngStructure::read(device) : PngStructure();
    if (jpeg.state() != JpegStructure::NotJpeg) {
        if (jpeg.state() == JpegStructure::CutShort)
            check.refuse(CutShort, QStringLiteral("the file is cut short: it has no end-of-image marker"));
        else if (jpeg.state() == JpegStructure::Damaged)
            check.refuse(Damaged, QStringLiteral("its JPEG markers are damaged"));
        else
            check.m_size = QSize(jpeg.width(), jpeg.height());
        // For 8000 x 4000 with 2 x 2 sampling the floor is 500 * 250 / 8 = 15625 bytes: a file of
        // 15624 is refused, one of 15625 passes.
        if (check.isUsable() && fileSize < jpeg.minimumBytes())
            check.refuse(SizeClaimTooLarge,
                         QStringLiteral("its header claims %1, more than its %2 bytes can hold")
                             .arg(sizeText(jpeg.width(), jpeg.height()))
                             .arg(fileSize));
    } else if (png.state() != PngStructure::NotPng) {
        if (png.state() == PngStructure::CutShort)
            check.refuse(CutShort, QStringLiteral("the file is cut short: it has no IEND chunk"));
        else if (png.state() == PngStructure::Damaged)
            check.refuse(Damaged, QStringLiteral("its PNG chunks are damaged"));
        else if (png.imageDataBytes() < png.minimumImageDataBytes())
            check.refuse(SizeClaimTooLarge,
                         QStringLiteral("its header claims %1, more than its %2 bytes of image data can hold")
                             .arg(sizeText(png.width(), png.height()))
                             .arg(png.imageDataBytes()));
        if (png.state() == PngStructure::Whole)
            check.m_size = QSize(int(png.width()), int(png.height()));
    } else {
        // The structure readers have moved the position, and the image reader detects the format
        // from where the device stands.
        device.seek(0);
        QImageReader reader(&device);
        if (!reader.canRead())
            check.refuse(NotAnImage,
                         fileSize == 0 ? QStringLiteral("the file is empty")
                                       : QStringLiteral("it is not an image the program can read"));
        else
            check.m_size = reader.size();
    }

    // A reader that cannot tell the size leaves it invalid (-1 x -1); without the isValid() test
    // such a file would be refused as too small.
    if (check.isUsable() && check.m_size.isValid() && (check.m_size.width() < 2 || check.m_size.height() < 2))
        check.refuse(TooSmall,
                     QStringLiteral("it is %1; a panorama needs at least 2 on each side")
                         .arg(sizeText(check.m_size.width(), check.m_size.height())));
    // Rewound so the caller can read the same open device from its first byte.
    device.seek(0);
    return check;
}

// A later call replaces the earlier reason, so checks that follow a possible refusal ask
// isUsable() first.
void PanoramaCheck::refuse(Verdict verdict, const QString &reason)
{
    m_verdict = verdict;
    m_reason = reason;
}

bool PanoramaCheck::hasPanoramaRatio(const QSize &size)
{
    // An unknown size counts as fitting, so it raises no warning.
    if (!size.isValid() || size.isEmpty())
        return true;
    // The tolerance is a percentage of twice the height: 4100 x 2000 is 100 off 4000, or 2.5
    // percent. 64-bit values keep the multiplications from overflowing.
    const qint64 twiceHeight = 2 * qint64(size.height());
    return qAbs(size.width() - twiceHeight) * 100 <= twiceHeight * ratioTolerancePercent;
}

QString PanoramaCheck::problem() const
{
    if (isUsable())
        return QString();
    return resultMessage(ReadEquirectangularFailed) + QStringLiteral(": ") + m_path + QStringLiteral(" (") + m_reason
        + QLatin1Char(')');
}

QString PanoramaCheck::ratioWarning() const
{
    if (!isUsable() || hasPanoramaRatio())
        return QString();
    // The path is joined on outside the arg() call, so a "%1" in a file name is not taken for a
    // placeholder.
    return m_path
        + QStringLiteral(" is %1, not the 2:1 of an equirectangular panorama; its scene will look stretched")
              .arg(sizeText(m_size.width(), m_size.height()));
}
