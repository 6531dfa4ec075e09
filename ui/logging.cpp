/*
 * Defines the one logging category that the window's sources share.
 */
#include "ui/logging.h"

// QtInfoMsg is the lowest level on by default, so qCDebug prints nothing.
Q_LOGGING_CATEGORY(lcUi, "vantora.ui", QtInfoMsg)
