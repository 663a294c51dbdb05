/*
 * Pushes the wait cursor onto Qt's override-cursor stack when made and pops one when destroyed;
 * restoreAll empties the stack.
 */
#include "waitcursor.h"

#include <QApplication>
#include <QCursor>

namespace base {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    // Skipped when restoreAll already emptied the stack while this guard lived.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void WaitCursor::restoreAll()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace base
