#ifndef STDOUTCAPTURE_H
#define STDOUTCAPTURE_H

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

// Redirects the process's standard output into a temporary file for the lifetime
// of the object, so tests can check what a function printed.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        file.open();
        std::fflush(stdout);
        saved = dup(fileno(stdout));
        dup2(file.handle(), fileno(stdout));
    }
    ~StdoutCapture() { restore(); }

    QByteArray text()
    {
        restore();
        file.seek(0);
        return file.readAll();
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stdout);
        dup2(saved, fileno(stdout));
        close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

#endif
