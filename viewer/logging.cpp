/*
 * Defines the viewer's log category, with debug messages off by default.
 */
#include "viewer/logging.h"

Q_LOGGING_CATEGORY(lcViewer, "vantora.viewer", QtInfoMsg)
