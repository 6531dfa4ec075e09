/*
 * Turns result codes into fixed English texts by using the code as an index into one table, so the
 * table's order must follow ResultCodeValue from 0 upwards.
 */
#include "processing/resultcode.h"

namespace {
// Not translated: these texts are quoted in bug reports and must stay recognisable.
const char *const messages[] = {
    "Success",
    "Insufficient Memory",
    "Invalid Map Translation.  Try manually clearing out ~/.cache/Vantora",
    "Internal Error - Invalid Pointer",
    "Internal Error - Input Not Defined",
    "Internal Error - Output Not Defined",
    "Internal Error - Invalid Target Image Size",
    "Unable to Write to Output File",
    "Unable to Read Equirectangular Image",
    "Unable to load Full-Size Face",
    "Unable to load Preview Face",
    "Unable to transfer resource files.  Check they are available in the lib folder",
    "Operation Cancelled",
};
// Counted from the table, so the range check below follows when a message is added.
const int messageCount = int(sizeof(messages) / sizeof(messages[0]));
} // namespace

QString resultMessage(ResultCode code)
{
    // ResultCode is a plain int, so values such as -1 or 13 can arrive here.
    if (code < 0 || code >= messageCount)
        return QString();
    return QString::fromLatin1(messages[code]);
}

QString resultMessage(ResultCode code, const QString &detail)
{
    return detail.isEmpty() ? resultMessage(code) : detail;
}
