#ifndef LIBRARYFILES_H
#define LIBRARYFILES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The viewer files installed beside the program: each viewer's folder holds its
// scripts, our page template and "files.lst", the files an export copies.

// The viewer folders, relative to the folder holding the program.
extern const char *const marzipanoLibrarySuffix; // "/../lib/Vantora/marzipano"
extern const char *const pannellumLibrarySuffix; // "/../lib/Vantora/pannellum"

// The program's folder followed by the suffix, used as built.
QString libraryFolder(const char *suffix);

// Entries of a "files.lst": its non-empty lines, taken exactly as written; lines may
// end in LF, CR LF or CR.
QStringList libraryFileEntries(const QByteArray &list);

// True when the destination holds the file afterwards, or already did and is kept.
bool copyLibraryFile(const QString &source, const QString &destination, bool overwrite);

// Copies every entry of libraryFolder/files.lst into outputFolder, trying all of them;
// true when every entry was copied or kept. A missing list copies nothing.
bool copyLibraryFiles(const QString &libraryFolder, const QString &outputFolder, bool overwrite);

#endif
