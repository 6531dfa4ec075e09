#ifndef MODELID_H
#define MODELID_H

#include <QString>

// Ids of scenes and nodes: 32 lower-case hex digits from a fresh UUID.
QString newModelId();

// Ids read back from files or other objects are only trusted when they are at least
// this long; shorter text is treated as "no id".
constexpr int MinimumModelIdLength = 10;

// The text with braces and hyphens dropped, so ids copied in UUID notation match.
QString cleanModelId(const QString &id);

#endif
