#ifndef TOOLMESSAGES_H
#define TOOLMESSAGES_H

#include <QString>

// The command-line tools' exit statuses, which scripts test.
enum ExitStatus { ExitSuccess = 0, ExitFailed = 1, ExitUsage = 2 };

// Standard error of the command-line tools: their own messages, each led by the
// program's name, and nothing of the library's debug traces, which would mix with
// the progress lines.
void toolMessage(const char *program, const QString &text);
void installQuietMessageHandler();

// Answers -h and a bad command line: the usage (after the error) and the version line
// on standard error, and the exit status, 0 or 2; -1 when the command line can be used.
int usageExitStatus(const char *program, bool help, const QString &error, const QString &usage);

#endif
