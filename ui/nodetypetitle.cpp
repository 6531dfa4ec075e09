#include "ui/nodetypetitle.h"

#include "model/nodetype.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// Indexed by NodeCategory.
const char *const categoryTitles[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Start"), QT_TRANSLATE_NOOP("MainWindow", "Info"),
    QT_TRANSLATE_NOOP("MainWindow", "Exit"),  QT_TRANSLATE_NOOP("MainWindow", "Link"),
    QT_TRANSLATE_NOOP("MainWindow", "Media"), QT_TRANSLATE_NOOP("MainWindow", "Music"),
};

// The arrow's direction, in steps of 45 degrees clockwise from pointing up (ahead).
const char *const directionTitles[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Ahead"), QT_TRANSLATE_NOOP("MainWindow", "Ahead Right"),
    QT_TRANSLATE_NOOP("MainWindow", "Right"), QT_TRANSLATE_NOOP("MainWindow", "Back Right"),
    QT_TRANSLATE_NOOP("MainWindow", "Back"),  QT_TRANSLATE_NOOP("MainWindow", "Back Left"),
    QT_TRANSLATE_NOOP("MainWindow", "Left"),  QT_TRANSLATE_NOOP("MainWindow", "Ahead Left"),
};

// Rows 1 to 12 are the white set and 13 to 24 the black one; "start" has no colour.
constexpr int firstBlackType = 13;

} // namespace

QString nodeTypeTitle(int type)
{
    if (type < 0 || type >= NodeTypeCount)
        type = 0;
    const int category = nodeTypeCategory(type);
    QString title = tr(categoryTitles[category]);
    if (category == Link)
        title = tr("%1, %2").arg(title, tr(directionTitles[(nodeTypeAngle(type) / 45) % 8]));
    if (type == 0)
        return title;
    return type < firstBlackType ? tr("%1 (white)").arg(title) : tr("%1 (black)").arg(title);
}
