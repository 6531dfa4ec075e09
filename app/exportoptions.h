#ifndef EXPORTOPTIONS_H
#define EXPORTOPTIONS_H

#include <QString>
#include <QStringList>

// The command line of vantora-export:
//   vantora-export --marzipano|--pannellum [--overwrite-library-files] PROJECT.vtp OUTPUT_FOLDER
struct ExportOptions {
    enum Viewer { None, Marzipano, Pannellum };

    Viewer viewer = None;
    bool overwriteLibraryFiles = false;
    bool help = false;
    QString projectFile;
    QString outputFolder;
    QString error; // set when the command line cannot be used

    static ExportOptions parse(const QStringList &arguments); // without the program name
    static QString usage();
};

#endif
