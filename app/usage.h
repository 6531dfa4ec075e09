#ifndef USAGE_H
#define USAGE_H

// Writes the command-line summary to standard output.
void printUsage();

#endif
