/*
 * Shows the scene view at a known size, draws a frame on demand and reads it back as an image, and
 * supplies the pixel comparisons that tests run on such images. A view has to be on screen before
 * its frame is taken, because drawing needs its OpenGL context. The counting and difference
 * helpers judge each pixel through colourNear.
 */
#include "probeview.h"

#include <QtTest>

#include <cstdlib>

const QColor clearGrey(204, 204, 204);

bool ProbeView::showAt(const QSize &size)
{
    setFixedSize(size);
    show();
    if (!QTest::qWaitForWindowExposed(this))
        return false;
    // The window system may grant another size, which would shift the fixed pixel positions that
    // tests probe.
    return width() == size.width() && height() == size.height();
}

QImage ProbeView::frame()
{
    makeCurrent();
    paintGL();
    return grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

bool colourNear(QRgb pixel, const QColor &expected, int tolerance)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance
        && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describePixel(const QImage &image, const QPoint &point)
{
    const QRgb p = image.pixel(point);
    return QStringLiteral("(%1,%2) is rgb(%3,%4,%5)")
        .arg(point.x())
        .arg(point.y())
        .arg(qRed(p))
        .arg(qGreen(p))
        .arg(qBlue(p));
}

int countColour(const QImage &image, const QColor &colour, int tolerance, const QRect &excluded)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // An empty excluded rectangle contains no point, so passing QRect() counts over the
            // whole image.
            if (!excluded.contains(x, y) && colourNear(image.pixel(x, y), colour, tolerance))
                ++count;
        }
    }
    return count;
}

QRect differenceBox(const QImage &a, const QImage &b, int tolerance)
{
    QRect box;
    // Only the shared top-left part is compared, so a difference in size has to be checked
    // separately.
    const int w = qMin(a.width(), b.width());
    const int h = qMin(a.height(), b.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!colourNear(a.pixel(x, y), QColor(b.pixel(x, y)), tolerance))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

int countDifferences(const QImage &a, const QImage &b, int tolerance)
{
    int count = 0;
    const int w = qMin(a.width(), b.width());
    const int h = qMin(a.height(), b.height());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!colourNear(a.pixel(x, y), QColor(b.pixel(x, y)), tolerance))
                ++count;
        }
    }
    return count;
}

QRect crosshairArea(const QSize &size)
{
    // The crosshair is 0.2 units wide one unit away, about 57 pixels at 400 pixels high
    // for a 70 degree field: keep a margin around that.
    const int half = size.height() * 40 / 400;
    // At 400 by 400, half is 40 and the square covers pixels 160 to 239 both ways; the width only
    // moves its centre.
    return QRect(size.width() / 2 - half, size.height() / 2 - half, 2 * half, 2 * half);
}
