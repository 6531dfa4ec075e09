#ifndef SETTINGSKEYS_H
#define SETTINGSKEYS_H

#include <QLatin1String>

// Keys of the per-user settings store. They outlive any one version of the program,
// so they are spelled in one place only.
namespace SettingsKeys {
const QLatin1String lastFileName("lastfilename"); // current project file, "" if never saved
const QLatin1String lastDir("lastdir"); // project file last chosen in a dialog
const QLatin1String lastImageDir("lastimagedir"); // start of the scene image dialog
const QLatin1String lastOutputFolder("lastoutputfolder"); // start of the export folder dialogs
const QLatin1String webServerCommand("webservercommand");
const QLatin1String webServerFolder("webserverfolder");
const QLatin1String recentProjects("recentprojects"); // File > Recent Projects, newest first
const QLatin1String windowGeometry("windowgeometry"); // the main window's last normal geometry
const QLatin1String windowMaximized("windowmaximized");
const QLatin1String classicDrag("classicdrag"); // the viewer's earlier drag feel
} // namespace SettingsKeys

#endif
