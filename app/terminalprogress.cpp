#include "app/terminalprogress.h"

TerminalProgress::TerminalProgress(std::FILE *stream, bool terminal, int sceneCount)
    : stream(stream)
    , terminal(terminal)
    , sceneCount(sceneCount)
{
}

TerminalProgress::~TerminalProgress()
{
    finishLine();
}

void TerminalProgress::setText1(const QString &newText)
{
    finishLine();
    text = newText;
    // Scene steps carry their number; it is fixed now, before the step is counted done.
    if (stepsDone < sceneCount && text.startsWith(QLatin1String("Exporting ")))
        text = QStringLiteral("[%1/%2] ").arg(stepsDone + 1).arg(sceneCount) + text;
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
    if (step > 0)
        ++stepsDone;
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
