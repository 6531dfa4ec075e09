#ifndef REALFOLDER_H
#define REALFOLDER_H

#include <QString>

// Folders below a root that really are folders. Exports write into a folder the user
// chose, where an earlier run or anyone else may have left symbolic links: a link found
// on the way is removed (never its target) and a new folder takes its place, so
// nothing is ever written through it.
namespace RealFolder {

// Creates root/relative one folder at a time. The root is taken as it is (it may be a
// link the user chose) and is created with its parents when missing. False when a
// folder cannot be made, or a plain file is in the way (it is left alone).
bool make(const QString &root, const QString &relative);

} // namespace RealFolder

#endif
