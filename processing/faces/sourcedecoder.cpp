#include "processing/faces/sourcedecoder.h"

#include "processing/backgroundjob.h"
#include "processing/checks/panoramacheck.h"
#include "processing/faces/buildsizes.h"
#include "processing/faces/upscaledimage.h"
#include "processing/files/abortablefile.h"

#include <QImageReader>

ResultCode SourceDecoder::decode(const QString &imagePath, bool preview, const std::atomic<bool> &abort,
                                 QImage &image, QString &problem)
{
    // Decoding a large image takes seconds; it runs beside the event loop and reads
    // through a file that stops delivering data once a Cancel is heard.
    bool tooLarge = false;
    PanoramaCheck check;
    BackgroundJob job([&](const BackgroundJob::StopFlag &stop) {
        AbortableFile file(imagePath, stop);
        // Only a regular file is opened; anything else is refused with the reason.
        check = PanoramaCheck::openRegularFile(file) ? PanoramaCheck::inspect(file, imagePath)
                                                     : PanoramaCheck::inspect(imagePath);
        if (!check.isUsable() || !file.isOpen())
            return;
        QImageReader reader(&file);
        const QSize declared = reader.size();
        if (declared.isValid() && !BuildSizes::fit(declared.width(), declared.height(), preview)) {
            tooLarge = true;
            return;
        }
        image = reader.read();
    });
    if (job.waitProcessingEvents([&abort] { return abort.load(); }) || abort) {
        image = QImage();
        return OperationCancelled;
    }
    if (tooLarge)
        return InsufficientMemory;
    if (!image.isNull())
        return Success;
    problem = check.isUsable() ? resultMessage(ReadEquirectangularFailed) + QStringLiteral(": ") + imagePath
                               : check.problem();
    return ReadEquirectangularFailed;
}

bool SourceDecoder::makeFaceSource(const QImage &image, int upWidth, int upHeight, int builtSize,
                                   UpscaledImage &sampled, QImage &upscaled)
{
    // The six faces read 6 S^2 pixels of the upscaled image (a ninth of that when
    // only the kept pixels are built). When that is less than the image holds
    // (always so for previews) its pixels are computed as the faces ask for them;
    // otherwise scaling the whole image once is cheaper.
    if (6.0 * builtSize * builtSize < double(upWidth) * upHeight)
        sampled = UpscaledImage(image, upWidth, upHeight);
    if (sampled.isNull()) {
        upscaled = image.scaled(upWidth, upHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (upscaled.width() != upWidth || upscaled.height() != upHeight)
            return false;
    }
    return true;
}
