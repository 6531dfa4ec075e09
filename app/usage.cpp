/*
 * Prints the editor's usage and supplies the version line, which the command-line tools print too.
 */
#include "app/usage.h"

#include "app/version.h"

#include <cstdio>

void printUsage()
{
    std::printf("vantora [-h] [-n|N] [-f|F] [PROJECT.vtp]\n");
    std::printf(" -N       Use Native File Dialog (default)\n");
    std::printf(" -n       Use System File Dialog\n");
    std::printf(" -f       Use in-built Fonts\n");
    std::printf(" -F       Use System Fonts (default)\n");
    std::printf(" PROJECT.vtp  Open this project\n");
    std::printf("%s\n", versionLine());
    std::fflush(stdout);
}

const char *versionLine()
{
    // The literals are joined at compile time, so VANTORA_VERSION must expand to a string literal;
    // callers must not free the result.
    return "Vantora " VANTORA_VERSION;
}
