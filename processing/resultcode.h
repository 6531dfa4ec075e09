#ifndef RESULTCODE_H
#define RESULTCODE_H

#include <QString>

// Every long-running processing and export operation answers with one of these.
// Callers stop at the first non-zero code and pass it up unchanged; only the user
// interface turns it into text.
typedef int ResultCode;

enum ResultCodeValue : int {
    Success = 0,
    InsufficientMemory = 1,
    InvalidMapTranslation = 2,
    InvalidPointer = 3,
    InputNotDefined = 4,
    OutputNotDefined = 5,
    InvalidTargetImageSize = 6,
    WriteFailed = 7,
    ReadEquirectangularFailed = 8,
    LoadFullSizeFaceFailed = 9,
    LoadPreviewFaceFailed = 10,
    ResourceTransferFailed = 11,
    OperationCancelled = 12
};

// The fixed message of a code; empty for any value outside the table.
QString resultMessage(ResultCode code);
// The fuller account of a failure (naming files and folders) when there is one,
// else the code's fixed message.
QString resultMessage(ResultCode code, const QString &detail);

#endif
