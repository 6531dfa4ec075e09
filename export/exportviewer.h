#ifndef EXPORTVIEWER_H
#define EXPORTVIEWER_H

// Where the two viewers' exports differ only in names and texts. What they differ in
// by code (the configuration, the page's substitutions) is left to their exporters.
struct ExportViewer {
    const char *librarySuffix; // the viewer's folder beside the program
    const char *folderDialogTitle; // translated in the main window's context
    const char *progressTitle; // title of the editor's progress dialog
    const char *configurationFile; // "mtour.js", "ptour.js"
    const char *configurationPrefix; // the script text before the JSON
    const char *libraryStepText; // heading of the library files' step
    const char *page; // "mtour.html", "ptour.html", from the template of that name
};

#endif
