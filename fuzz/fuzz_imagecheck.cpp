// Source image checks on arbitrary bytes: the JPEG and PNG structure readers, the
// panorama check built on them, and the decoder on whatever the check lets through.

#include "fuzzsupport.h"
#include "processing/checks/jpegstructure.h"
#include "processing/checks/panoramacheck.h"
#include "processing/checks/pngstructure.h"

#include <QBuffer>
#include <QImageReader>

// Runs once before the first input; the decoder finds its image plugins through the application
// object made here.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzSupport::require;
    // Wraps the input without copying it, which holds because the buffer is only read and does not
    // outlive this call.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    const JpegStructure jpeg = JpegStructure::read(buffer);
    if (jpeg.state() == JpegStructure::Whole)
        require(jpeg.width() > 0 && jpeg.height() > 0 && jpeg.minimumBytes() >= 0);
    const PngStructure png = PngStructure::read(buffer);
    if (png.state() == PngStructure::Whole)
        require(png.width() > 0 && png.height() > 0 && png.imageDataBytes() <= qint64(size));
    // The two formats begin with different signatures, so at least one reader must turn the input
    // down.
    require(jpeg.state() == JpegStructure::NotJpeg || png.state() == PngStructure::NotPng);

    const PanoramaCheck check = PanoramaCheck::inspect(buffer, QStringLiteral("input"));
    // The check has to rewind the buffer, because the decoder below reads on from its current
    // position.
    require(buffer.pos() == 0);
    require(check.isUsable() == check.problem().isEmpty());
    // Damage seen by either structure reader must reach the verdict and not be hidden behind
    // another problem.
    if (jpeg.state() == JpegStructure::CutShort || png.state() == PngStructure::CutShort)
        require(check.verdict() == PanoramaCheck::CutShort);
    if (!check.isUsable())
        return 0;
    require(check.ratioWarning().isEmpty() == check.hasPanoramaRatio());
    const QSize claimed = check.size();
    if (claimed.isValid())
        require(claimed.width() >= 2 && claimed.height() >= 2);
    if (jpeg.state() == JpegStructure::Whole)
        require(qint64(size) >= jpeg.minimumBytes() && claimed == QSize(jpeg.width(), jpeg.height()));

    // Decoded as the scene pipeline would, when small enough to be quick.
    if (claimed.isValid() && qint64(claimed.width()) * claimed.height() <= 1 << 20) {
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        if (!image.isNull() && (jpeg.state() == JpegStructure::Whole || png.state() == PngStructure::Whole))
            require(image.size() == claimed);
    }
    return 0;
}
