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
// trusted: it writes a staging file beside the target, which is synced to the disk,
// read back under a name the store has not written (it would otherwise answer from
// what it remembers writing) and compared with every entry. Only a staging file that
// holds them all, and that a project load would accept, is renamed over the target
// in one step. A full disk, a quota or a failing device therefore never costs the
// old file.
bool writeSettingsFile(const QString &target, const SettingsEntries &entries);

#endif
