#ifndef FACEPLACECHOOSER_H
#define FACEPLACECHOOSER_H

#include <QString>
#include <QStringList>

// Picks the face folder a build writes to: beside the image when that folder takes
// files, else the per-user one, moving on when a place turns out unwritable, and
// gathers what was wrong with each place it passed.
class FacePlaceChooser
{
public:
    explicit FacePlaceChooser(const QString &imagePath);

    // The next place that can be written, its old stamp removed; empty when none is left.
    QString next(bool preview);
    // Records why `folder` failed while faces were written.
    void failed(const QString &folder, const QString &reason);
    // Why no place took the faces, naming them all.
    QString unwritableMessage() const;
    // Why the faces went to `folder` rather than beside the image; empty when they did not move.
    QString movedNote(const QString &folder) const;

private:
    QString m_imagePath;
    QStringList m_skipped;
    QStringList m_places;
    QStringList m_problems;
    int m_next = 0;
};

#endif
