#ifndef SETTINGSSTORE_H
#define SETTINGSSTORE_H

#include <QLatin1String>

// The per-user settings store the editor and the map cache share. Changing either
// name would leave every user's settings behind, so they are spelled here only.
namespace SettingsStore {
const QLatin1String organisation("vantora.org");
const QLatin1String application("vantora");
} // namespace SettingsStore

#endif
