#ifndef SETTINGSFILEWRITER_H
#define SETTINGSFILEWRITER_H

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

using SettingsEntries = QVector<QPair<QString, QVariant>>;

// Writes entries, in order, as an INI settings file that replaces target, or leaves
// target exactly as it was and returns false.
//
// The settings store reports no error after a short write, so its output is never
// trusted: it writes a scratch file beside the target, which is read back under a
// name the store has not written and compared with every entry. Only text that
// holds them all, and that a project load would accept, goes to the target, through
// WholeFile (a temporary file beside it, every write checked, synced, read back and
// renamed over it in one step; a link planted at the name is replaced, never written
// through). A full disk, a quota or a failing device therefore never costs the old
// file. A replaced project keeps its permissions.
bool writeSettingsFile(const QString &target, const SettingsEntries &entries);

#endif
