#ifndef PANORAMACHECK_H
#define PANORAMACHECK_H

#include <QSize>
#include <QString>

class QFile;
class QIODevice;

// Decides, before any pixel is decoded, whether an image file can be a scene's
// panorama. Refused: anything but a regular file (a named pipe or a device would
// block the reader for ever), a file that cannot be opened or is no image, a JPEG
// or PNG that is damaged or cut short, a picture under 2 pixels on a side, and a
// header whose size the file is far too small to hold (a few kilobytes claiming a
// hundred million pixels would otherwise be decoded and cut into faces for
// minutes). A picture that is not 2:1 is usable but earns a warning: an
// equirectangular panorama always is 2:1, anything else looks stretched.
//
// The scene pipeline refuses what this refuses; the exporter also checks every
// scene first, and the editor may ask before it imports.
class PanoramaCheck
{
public:
    enum Verdict { Usable, NotRegularFile, CannotOpen, NotAnImage, Damaged, CutShort, TooSmall, SizeClaimTooLarge };

    static PanoramaCheck inspect(const QString &path);
    // The same for a file opened by openRegularFile (or any other open device),
    // named by path in the messages; afterwards it reads from the start again.
    static PanoramaCheck inspect(QIODevice &device, const QString &path);
    // Opens file (by its name) for reading, failing at once, without waiting for a
    // writer, unless it names a regular file or a link to one.
    static bool openRegularFile(QFile &file);

    Verdict verdict() const { return m_verdict; }
    bool isUsable() const { return m_verdict == Usable; }
    // As the file's header gives it; invalid when the header could not be read.
    QSize size() const { return m_size; }
    // 2:1 within 1 %; also true when the size is unknown.
    bool hasPanoramaRatio() const { return hasPanoramaRatio(m_size); }
    // The one rule for the shape of a panorama, for a size known some other way
    // (a decoded image): the editor's import question, the exporters' warnings and
    // the web import's notes all agree on it. True for an invalid or empty size.
    static bool hasPanoramaRatio(const QSize &size);
    // How far from 2:1 a panorama may be, in per cent of its width: stitching
    // programs often crop a few pixels, which no one sees in the tour.
    static constexpr int ratioTolerancePercent = 1;
    // Why the file is refused, naming it; empty when it is usable.
    QString problem() const;
    // Why the file is refused, without naming it; empty when it is usable.
    QString reason() const { return m_reason; }
    // What is odd about a usable file's shape, naming it; empty when it is 2:1.
    QString ratioWarning() const;

private:
    void refuse(Verdict verdict, const QString &reason);

    QString m_path;
    Verdict m_verdict = Usable;
    QString m_reason;
    QSize m_size;
};

#endif
