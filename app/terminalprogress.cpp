#include "app/terminalprogress.h"

TerminalProgress::TerminalProgress(std::FILE *stream, bool terminal)
    : stream(stream)
    , terminal(terminal)
{
}

TerminalProgress::~TerminalProgress()
{
    finishLine();
}

void TerminalProgress::startScene(int number, int count, const QString &)
{
    scenePrefix = QStringLiteral("[%1/%2] ").arg(number).arg(count);
}

void TerminalProgress::setText1(const QString &newText)
{
    finishLine();
    text = scenePrefix + newText;
    percent = -1;
    draw(false);
}

void TerminalProgress::setProgress(int newPercent)
{
    if (newPercent == percent)
        return;
    percent = newPercent;
    if (terminal)
        draw(false);
}

void TerminalProgress::advanceProgressBase(int step)
{
    // The scene's step, or a later one, is done; what follows is no scene's.
    if (step > 0)
        scenePrefix.clear();
}

void TerminalProgress::finishLine()
{
    if (!lineOpen)
        return;
    if (terminal)
        std::fputs("\n", stream);
    else
        draw(true);
    lineOpen = false;
    std::fflush(stream);
}

void TerminalProgress::draw(bool final)
{
    // A pipe or a log file gets each step once, when it ends; a terminal sees the
    // line grow in place.
    if (!terminal && !final) {
        lineOpen = true;
        return;
    }
    QString line = text;
    if (percent >= 0)
        line += QStringLiteral(" %1%").arg(percent);
    if (terminal)
        std::fprintf(stream, "\r\033[K%s", line.toLocal8Bit().constData());
    else
        std::fprintf(stream, "%s\n", line.toLocal8Bit().constData());
    lineOpen = true;
    std::fflush(stream);
}
