#ifndef IMPORTOPTIONS_H
#define IMPORTOPTIONS_H

#include <QString>
#include <QStringList>

// The command line of vantora-import:
//   vantora-import [--overwrite] TOUR PROJECT.vtp
struct ImportOptions {
    bool help = false;
    bool overwrite = false; // replace an existing project and its panoramas folder
    QString tour;
    QString projectFile;
    QString error; // set when the command line cannot be used

    static ImportOptions parse(const QStringList &arguments); // without the program name
    static QString usage();
};

#endif
