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

// The entries of libraryFolder/files.lst; none when the list is missing.
QStringList libraryListEntries(const QString &libraryFolder);

// True when the destination holds the file afterwards, or already did and is kept.
// The copy is written whole under a temporary name and renamed into place, so a link
// standing at the destination is replaced, never written through; a link is replaced
// even when overwrite is off, as it is no file of the export's.
bool copyLibraryFile(const QString &source, const QString &destination, bool overwrite);

// Copies every entry of libraryFolder/files.lst into outputFolder, trying all of them;
// true when every entry was copied or kept. A missing list copies nothing. Folders of
// entries are made real folders inside outputFolder, replacing links found there.
// When the disk is full, *failure (if given) is set to a message saying so. Files
// kept (overwrite off) that differ from the library's own in size or content are
// added to *foreign (if given): the page would load them instead of ours.
bool copyLibraryFiles(const QString &libraryFolder, const QString &outputFolder, bool overwrite,
                      QString *failure = nullptr, QStringList *foreign = nullptr);

// What an export says about a kept library file that is not the one it ships.
QString foreignLibraryMessage(const QString &path);

// The message for a file that could not be written because the disk is full.
QString diskFullMessage(const QString &path);

#endif
