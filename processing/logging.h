#ifndef PROCESSING_LOGGING_H
#define PROCESSING_LOGGING_H

#include <QLoggingCategory>

// The engine's trace lines are silent unless asked for, e.g. with
// QT_LOGGING_RULES="vantora.*.debug=true"; warnings still show.
Q_DECLARE_LOGGING_CATEGORY(lcProcessing)
Q_DECLARE_LOGGING_CATEGORY(lcExport)
Q_DECLARE_LOGGING_CATEGORY(lcWebImport)

#endif
