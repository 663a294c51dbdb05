/*
 * Presents one month's OrcRow list as a table and paints it. setRows resets the model as a whole;
 * setTitles only refreshes the header. data serves the three amount columns through ledger::amount
 * for every role and the other columns for display only. The delegate looks up the row's ExtCta to
 * choose background and font colours, and takes Saldo's pen from the value the model gives under
 * Qt::UserRole.
 */
#include "orcmodel.h"

#include <base/rowmark.h>

#include <accounts/accountcode.h>
#include <ledger/balmodels.h>

#include <QPainter>

namespace budget {

void OrcModel::setRows(std::vector<OrcRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void OrcModel::setTitles(const QStringList &titles)
{
    m_titles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant OrcModel::data(const QModelIndex &index, int role) const
{
    // Guards against indexes left over from before a setRows reset.
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const OrcRow &r = m_rows[size_t(index.row())];
    // Saldo's colour tells its sign; the painter lightens it on the selected row.
    if (role == Qt::ForegroundRole && index.column() == Saldo)
        return ledger::signColour(r.Saldo().centavos(), false);
    switch (index.column()) {
    case ValorOrcado:
        return ledger::amount(r.ValorOrcado, role);
    case Realizado:
        return ledger::amount(r.Realizado, role);
    case Saldo:
        return ledger::amount(r.Saldo(), role);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case ExtCta:
        return r.ExtCta;
    case CodRed:
        // Title and group rows carry CodRed 0 and show an empty cell.
        return r.CodRed > 0 ? QVariant(r.CodRed) : QVariant();
    case Descricao:
        return r.Descricao;
    case PercRealizado:
        return r.PercRealizado();
    }
    return {};
}

QVariant OrcModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return {};
}

void OrcRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const QString code = index.siblingAtColumn(OrcModel::ExtCta).data().toString();
    const bool selected = ledger::selectedInFocus(option);
    const accounts::RowColours c = accounts::rowColours(code, selected);
    const int col = index.column();
    p->save();
    p->fillRect(option.rect, QColor(QRgb(c.background)));
    QFont font = option.font;
    font.setBold(col == OrcModel::ValorOrcado);
    p->setFont(font);
    p->setPen(col == OrcModel::Saldo
                  ? ledger::signColour(index.data(Qt::UserRole).toLongLong(), selected)
                  : QColor(QRgb(c.font)));
    // CodRed and the columns numbered from ValorOrcado onward are right-aligned, so this relies on
    // the column enum's order.
    const bool right = col == OrcModel::CodRed || col >= OrcModel::ValorOrcado;
    QStyleOptionViewItem o = option;
    o.fontMetrics = QFontMetrics(font);
    ledger::drawCell(p, o, index.data().toString(), right ? Qt::AlignRight : Qt::AlignLeft);
    p->restore();
    // Runs after restore, with the painter back in its caller's state, and draws over the finished
    // cell.
    base::markUnfocusedRow(p, option);
}

} // namespace budget
