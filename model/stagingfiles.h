#ifndef STAGINGFILES_H
#define STAGINGFILES_H

#include <QString>

class QFileInfo;

// The files a save creates beside a project before the finished one is renamed
// over it: "." + the project's file name + "." + the saving process's id + "." and
// six random characters, and what the settings store adds to such a name (".lock",
// or "." and six more characters). A save that is killed leaves them behind; the
// next save or open of the project removes those whose process is gone.
namespace StagingFiles {

// The path up to the random characters: the project's folder, "/", ".", its file
// name, ".", this process's id and ".".
QString namePrefix(const QFileInfo &project);

// The template for QTemporaryFile: the six X become the random characters.
QString nameTemplate(const QFileInfo &project);

// Removes the staging files of project left by processes that no longer run (and
// any over an hour old). Returns how many were removed.
int removeStale(const QFileInfo &project);

} // namespace StagingFiles

#endif
