#ifndef EXPORTICONS_H
#define EXPORTICONS_H

#include <QString>

// Writes the marker image of node types 1..24 (only the unturned ones when baseOnly
// is set) as folder/<type name>.png, size x size. True when every image was saved;
// one failure does not stop the others. Each is written whole, replacing a link
// planted at its name; on a full disk *failure (if given) says so.
bool exportIcons(const QString &folder, int size, bool baseOnly, QString *failure = nullptr);

#endif
