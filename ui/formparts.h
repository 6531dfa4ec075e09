#ifndef FORMPARTS_H
#define FORMPARTS_H

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QWidget>

// Small pieces shared by the forms that are built in code the way Designer would
// build them: every object gets a fixed name, because slots are attached by name.
namespace FormParts {

template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A named widget of type T inside `parent`.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    return named(new T(parent), name);
}

// A named widget of type T inside `parent`, added at the end of `layout`.
template <typename T>
T *placed(QWidget *parent, QBoxLayout *layout, const char *name)
{
    T *widget = child<T>(parent, name);
    layout->addWidget(widget);
    return widget;
}

// A widget exactly `width` pixels wide.
inline void fixWidth(QWidget *widget, int width)
{
    widget->setMinimumWidth(width);
    widget->setMaximumWidth(width);
}

inline QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// A dialog's one-button row: OK accepts, and Escape or the frame reject as usual.
inline void setUpOkButton(QDialog *dialog, QDialogButtonBox *buttonBox)
{
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
}

} // namespace FormParts

#endif
