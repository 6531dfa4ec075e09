/*
 * Lets each including source log through the one category logging.cpp defines.
 */
#ifndef VIEWER_LOGGING_H
#define VIEWER_LOGGING_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcViewer)

#endif
