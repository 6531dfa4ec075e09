#ifndef SOURCEPROTECTION_H
#define SOURCEPROTECTION_H

#include <QString>

class Tour;

// An export into the folder that holds the project or its photos could write over the
// user's own files: a scene folder named like a photo's folder would get its preview
// strip written over the panorama. Before anything is written, every file the export
// may write is held against the scenes' source images, the project file and the face
// folders kept beside the images. projectFile is the file the tour was opened from or
// saved to, "" for a tour never saved. Returns the message refusing the export, naming
// the file that would be written and what it would destroy, or "" when nothing is in
// the way.
QString sourceOverwriteError(const Tour &tour, const QString &outputFolder, const QString &projectFile);

#endif
