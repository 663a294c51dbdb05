/*
 * Turns the ledger's row vectors into Qt table models for the balance screen and paints their
 * cells. Each model owns its rows, replaces them wholesale inside a model reset, and answers
 * data() per column and role. Amount cells give a formatted absolute value for display and signed
 * centavos under Qt::UserRole. The two delegates read those centavos back through
 * index.data(Qt::UserRole) to pick a colour by sign, so a model column that stops answering
 * UserRole would paint its figures black. Both delegates draw through drawCell and then mark the
 * row with base::markUnfocusedRow.
 */
#include "balmodels.h"

#include "reportviews.h"

#include <accounts/accountcode.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/rowmark.h>

#include <QPainter>
#include <QWidget>

namespace ledger {

QVariant amount(base::Money m, int role)
{
    // Every role other than these two yields an empty QVariant.
    if (role == Qt::UserRole)
        return m.centavos();
    // The display drops the sign; the sign survives only in the UserRole value that the painters
    // read.
    if (role == Qt::DisplayRole)
        return base::formatMoney(m.abs());
    return {};
}

QColor signColour(qint64 c, bool selected)
{
    // Zero maps to white on a selected row and black otherwise, so a zero amount never takes
    // either sign colour.
    if (selected)
        return c > 0 ? QColor(0x99C6EA) : c < 0 ? QColor(0xFF9595) : QColor(Qt::white);
    return c > 0 ? QColor(Qt::blue) : c < 0 ? QColor(Qt::red) : QColor(Qt::black);
}

bool selectedInFocus(const QStyleOptionViewItem &option)
{
    // All three must hold: the row is selected, the widget exists, and it has focus; a selection
    // in an unfocused grid paints as unselected.
    return (option.state & QStyle::State_Selected) && option.widget && option.widget->hasFocus();
}

void drawCell(QPainter *p, const QStyleOptionViewItem &option, const QString &text,
              Qt::Alignment align)
{
    // Insets two pixels on each side and three from the top, leaving the bottom edge as it is; the
    // text is always top-aligned whatever alignment is passed, and it is elided on the right to
    // the inset width.
    const QRect r = option.rect.adjusted(2, 3, -2, 0);
    p->drawText(r, int(align | Qt::AlignTop),
                option.fontMetrics.elidedText(text, Qt::ElideRight, r.width()));
}

void BcteModel::setRows(std::vector<BcteRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void BcteModel::setValueTitles(const QStringList &titles)
{
    // Copies the first three titles into the value columns 3 to 5; a list shorter than three
    // leaves the rest empty, because value() returns an empty string past the end.
    for (int i = 0; i < 3; ++i)
        m_titles[3 + i] = titles.value(i);
    emit headerDataChanged(Qt::Horizontal, 3, 5);
}

QVariant BcteModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const BcteRow &r = m_rows[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return role == Qt::DisplayRole ? QVariant(r.ExtCta) : QVariant();
    case 1:
        // The reduced code shows only when it is positive, so rows without one leave this column
        // blank.
        return role == Qt::DisplayRole && r.Cta > 0 ? QVariant(r.Cta) : QVariant();
    case 2:
        return role == Qt::DisplayRole ? QVariant(r.TituloDescr) : QVariant();
    case 3:
        return amount(r.SaldoAnt, role);
    case 4:
        return amount(r.VariacaoSaldo, role);
    case 5:
        return amount(r.SaldoAtual, role);
    }
    return {};
}

QVariant BcteModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return {};
}

void LctosModel::setStatement(int cta, std::vector<LctoRow> rows, base::Money saldoAnt,
                              const QString &openingText, bool daily)
{
    beginResetModel();
    m_cta = cta;
    m_openingText = openingText;
    m_rows = std::move(rows);
    // The displayed lines are derived from the stored rows here, so m_rows and m_lines change
    // together inside one reset; entry lines refer to their entries by index into m_rows.
    m_lines = statementLines(m_rows, saldoAnt, daily);
    endResetModel();
}

void LctosModel::clear()
{
    beginResetModel();
    m_cta = 0;
    m_openingText.clear();
    m_rows.clear();
    m_lines.clear();
    endResetModel();
}

QVariant LctosModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_lines.size())
        return {};
    const StatementLine &l = m_lines[size_t(index.row())];
    // This is answered before any column test, so every cell of a line reports the line's kind,
    // and the delegate can read it from whichever cell it paints.
    if (role == KindRole)
        return int(l.kind);
    const int col = index.column();
    // Every kind of line carries a balance, so Saldo is answered before the kind is examined.
    if (col == Saldo)
        return amount(l.Saldo, role);
    if (role == Qt::UserRole && col == Cta)
        return l.kind == StatementLine::Kind::Entry ? m_rows[l.row].Cta : m_cta;
    if (l.kind == StatementLine::Kind::Opening) {
        if (role == Qt::DisplayRole && col == Hsto)
            return m_openingText;
        return {};
    }
    if (l.kind == StatementLine::Kind::Day) {
        if (col == Valor)
            return amount(l.Movimento, role);
        // Day lines fill only Valor, Data, Saldo and Histórico, the last with the count of entries
        // in that day.
        if (role != Qt::DisplayRole)
            return {};
        if (col == Data)
            return base::formatDate(l.Data);
        if (col == Hsto)
            return dayLineText(l.count);
        return {};
    }
    // Only entry lines reach this point, and their row index points into m_rows.
    const LctoRow &r = m_rows[l.row];
    if (col == Valor)
        return amount(r.Valor, role);
    if (role != Qt::DisplayRole)
        return {};
    switch (col) {
    case Codigo:
        return base::formatNumber(r.Codigo, "000000");
    case Data:
        return base::formatDate(r.Data);
    case Dest:
        return r.Dest;
    case Orig:
        return r.Orig;
    case Hsto:
        return r.Hsto;
    case NumDoc:
        return r.NumDoc;
    case Cta:
        return r.Cta;
    }
    return {};
}

QVariant LctosModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const QStringList titles{"Código", "Data",      "Dest",    "Orig", "Valor ",
                                    "Saldo",  "Histórico", "Num Doc", "Cta"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return titles.value(section);
    return {};
}

void MapaModel::setRows(std::vector<MapaRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void MapaModel::setYear(int year)
{
    // The titles depend on the year only; rows are set separately through setRows, so the two
    // calls can come in either order.
    m_titles = mapColumnTitles(year);
    emit headerDataChanged(Qt::Horizontal, 0, 27);
}

QVariant MapaModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= m_rows.size())
        return {};
    const MapaRow &r = m_rows[size_t(index.row())];
    const int c = index.column();
    if (c == 0)
        return role == Qt::DisplayRole ? QVariant(r.ExtCta) : QVariant();
    if (c == 1)
        return role == Qt::DisplayRole && r.Cta > 0 ? QVariant(r.Cta) : QVariant();
    if (c == 2)
        return role == Qt::DisplayRole ? QVariant(r.TituloDescr) : QVariant();
    if (c == 3)
        return amount(r.Sld0, role);
    // Column 2k+2 is the movement of month k, 2k+3 its closing balance.
    if (c % 2 == 0)
        return amount(r.Mov[size_t((c - 2) / 2 - 1)], role);
    // Example: column 4 gives Mov[(4-2)/2-1] = Mov[0], the first month's movement, and column 5
    // gives Sld[0]; column 27 gives Sld[11], the last month's closing balance.
    return amount(r.Sld[size_t((c - 3) / 2 - 1)], role);
}

QVariant MapaModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return {};
}

void BalRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    // Rows whose column 0 is empty are painted with the default style and no group colours.
    const QString code = index.sibling(index.row(), 0).data().toString();
    if (code.isEmpty()) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    const bool selected = selectedInFocus(option);
    // The previous years' result is painted as the cash group it belongs to.
    const accounts::RowColours c = accounts::rowColours(code == "3" ? "0" : code, selected);
    p->save();
    p->fillRect(option.rect, QColor(QRgb(c.background)));
    p->setFont(option.font);
    // Columns from 3 on hold amounts, which are coloured by the sign of their UserRole centavos
    // and right-aligned; column 1, the reduced code, is right-aligned as well.
    if (index.column() >= 3) {
        p->setPen(signColour(index.data(Qt::UserRole).toLongLong(), selected));
        drawCell(p, option, index.data().toString(), Qt::AlignRight);
    } else {
        p->setPen(QColor(QRgb(c.font)));
        drawCell(p, option, index.data().toString(),
                 index.column() == 1 ? Qt::AlignRight : Qt::AlignLeft);
    }
    p->restore();
    // This runs after restore, on top of the cell already painted.
    base::markUnfocusedRow(p, option);
}

void LctoRowDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const QModelIndex ctaIndex = index.sibling(index.row(), LctosModel::Cta);
    const int cta = ctaIndex.data(Qt::UserRole).toInt();
    // Codes below 100 take group 0, below 200 group 1 and below 300 group 2; a code of 300 or more
    // gets the default painting. A line whose account answers 0 falls into group 0.
    const int group = cta < 100 ? 0 : cta < 200 ? 1 : cta < 300 ? 2 : -1;
    if (group < 0) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    static const QRgb font[] = {0x2C492C, 0x000080, 0x800000};
    static const QRgb back[] = {0xECF4EC, 0xDFEDF9, 0xFFE6E6};
    static const QRgb strong[] = {0x437043, 0x000080, 0x800000};
    const bool selected = selectedInFocus(option);
    const bool entry = index.data(LctosModel::KindRole).toInt() == int(StatementLine::Kind::Entry);
    p->save();
    p->fillRect(option.rect, QColor(selected ? strong[group] : back[group]));
    QStyleOptionViewItem o = option;
    // Opening and day lines are bold. The font metrics are rebuilt from the bold font so that
    // drawCell elides against the width the text really takes.
    o.font.setBold(!entry);
    o.fontMetrics = QFontMetrics(o.font);
    p->setFont(o.font);
    const int col = index.column();
    const bool figure = col == LctosModel::Valor || col == LctosModel::Saldo;
    // Only Valor and Saldo take the sign colour; the other columns use the group's text colour, or
    // white on the focused selection.
    if (figure)
        p->setPen(signColour(index.data(Qt::UserRole).toLongLong(), selected));
    else
        p->setPen(selected ? QColor(Qt::white) : QColor(font[group]));
    const Qt::Alignment align =
        col == LctosModel::Data ? Qt::AlignHCenter
        : (col == LctosModel::Cta || col == LctosModel::Dest || col == LctosModel::Orig || figure)
            ? Qt::AlignRight
            : Qt::AlignLeft;
    drawCell(p, o, index.data().toString(), align);
    p->restore();
    base::markUnfocusedRow(p, option);
}

} // namespace ledger
