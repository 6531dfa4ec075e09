#ifndef COMMANDGATE_H
#define COMMANDGATE_H

#include <QAction>
#include <QObject>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

// The one way the window's commands reach what they do. A command runs only while
// what gave it (an action, a button, a list) is enabled: disabled state alone
// decides what may run, so while long work runs the window disables its commands
// and no slot needs a check of its own. QAction::trigger() and code that invokes
// a slot go past the disabled state; a command connected through here does not.
namespace CommandGate {

// Whether a command given through `source` may run now. An action counts as
// disabled while its group is; a widget while it or any widget around it is.
inline bool isOpen(const QObject *source)
{
    if (const auto *action = qobject_cast<const QAction *>(source))
        return action->isEnabled();
    if (const auto *widget = qobject_cast<const QWidget *>(source))
        return widget->isEnabled();
    return source != nullptr;
}

// Runs `command` when `source` is open; false (and nothing run) otherwise.
template <typename Command> bool run(const QObject *source, Command &&command)
{
    if (!isOpen(source))
        return false;
    std::forward<Command>(command)();
    return true;
}

// Connects `signal` of `source` to `command` (a receiver's member function or a
// callable), run only while `source` is open. The command gets the signal's
// arguments when it takes them, else none.
template <typename Source, typename Signal, typename Receiver, typename Command>
QMetaObject::Connection connect(Source *source, Signal signal, Receiver *receiver, Command command)
{
    return QObject::connect(source, signal, receiver, [source, receiver, command](auto &&...args) {
        if (!isOpen(source))
            return;
        if constexpr (std::is_member_function_pointer_v<Command>) {
            if constexpr (std::is_invocable_v<Command, Receiver *, decltype(args)...>)
                std::invoke(command, receiver, std::forward<decltype(args)>(args)...);
            else
                std::invoke(command, receiver);
        } else {
            if constexpr (std::is_invocable_v<Command, decltype(args)...>)
                std::invoke(command, std::forward<decltype(args)>(args)...);
            else
                std::invoke(command);
        }
    });
}

} // namespace CommandGate

#endif
