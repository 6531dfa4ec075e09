#ifndef TESTPANORAMA_H
#define TESTPANORAMA_H

#include "processing/faces/face.h"

#include <QColor>

// Six synthetic cube faces, each a solid colour with a band along its top, bottom and
// left image edges, so that both which face shows and which way round it is can be
// read back from a frame. No colour used here, nor any mix of two of them, comes near
// the viewer's grey background: every blue channel stays at or below 150.
class TestPanorama
{
public:
    static constexpr int size = 256;
    static constexpr int band = size / 16;

    static const QColor topBand;
    static const QColor bottomBand;
    static const QColor leftBand;

    // The default colours, in face order front, right, back, left, up, down.
    static QColor background(int face);
    // A second set, for telling one scene from the next.
    static QColor otherBackground(int face);

    explicit TestPanorama(bool other = false);

    Face faces[6];
};

#endif
