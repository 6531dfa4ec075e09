#ifndef FORMTREE_H
#define FORMTREE_H

#include <QStringList>

class QWidget;

// A description of a window's whole object tree as it stands on screen, one line per
// fact: for every named widget, layout, action and menu its class, its parent, every
// stored property (texts, sizes, geometry, policies, icons, fonts, palettes set on
// it), the items of each layout in order, the entries of each menu and the tab order.
// Two windows built from the same form give the same lines, whatever code built them.
//
// `pathsToHide` are replaced by "<path>" wherever they occur in a text, so that a
// description does not depend on the folder the program was built in.
QStringList describeFormTree(QWidget *window, const QStringList &pathsToHide = {});

#endif
