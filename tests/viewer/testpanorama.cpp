/*
 * Paints six square face images in memory, taking each background from one of two colour tables
 * and the edge bands from colours both sets share.
 */
#include "testpanorama.h"

#include <QPainter>

const QColor TestPanorama::topBand(250, 130, 0);
const QColor TestPanorama::bottomBand(90, 50, 10);
const QColor TestPanorama::leftBand(250, 110, 150);

QColor TestPanorama::background(int face)
{
    static const QColor colours[6] = {QColor(220, 30, 30),  QColor(30, 190, 40), QColor(40, 40, 150),
                                      QColor(230, 210, 20), QColor(0, 140, 140), QColor(140, 20, 140)};
    return colours[face];
}

QColor TestPanorama::otherBackground(int face)
{
    static const QColor colours[6] = {QColor(120, 120, 0), QColor(0, 60, 110),    QColor(160, 90, 60),
                                      QColor(60, 0, 60),   QColor(250, 250, 120), QColor(0, 250, 0)};
    return colours[face];
}

TestPanorama::TestPanorama(bool other)
{
    for (int i = 0; i < 6; ++i) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(other ? otherBackground(i) : background(i));
        QPainter painter(&image);
        painter.fillRect(0, 0, size, band, topBand);
        painter.fillRect(0, size - band, size, band, bottomBand);
        // Painted last, so it owns both left corners: with band at 16, columns 0 to 15 show it at
        // every height.
        painter.fillRect(0, 0, band, size, leftBand);
        painter.end();
        // Assigns only the image part of the Face; anything else it holds stays as constructed.
        static_cast<QImage &>(faces[i]) = image;
    }
}
