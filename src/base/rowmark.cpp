/*
 * Tells whether a grid cell is selected while its view lacks the focus, and paints a two-pixel
 * band along the cell's top and bottom edges.
 */
#include "rowmark.h"

#include <QPainter>
#include <QStyleOptionViewItem>
#include <QWidget>

namespace base {

bool selectedWithoutFocus(const QStyleOptionViewItem &option)
{
    // A cell with no widget counts as unfocused.
    return (option.state & QStyle::State_Selected) && !(option.widget && option.widget->hasFocus());
}

void frameUnfocusedRow(QPainter *p, const QStyleOptionViewItem &option, const QColor &mark)
{
    const QRect r = option.rect;
    p->save();
    p->fillRect(QRect(r.left(), r.top(), r.width(), 2), mark);
    // bottom() is the last pixel row, so a band starting at bottom() - 1 ends on it.
    p->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), mark);
    p->restore();
}

void markUnfocusedRow(QPainter *p, const QStyleOptionViewItem &option)
{
    if (selectedWithoutFocus(option))
        frameUnfocusedRow(p, option);
}

} // namespace base
