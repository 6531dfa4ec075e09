#ifndef USAGE_H
#define USAGE_H

// Writes the command-line summary to standard output.
void printUsage();

// The last line of every program's usage: the product name and its version.
const char *versionLine();

#endif
