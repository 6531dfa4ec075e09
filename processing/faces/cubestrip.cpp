/*
 * Checks its arguments, draws the faces into one column and passes the strip to WholeFile.
 */
#include "processing/faces/cubestrip.h"

#include "processing/files/wholefile.h"

#include <QPainter>

ResultCode CubeStrip::write(const QImage faces[6], int size, const int order[6], const QString &path)
{
    if (!order)
        return InvalidPointer;
    if (size <= 0)
        return InvalidTargetImageSize;
    for (int k = 0; k < 6; ++k) {
        // As unsigned, a negative index becomes huge, so one comparison refuses both -1 and 6.
        if (uint(order[k]) > 5)
            return InputNotDefined;
    }
    QImage strip(size, 6 * size, QImage::Format_ARGB32);
    if (strip.isNull())
        return InsufficientMemory;
    // A new QImage's pixels are undefined and would show through transparent parts of a face.
    strip.fill(0);
    QPainter painter(&strip);
    for (int k = 0; k < 6; ++k) {
        const QImage &f = faces[order[k]];
        painter.drawImage(QPoint(0, k * size), f.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    painter.end();
    return WholeFile::writeImage(strip, path) == WholeFile::Written ? Success : WriteFailed;
}
