#ifndef REPORTWATCH_H
#define REPORTWATCH_H

#include <QEvent>
#include <QObject>

#include <functional>

// Runs `look` right after each queued report (a text, a percent) has reached the
// progress dialog, before the next one does. A job on a worker thread can pass
// through its steps faster than a timer looks at the dialog.
class ReportWatch : public QObject
{
public:
    ReportWatch(QObject &dialog, std::function<void()> look)
        : look(std::move(look))
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall)
            return false;
        watched->event(event);
        look();
        return true;
    }

private:
    std::function<void()> look;
};

#endif
