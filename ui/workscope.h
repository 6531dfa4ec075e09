#ifndef WORKSCOPE_H
#define WORKSCOPE_H

// Marks the main window busy for as long as one long piece of work runs (a scene
// build, a batch build, an export). The work processes events while it runs, so a
// click queued behind the progress dialog can reach a slot; every command that
// starts work or changes the tour looks at the flag first and does nothing while it
// is set.
class WorkScope
{
public:
    explicit WorkScope(bool &busyFlag)
        : flag(busyFlag)
        , previous(busyFlag)
    {
        flag = true;
    }
    ~WorkScope() { flag = previous; }

    WorkScope(const WorkScope &) = delete;
    WorkScope &operator=(const WorkScope &) = delete;

private:
    bool &flag;
    bool previous;
};

#endif
