#pragma once
// The current row of a grid whose delegate paints its own colours. While the grid has the focus
// the row is in the selection colours; while another control or window has it (the user typing
// in the panel below, a dialog open over the grid) the row keeps its own colours and is framed
// above and below in the program's selection green, so the user still sees which row the panel
// shows.
#include <QColor>

class QPainter;
class QStyleOptionViewItem;

namespace base {

inline const QColor kCurrentRowMark(0x43, 0x70, 0x43);

// Whether the cell is on the selected row of a grid that does not have the focus.
bool selectedWithoutFocus(const QStyleOptionViewItem &option);
// Frames the cell's top and bottom edges, two pixels each, in `mark`.
void frameUnfocusedRow(QPainter *p, const QStyleOptionViewItem &option,
                       const QColor &mark = kCurrentRowMark);
// Frames the cell when it is on the selected row of a grid without the focus; nothing otherwise.
void markUnfocusedRow(QPainter *p, const QStyleOptionViewItem &option);

} // namespace base
