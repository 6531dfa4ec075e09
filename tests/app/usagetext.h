#ifndef USAGETEXT_H
#define USAGETEXT_H

#include "app/version.h"

#include <QByteArray>

// What the program must print for -h, byte for byte.
inline const QByteArray usageText = "vantora [-h] [-n|N] [-f|F] [PROJECT.vtp]\n"
                                    " -N       Use Native File Dialog (default)\n"
                                    " -n       Use System File Dialog\n"
                                    " -f       Use in-built Fonts\n"
                                    " -F       Use System Fonts (default)\n"
                                    " PROJECT.vtp  Open this project\n"
                                    "Vantora " VANTORA_VERSION "\n";

#endif
