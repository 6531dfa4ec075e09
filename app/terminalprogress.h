#ifndef TERMINALPROGRESS_H
#define TERMINALPROGRESS_H

#include "processing/jobprogress.h"

#include <cstdio>

// Progress of a command-line export on a stream: one line per step, and on a
// terminal the current line redrawn in place with the scene's percentage. The lines
// of a scene's step start with its number, such as "[2/5] ".
class TerminalProgress : public JobProgress
{
public:
    TerminalProgress(std::FILE *stream, bool terminal);
    ~TerminalProgress() override;

    void startScene(int number, int count, const QString &sceneName) override;
    void setText1(const QString &text) override;
    void setProgress(int percent) override;
    void advanceProgressBase(int step) override;

    // Ends the line being redrawn, so a message can follow on a line of its own.
    void finishLine();

private:
    void draw(bool final);

    std::FILE *stream;
    bool terminal;
    // "[n/count] " while a scene's step runs, else empty.
    QString scenePrefix;
    int percent = -1;
    bool lineOpen = false;
    QString text;
};

#endif
