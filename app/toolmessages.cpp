/*
 * Sends the command-line tools' messages and usage text to standard error in the local 8-bit
 * encoding, and installs a Qt message handler that drops debug and info lines.
 */
#include "app/toolmessages.h"

#include "app/usage.h"

#include <cstdio>

namespace {

// Only warnings and worse are worth a line on standard error.
void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

void toolMessage(const char *program, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", program, text.toLocal8Bit().constData());
}

void installQuietMessageHandler()
{
    qInstallMessageHandler(quietDebug);
}

int usageExitStatus(const char *program, bool help, const QString &error, const QString &usage)
{
    if (!help && error.isEmpty())
        return -1;
    // Help wins over an error: "-h --bogus" prints the usage without the complaint and gives 0.
    if (!help)
        toolMessage(program, error);
    std::fputs(usage.toLocal8Bit().constData(), stderr);
    std::fprintf(stderr, "%s\n", versionLine());
    return help ? ExitSuccess : ExitUsage;
}
