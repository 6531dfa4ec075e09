#ifndef UI_LOGGING_H
#define UI_LOGGING_H

#include <QLoggingCategory>

// The window's trace of what it is asked to do: silent unless asked for with
// QT_LOGGING_RULES="vantora.ui.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcUi)

#endif
