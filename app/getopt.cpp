/*
 * Scans short options one character per call, keeping its position in globals: optind is the
 * current argument, place the next character inside it. For "-nf" the first call returns 'n' and
 * leaves optind at 1; the second returns 'f' and moves it to 2. Callers repeat until -1, then find
 * the remaining arguments from optind on.
 */
#include "app/getopt.h"

#include <cstdio>
#include <cstring>

namespace Vantora {

int optind = 1;
int opterr = 1;
int optopt = 0;
char *optarg = nullptr;
int optreset = 0;

namespace {
char emptyText[] = "";
char *place = emptyText; // scan position inside the current argument
} // namespace

int getopt(int argc, char *const argv[], const char *optstring)
{
    if (optreset || *place == '\0') {
        optreset = 0;
        // A non-option argument ends the scan with optind still on it, whereas "--" is stepped
        // past below.
        if (optind >= argc || *(place = argv[optind]) != '-') {
            place = emptyText;
            return -1;
        }
        if (place[1] != '\0' && *++place == '-') {
            ++optind;
            place = emptyText;
            return -1;
        }
    }

    optopt = static_cast<unsigned char>(*place++);
    const char *oli = nullptr;
    if (optopt == ':' || (oli = std::strchr(optstring, optopt)) == nullptr) {
        if (optopt == '-')
            return -1;
        if (*place == '\0')
            ++optind;
        if (opterr && *optstring != ':')
            std::printf("illegal option -- %c\n", optopt);
        return '?';
    }

    if (*++oli != ':') {
        optarg = nullptr;
        if (*place == '\0')
            ++optind;
        return optopt;
    }

    // The option's argument is the rest of this word, as in "-ofile", or else the whole next one.
    if (*place != '\0') {
        optarg = place;
    } else if (argc <= ++optind) {
        place = emptyText;
        if (*optstring == ':')
            return ':';
        if (opterr)
            std::printf("option requires an argument -- %c\n", optopt);
        return '?';
    } else {
        optarg = argv[optind];
    }
    place = emptyText;
    ++optind;
    return optopt;
}

void resetGetopt()
{
    optind = 1;
    opterr = 1;
    optopt = 0;
    optarg = nullptr;
    optreset = 0;
    place = emptyText;
}

} // namespace Vantora
