#ifndef EXPORTVALIDATION_H
#define EXPORTVALIDATION_H

#include <QString>
#include <QStringList>

class Tour;

// The checks made before an export writes anything. projectFile is the file the tour
// was opened from or saved to ("" for a tour never saved), which the export must not
// write over. Returns the message to show under the title "Error", or an empty string
// when the export may go on.
QString exportValidationError(const Tour &tour, const QString &outputFolder, const QString &projectFile = QString());

// True when the export id names a folder of its own inside the output folder: not
// empty, "." or "..", which would put the scene's tiles into the output folder itself
// or its parent, and not the name of a file or folder the export writes there itself,
// in any case, since a file system that ignores case would mix the two.
bool isUsableExportId(const QString &exportId);

// The export id of the scene with this id, or "" when no scene has it.
QString exportIdOfScene(const Tour &tour, const QString &sceneId);

// Things worth a word that do not stop the export, one line each: links that lead to
// a scene no longer in the tour.
QStringList exportWarnings(const Tour &tour);

#endif
