/*
 * Works through a list of candidate folders once, front to back: next() uses up entries until one
 * can be written and has lost its old stamp. Reasons gather in m_problems, from which the failure
 * message is built.
 */
#include "processing/faces/faceplacechooser.h"

#include "processing/faces/facefolder.h"
#include "processing/faces/facestamp.h"

FacePlaceChooser::FacePlaceChooser(const QString &imagePath)
    : m_imagePath(imagePath)
{
    m_places = FaceFolder::buildPlaces(imagePath, &m_skipped);
    // The places ruled out beforehand open the problem list; m_skipped itself stays unchanged for
    // movedNote().
    m_problems = m_skipped;
}

QString FacePlaceChooser::next(bool preview)
{
    while (m_next < m_places.size()) {
        // Advanced before the checks, so no entry is offered twice.
        const QString folder = m_places.at(m_next++);
        QString problem = FaceFolder::writeProblem(folder);
        // From here on faces change: until the stamp is written again they are not trusted.
        if (problem.isEmpty() && !FaceStamp::remove(folder, preview))
            problem = QStringLiteral("its old stamp could not be removed");
        if (problem.isEmpty())
            return folder;
        m_problems << FaceFolder::problemLine(folder, problem);
    }
    return QString();
}

void FacePlaceChooser::failed(const QString &folder, const QString &reason)
{
    m_problems << FaceFolder::problemLine(folder, reason);
}

QString FacePlaceChooser::unwritableMessage() const
{
    return FaceFolder::unwritableMessage(m_imagePath, m_problems);
}

QString FacePlaceChooser::movedNote(const QString &folder) const
{
    return m_skipped.isEmpty() ? QString() : FaceFolder::movedNote(m_imagePath, folder, m_skipped);
}
