/*
 * Builds the filled page by alternating stretches of untouched template text with replacement
 * values, moving an offset through the source so the output is never scanned.
 */
#include "export/pagetemplate.h"

QString fillTemplate(const QString &text, const QList<QPair<QString, QString>> &substitutions)
{
    QString filled;
    filled.reserve(text.size());
    int done = 0;
    while (done < text.size()) {
        // The nearest placeholder ahead; the earliest listed on a tie.
        int next = -1;
        const QPair<QString, QString> *found = nullptr;
        for (const auto &substitution : substitutions) {
            // An empty placeholder would match at the current offset with length zero, so the
            // offset would stand still and the loop would not end.
            if (substitution.first.isEmpty())
                continue;
            const int at = text.indexOf(substitution.first, done);
            if (at >= 0 && (next < 0 || at < next)) {
                next = at;
                found = &substitution;
            }
        }
        if (!found)
            break;
        filled += text.midRef(done, next - done);
        filled += found->second;
        done = next + found->first.size();
    }
    filled += text.midRef(done);
    return filled;
}
