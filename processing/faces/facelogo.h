#ifndef FACELOGO_H
#define FACELOGO_H

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture painted over the tripod: centred on the down face, covering a given
// number of degrees across, and turned so that its top points to the scene's north.
// The picture is read once, when the logo is made, so the faces it is painted on
// can name its content in their stamp (see FaceStamp) and a changed picture, size
// or turn builds them again. A picture that cannot be used is no logo: faces are
// built without it and problem() says why.
class FaceLogo
{
public:
    static constexpr int DownFace = 5;
    // Larger files are no logo; real ones are a few hundred kilobytes.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    // Raster pictures with more pixels than this are refused before they are decoded.
    static constexpr qint64 MaxPixels = 64 * 1024 * 1024;

    FaceLogo() = default;
    // `turnMillidegrees` is the longitude of north in the scene. An empty path is no
    // logo and no problem.
    static FaceLogo fromFile(const QString &path, int sizeDegrees, int turnMillidegrees);

    bool isSet() const { return !m_data.isEmpty(); }
    QString path() const { return m_path; }
    int sizeDegrees() const { return m_size; }
    int turnMillidegrees() const { return m_turn; }
    // Why a logo that was asked for is not painted, naming the file; empty otherwise.
    QString problem() const { return m_problem; }
    // The lines a face stamp gains for this logo; empty without one.
    QByteArray stamp() const;
    // Width of the logo's longer side on a down face of `faceSide` pixels.
    static double sidePixels(int faceSide, int sizeDegrees);
    // The picture at its size on a down face of `faceSide` pixels, upright; null when
    // it cannot be drawn. SVG pictures are drawn at that size, not scaled from pixels.
    QImage render(int faceSide) const;
    // Paints a picture made by render() for this face's side onto a down face.
    void paint(QImage &downFace, const QImage &rendered) const;

private:
    QString m_path;
    QByteArray m_data;
    QByteArray m_hash;
    bool m_svg = false;
    int m_size = 30;
    int m_turn = 0;
    QString m_problem;
};

#endif
