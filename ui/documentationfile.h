#ifndef DOCUMENTATIONFILE_H
#define DOCUMENTATIONFILE_H

#include <QString>

// Where a file of the documentation that ships with the program lives, for example
// "README.md" or "docs/manual.md". An installed program finds it in
// share/doc/vantora beside its own bin folder; a program run from its build tree
// finds it in the source tree it was built from.
QString documentationFile(const QString &relativePath);

// The same for a program whose executable lies in `programFolder`.
QString documentationFile(const QString &relativePath, const QString &programFolder);

#endif
