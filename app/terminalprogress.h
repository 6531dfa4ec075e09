#ifndef TERMINALPROGRESS_H
#define TERMINALPROGRESS_H

#include "export/exportprogress.h"

#include <cstdio>

// Progress of a command-line export on a stream: one line per step, and on a
// terminal the current line redrawn in place with the scene's percentage.
class TerminalProgress : public ExportProgress
{
public:
    TerminalProgress(std::FILE *stream, bool terminal, int sceneCount);
    ~TerminalProgress() override;

    void setText1(const QString &text) override;
    void setProgress(int percent) override;
    void advanceProgressBase(int step) override;

    // Ends the line being redrawn, so a message can follow on a line of its own.
    void finishLine();

private:
    void draw(bool final);

    std::FILE *stream;
    bool terminal;
    int sceneCount;
    int stepsDone = 0;
    int percent = -1;
    bool lineOpen = false;
    QString text;
};

#endif
