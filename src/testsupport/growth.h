// For the tests of resizable windows: whether a window gives a larger size to its lists and lays
// every child inside its parent.
#pragma once

#include <QAbstractScrollArea>
#include <QSize>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// The visible children of `top` (not windows of their own) that do not lie inside their parent,
// as "objectName ClassName": nothing overlaps an edge or is cut when this is empty.
inline QStringList overflowsIn(QWidget *top)
{
    QStringList out;
    for (QWidget *c : top->findChildren<QWidget *>())
        if (c->isVisibleTo(top) && !c->isWindow() && c->parentWidget() &&
            !c->parentWidget()->rect().contains(c->geometry()))
            out << c->objectName() + " " + c->metaObject()->className();
    return out;
}

// The largest list, grid, tree or text on show in `window` (by area); null when it has none.
inline QAbstractScrollArea *largestList(QWidget *window)
{
    QAbstractScrollArea *largest = nullptr;
    for (auto *a : window->findChildren<QAbstractScrollArea *>())
        if (a->isVisibleTo(window) &&
            (!largest || a->width() * a->height() > largest->width() * largest->height()))
            largest = a;
    return largest;
}

} // namespace testsupport
