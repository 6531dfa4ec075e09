/*
 * Flattens a window's object tree into sorted text lines, so two windows can be compared as string
 * lists. describeFormTree picks the named widgets, layouts and actions; objectFacts reads their
 * properties through Qt's meta-object system, and propertyText and valueText turn the values into
 * text. Types that have no useful text of their own, such as icons, palettes and size policies, go
 * through their own formatters. The paths to hide are passed down this whole chain, because a
 * folder name can turn up in a string, a list or a URL.
 */
#include "formtree.h"

#include <QAction>
#include <QBoxLayout>
#include <QBrush>
#include <QColor>
#include <QCryptographicHash>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLayout>
#include <QLocale>
#include <QMargins>
#include <QMenu>
#include <QMetaProperty>
#include <QPalette>
#include <QPixmap>
#include <QRect>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QUrl>
#include <QWidget>

namespace {

// Properties that say where the window happens to be or what the user last did, not
// what the form is.
const QStringList volatileProperties = {"isActiveWindow", "focus",          "frameGeometry", "normalGeometry",
                                        "childrenRect",   "childrenRegion", "cursor"};
// A window's place on the screen is the window system's choice; its size is the form's.
const QStringList windowPlaceProperties = {"geometry", "pos", "x", "y", "frameSize"};

// Uses the enum's key names instead of numbers: a fixed width with an expanding height and no
// stretch reads "Fixed/Expanding stretch 0/0".
QString sizePolicyText(const QSizePolicy &policy)
{
    const QMetaEnum policies = QMetaEnum::fromType<QSizePolicy::Policy>();
    return QStringLiteral("%1/%2 stretch %3/%4%5")
        .arg(QString::fromLatin1(policies.valueToKey(policy.horizontalPolicy())),
             QString::fromLatin1(policies.valueToKey(policy.verticalPolicy())))
        .arg(policy.horizontalStretch())
        .arg(policy.verticalStretch())
        .arg(policy.hasHeightForWidth() ? QStringLiteral(" heightForWidth") : QString());
}

// An icon by the sizes it offers and a digest of its picture, so a different image
// file shows even when the sizes agree.
QString iconText(const QIcon &icon)
{
    if (icon.isNull())
        return QStringLiteral("none");
    QStringList sizes;
    for (const QSize &size : icon.availableSizes())
        sizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    // The same picture can be held in different pixel formats, which would change its bytes and so
    // its digest. ARGB32 also has no padding at the end of a row, so only pixels are hashed.
    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    // Twelve hex digits are the first 6 of the digest's 16 bytes, enough to tell pictures apart
    // while keeping the line short.
    return QStringLiteral("sizes [%1] picture %2")
        .arg(sizes.join(QLatin1Char(' ')),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(12)));
}

// Only the roles a form sets itself; the rest is the style's.
QString paletteText(const QPalette &palette)
{
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    QStringList set;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        // The resolve mask holds one bit per colour role: Window is role 10, so it is listed only
        // when bit 1024 is set.
        if (!(palette.resolve() & (1u << role)))
            continue;
        QStringList groups;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            groups << palette.color(group, QPalette::ColorRole(role)).name(QColor::HexArgb);
        // One entry gives a role's active, inactive and disabled colours in that order, such as
        // "Window #ffffffff/#ffffffff/#ffc0c0c0".
        set << QStringLiteral("%1 %2").arg(QString::fromLatin1(roles.valueToKey(role)), groups.join(QLatin1Char('/')));
    }
    return set.isEmpty() ? QStringLiteral("inherited") : set.join(QStringLiteral("; "));
}

// Paths are replaced in list order, so a folder inside another has to come before it: with "/src"
// first, "/src/build/a.png" becomes "<path>/build/a.png" and "/src/build" no longer matches.
QString hidePaths(QString text, const QStringList &paths)
{
    for (const QString &path : paths) {
        // Replacing an empty string would insert "<path>" between the characters of the text.
        if (!path.isEmpty())
            text.replace(path, QStringLiteral("<path>"));
    }
    return text;
}

// Chooses the text by the type the variant really holds. Types not listed fall through to the
// general conversions after the switch.
QString valueText(const QVariant &value, const QStringList &paths)
{
    switch (value.userType()) {
    case QMetaType::QString:
        return QLatin1Char('"') + hidePaths(value.toString(), paths) + QLatin1Char('"');
    case QMetaType::QStringList:
        return QLatin1Char('[') + hidePaths(value.toStringList().join(QStringLiteral(", ")), paths) + QLatin1Char(']');
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize:
        return QStringLiteral("%1x%2").arg(value.toSize().width()).arg(value.toSize().height());
    case QMetaType::QPoint:
        return QStringLiteral("%1,%2").arg(value.toPoint().x()).arg(value.toPoint().y());
    case QMetaType::QSizePolicy:
        return sizePolicyText(value.value<QSizePolicy>());
    case QMetaType::QFont:
        return value.value<QFont>().toString();
    case QMetaType::QPalette:
        return paletteText(value.value<QPalette>());
    case QMetaType::QIcon:
        return iconText(value.value<QIcon>());
    case QMetaType::QPixmap:
        // Wrapped in an icon so that pixmaps and icons read alike; a null pixmap gives a null icon
        // and so "none".
        return iconText(QIcon(value.value<QPixmap>()));
    case QMetaType::QKeySequence:
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    case QMetaType::QCursor:
        return QString::number(value.value<QCursor>().shape());
    case QMetaType::QLocale:
        return value.toLocale().name();
    case QMetaType::QColor:
        return value.value<QColor>().name(QColor::HexArgb);
    case QMetaType::QBrush:
        // A brush is recorded by its colour alone, not by its pattern or texture.
        return value.value<QBrush>().color().name(QColor::HexArgb);
    case QMetaType::QUrl:
        return hidePaths(value.toUrl().toString(), paths);
    case QMetaType::QVariant:
        return valueText(value.value<QVariant>(), paths);
    default:
        break;
    }
    // An invalid variant has no type name either, so it has to be caught before the fallbacks
    // below.
    if (!value.isValid())
        return QStringLiteral("(none)");
    if (value.canConvert<QString>())
        return hidePaths(value.toString(), paths);
    // With no text form the value appears as its type name only, so a change inside such a value
    // does not show.
    return QStringLiteral("(%1)").arg(QString::fromLatin1(value.typeName()));
}

QString propertyText(const QMetaProperty &property, const QVariant &value, const QStringList &paths)
{
    // Flags have to be tested first, since isEnumType() is true for them too and a combination
    // such as AlignLeft|AlignVCenter has no single key.
    if (property.isFlagType())
        return QString::fromLatin1(property.enumerator().valueToKeys(value.toInt()));
    if (property.isEnumType())
        return QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
    return valueText(value, paths);
}

// Qt gives its own helper children names such as "qt_scrollarea_viewport". They and unnamed
// objects are left out, as they belong to Qt's widgets and not to the form.
bool isFormObject(const QObject *object)
{
    const QString name = object->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

QString nameOf(const QObject *object)
{
    return object ? object->objectName() : QStringLiteral("(none)");
}

QString itemText(QLayoutItem *item)
{
    if (QWidget *widget = item->widget())
        return QStringLiteral("widget ") + widget->objectName();
    if (QLayout *layout = item->layout())
        return QStringLiteral("layout ") + layout->objectName();
    // A spacer has no object name, so its size hint and policy identify it, as in "spacer 20x40
    // Minimum/Expanding stretch 0/0".
    if (QSpacerItem *spacer = item->spacerItem()) {
        return QStringLiteral("spacer %1 %2")
            .arg(valueText(spacer->sizeHint(), {}), sizePolicyText(spacer->sizePolicy()));
    }
    return QStringLiteral("item");
}

QStringList layoutFacts(QLayout *layout)
{
    QStringList facts;
    const QMargins m = layout->contentsMargins();
    facts << QStringLiteral("margins = %1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
    QStringList items;
    // Stretch per item index exists only in box layouts; for other layouts this is null and no
    // stretch is written.
    auto *box = qobject_cast<QBoxLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        QString text = itemText(item);
        // Zero means the item fills its cell and is not mentioned. Other values appear as the flag
        // number: AlignCenter is 4 + 128, so "aligned 132".
        if (item->alignment())
            text += QStringLiteral(" aligned %1").arg(int(item->alignment()));
        if (box && box->stretch(i))
            text += QStringLiteral(" stretch %1").arg(box->stretch(i));
        items << text;
    }
    facts << QStringLiteral("items = [%1]").arg(items.join(QStringLiteral(", ")));
    return facts;
}

QString actionText(const QAction *action)
{
    if (action->isSeparator())
        return QStringLiteral("-");
    // A submenu's entry is named after the menu it opens, since that is the object with its own
    // lines in the description.
    if (action->menu())
        return QStringLiteral("menu ") + action->menu()->objectName();
    return action->objectName();
}

QStringList objectFacts(QObject *object, QWidget *window, const QStringList &paths)
{
    QStringList facts;
    facts << QStringLiteral("class = ") + QString::fromLatin1(object->metaObject()->className());
    auto *widget = qobject_cast<QWidget *>(object);
    auto *layout = qobject_cast<QLayout *>(object);
    if (widget)
        facts << QStringLiteral("parent = ")
                + (widget == window ? QStringLiteral("(window)") : nameOf(widget->parentWidget()));
    else
        facts << QStringLiteral("parent = ") + nameOf(object->parent());

    const QMetaObject *meta = object->metaObject();
    // Counting from 0 takes in the properties inherited from the base classes, not just those the
    // class itself declares.
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        // The object name is left out because describeFormTree puts it in front of the fact
        // anyway.
        if (name == QLatin1String("objectName") || !property.isReadable() || volatileProperties.contains(name))
            continue;
        // Applies to the window alone; the position of a child widget is part of the form. For
        // layouts and actions `widget` is null and never equals the window.
        if (widget == window && windowPlaceProperties.contains(name))
            continue;
        // Shown or hidden as part of the window, whether or not the window is up.
        if (widget && name == QLatin1String("visible")) {
            facts << QStringLiteral("visible = %1").arg(widget->isVisibleTo(window) ? "true" : "false");
            continue;
        }
        facts << name + QStringLiteral(" = ") + propertyText(property, property.read(object), paths);
    }
    if (layout)
        facts << layoutFacts(layout);
    if (widget && !widget->actions().isEmpty()) {
        QStringList entries;
        for (const QAction *action : widget->actions())
            entries << actionText(action);
        facts << QStringLiteral("actions = [%1]").arg(entries.join(QStringLiteral(", ")));
    }
    if (auto *action = qobject_cast<QAction *>(object)) {
        QStringList keys;
        // The action's shortcut property gives only the primary key; the alternatives show up only
        // here.
        for (const QKeySequence &key : action->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        facts << QStringLiteral("shortcuts = [%1]").arg(keys.join(QStringLiteral(", ")));
    }
    return facts;
}

// The focus chain is a ring through the window's widgets, so the walk ends when it is back at the
// window. Only widgets that Tab can reach are listed: StrongFocus (11) contains the TabFocus bit
// (1), ClickFocus (2) does not.
QString tabOrder(QWidget *window)
{
    QStringList order;
    QWidget *widget = window->nextInFocusChain();
    while (widget && widget != window) {
        if (isFormObject(widget) && (widget->focusPolicy() & Qt::TabFocus))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    return order.join(QStringLiteral(", "));
}

} // namespace

QStringList describeFormTree(QWidget *window, const QStringList &pathsToHide)
{
    QStringList lines;
    // findChildren returns descendants only, so the window itself is put in by hand. If it has no
    // name, it is skipped like any other object and only its tab order is written.
    QList<QObject *> objects{window};
    objects += window->findChildren<QObject *>();
    for (QObject *object : objects) {
        if (!isFormObject(object))
            continue;
        // Other named objects, such as timers or models, are not part of the form's look.
        if (!object->isWidgetType() && !qobject_cast<QLayout *>(object) && !qobject_cast<QAction *>(object))
            continue;
        // Taken by value because replace() edits in place. Escaping line breaks keeps one fact on
        // one line, which sorting and comparing rely on.
        for (QString fact : objectFacts(object, window, pathsToHide))
            lines << object->objectName() + QLatin1Char(' ') + fact.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    }
    lines << QStringLiteral("(window) tab order = ") + tabOrder(window);
    // The order objects were created in is not part of the form; the order of layout
    // items, menu entries and tab stops is, and each of those is one line.
    lines.sort();
    return lines;
}
