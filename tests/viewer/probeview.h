#ifndef PROBEVIEW_H
#define PROBEVIEW_H

#include "testpanorama.h"
#include "viewer/sceneviewwidget.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// The scene view as the tests drive it: shown at a fixed size, with a way to draw a
// frame and read it back from the frame buffer.
class ProbeView : public SceneViewWidget
{
public:
    // Shows the widget at exactly this size and waits until it is on screen.
    bool showAt(const QSize &size);
    // Draws a frame into the frame buffer object and reads it back (RGB32).
    QImage frame();
    // Shows the panorama's six faces with the given nodes.
    void setPanorama(const QList<Node> &nodes, const TestPanorama &panorama)
    {
        const Face *f = panorama.faces;
        setScene(nodes, f[0], f[1], f[2], f[3], f[4], f[5]);
    }
};

// The clear colour (0.8, 0.8, 0.8) as it lands in an 8-bit frame buffer.
extern const QColor clearGrey;

bool colourNear(QRgb pixel, const QColor &expected, int tolerance = 24);
QString describePixel(const QImage &image, const QPoint &point);
// Pixels outside `excluded` that are within `tolerance` of `colour`.
int countColour(const QImage &image, const QColor &colour, int tolerance, const QRect &excluded);
// Bounding box of the pixels in which the two frames differ by more than `tolerance`.
QRect differenceBox(const QImage &a, const QImage &b, int tolerance = 16);
// Number of pixels in which the two frames differ by more than `tolerance`.
int countDifferences(const QImage &a, const QImage &b, int tolerance = 16);
// The square around the centre that the crosshair may cover, whatever its picture.
QRect crosshairArea(const QSize &size);

#endif
