#ifndef VANTORA_GETOPT_H
#define VANTORA_GETOPT_H

// A small POSIX-style option scanner of our own, so the command line behaves the
// same on every platform. Kept in a namespace so it never clashes with the C
// library's getopt and its globals.
namespace Vantora {

extern int optind;
extern int opterr;
extern int optopt;
extern char *optarg;
extern int optreset;

// Returns the next option character, '?' for an unknown option (or a missing
// argument), ':' for a missing argument when optstring starts with ':', and -1 when
// the options are exhausted. Diagnostics go to standard output.
int getopt(int argc, char *const argv[], const char *optstring);

// Puts the scanner back to its initial state (optind 1, opterr 1, nothing pending).
void resetGetopt();

} // namespace Vantora

#endif
