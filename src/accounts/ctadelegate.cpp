/*
 * Paints each cell of an account row. The colours come from the code in column 0 and the selection
 * state. The text is elided and aligned right only in the column given at construction, and the
 * unfocused-row mark is drawn last.
 */
#include "ctadelegate.h"

#include <base/rowmark.h>

#include "accountcode.h"

#include <QPainter>
#include <QWidget>

namespace accounts {

CtaRowDelegate::CtaRowDelegate(int rightColumn, QObject *parent)
    : QStyledItemDelegate(parent), m_rightColumn(rightColumn)
{
}

void CtaRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const QString code = index.sibling(index.row(), 0).data().toString();
    // A selected row in a view that lacks focus gets the unselected colours.
    const bool selected =
        (option.state & QStyle::State_Selected) && option.widget && option.widget->hasFocus();
    const RowColours c = rowColours(code, selected);
    // Saved and restored so the pen and font set here do not carry into markUnfocusedRow or later
    // painting.
    painter->save();
    painter->fillRect(option.rect, QColor(QRgb(c.background)));
    painter->setPen(QColor(QRgb(c.font)));
    painter->setFont(option.font);
    // Text two pixels inside the cell's side edges and three below its top.
    const QRect text = option.rect.adjusted(2, 3, -2, 0);
    const Qt::Alignment align =
        (index.column() == m_rightColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    // Elided to the inner rectangle's width, so the ellipsis stays inside the margins.
    const QString shown =
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width());
    painter->drawText(text, int(align), shown);
    painter->restore();
    base::markUnfocusedRow(painter, option);
}

} // namespace accounts
