#ifndef PROJECTARGUMENT_H
#define PROJECTARGUMENT_H

#include <QString>

// The project named on the command line: the first argument from `first` on whose
// name ends in ".vtp" (any case), as an absolute path; empty when there is none.
// Other arguments stay ignored, as they always were.
QString projectArgument(int argc, char *const argv[], int first);

#endif
