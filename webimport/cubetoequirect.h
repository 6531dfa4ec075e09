#ifndef CUBETOEQUIRECT_H
#define CUBETOEQUIRECT_H

#include <QImage>
#include <QVector>

#include <functional>

// The equirectangular panorama that six cube faces show: the inverse of the editor's
// face building. Faces come in the editor's order (front, right, back, left, up,
// down), square and of one size, oriented as the editor and the web viewers keep
// them: the side faces follow each other turning right, the up face meets the front
// along its bottom edge and the down face along its top edge. Column x of the result
// looks at longitude (x / (width - 1) - 1/2) * 360 degrees and row y at latitude
// (1/2 - y / (height - 1)) * 180 degrees, as the editor reads a panorama; every
// pixel is sampled bilinearly from the face it falls on.
//
// `report` is called on the calling thread with the percentage done; when it
// answers true the work stops and a null image is returned.
QImage equirectangularFromCube(const QVector<QImage> &faces, int width, int height,
                               const std::function<bool(int)> &report);

// The same panorama built one face at a time: each pixel is drawn from the one face
// it falls on, so a face can be let go once it is drawn, and nothing but the result
// and the face being drawn is held.
class EquirectangularBuilder
{
public:
    EquirectangularBuilder(int width, int height);
    // True when the result could not be allocated.
    bool isNull() const { return m_result.isNull(); }
    // Draws the pixels that face `index` (0..5) covers. The faces must be square and
    // all of one size. `report` gets the percentage of this face's part; false when
    // it asked to stop or the face does not fit.
    bool addFace(int index, const QImage &face, const std::function<bool(int)> &report);
    // The panorama; the builder is empty afterwards.
    QImage take();

private:
    QImage m_result;
    int m_faceSize = 0;
};

#endif
