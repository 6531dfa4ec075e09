#ifndef IMPORTPROJECTNAME_H
#define IMPORTPROJECTNAME_H

#include <QString>

// The project file File > Import Web Tour proposes for a tour: beside the tour's
// folder, named after the tour's title (made fit for a file name), or after its
// folder when it has none; never after whatever project came last.
QString suggestedProjectFile(const QString &tourFile);

#endif
