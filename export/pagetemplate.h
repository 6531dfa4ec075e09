#ifndef PAGETEMPLATE_H
#define PAGETEMPLATE_H

#include <QList>
#include <QPair>
#include <QString>

// Fills a page template's placeholders in one pass from left to right: text that a
// substitution brings in is never searched again, so a scene called "$TITLE$" stays
// "$TITLE$" in the scene list. Where two placeholders start at the same place, the
// one listed first wins.
QString fillTemplate(const QString &text, const QList<QPair<QString, QString>> &substitutions);

#endif
