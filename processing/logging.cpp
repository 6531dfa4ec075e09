/*
 * Defines the logging categories; QtInfoMsg keeps debug messages off by default.
 */
#include "processing/logging.h"

Q_LOGGING_CATEGORY(lcProcessing, "vantora.processing", QtInfoMsg)
Q_LOGGING_CATEGORY(lcExport, "vantora.export", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWebImport, "vantora.webimport", QtInfoMsg)
