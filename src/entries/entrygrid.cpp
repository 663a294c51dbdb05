/*
 * Paints and fills the grids that list entries. EntryGridDelegate colours every cell by the kind
 * that its row's debit and credit accounts give, and it gets those accounts through a callback, so
 * it works over any model. FoundEntriesModel shows a vector of FoundEntry in eight fixed columns
 * and gives that callback its data through accountsOf. setEntryGridColumns measures with the
 * grid's font, so the amount width comes out as intended only after setupEntryGrid has set that
 * font.
 */
#include "entrygrid.h"

#include <base/foldedmatch.h>

#include <base/dates.h>
#include <base/format.h>
#include <base/rowmark.h>

#include <QAbstractItemView>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace entries {

// Transfer falls out of the switch to the shared return below, so it and any value other than
// Income or Expense get the same colours; each brace list fills text, background, selText and
// selBackground in that order.
KindColours coloursOf(RowKind k)
{
    switch (k) {
    case RowKind::Income:
        return {QColor("#000080"), QColor("#DFEBF9"), Qt::white, QColor("#000080")};
    case RowKind::Expense:
        return {QColor("#800000"), QColor("#FFE6E6"), Qt::white, QColor("#800000")};
    case RowKind::Transfer:
        break;
    }
    return {QColor("#2C492C"), QColor("#ECF4EC"), Qt::white, QColor("#437043")};
}

EntryGridDelegate::EntryGridDelegate(QAbstractItemView *view, Accounts accounts)
    : QStyledItemDelegate(view), m_view(view), m_accounts(std::move(accounts))
{
}

void EntryGridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // A copy, because initStyleOption fills in the model's text, font and alignment for this
    // index; the base paint is never called, so only what is drawn here and by markUnfocusedRow
    // appears.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const auto [deb, cred] = m_accounts(index.row());
    const KindColours c = coloursOf(rowKind(deb, cred));
    // A selected row in a grid without focus keeps its kind colours.
    const bool selected = (opt.state & QStyle::State_Selected) && m_view->hasFocus();
    p->fillRect(opt.rect, selected ? c.selBackground : c.background);
    p->setPen(selected ? c.selText : c.text);
    p->setFont(opt.font);
    // Text 2 pixels from the edge it is aligned to.
    const QRect text = opt.rect.adjusted(2, 0, -2, 0);
    p->drawText(text, int(opt.displayAlignment), opt.text);
    base::markUnfocusedRow(p, opt);
}

FoundEntriesModel::FoundEntriesModel(Qt::Alignment codigoAlignment, QObject *parent)
    : QAbstractTableModel(parent), m_codigoAlignment(codigoAlignment)
{
}

void FoundEntriesModel::setRows(std::vector<FoundEntry> rows)
{
    // A full reset, so views drop every index into the old rows.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::pair<qint64, qint64> FoundEntriesModel::accountsOf(int row) const
{
    // Out-of-range rows give accounts 0 and 0 instead of indexing past the vector.
    if (row < 0 || row >= int(m_rows.size()))
        return {0, 0};
    return {m_rows[size_t(row)].CtaDeb, m_rows[size_t(row)].CtaCred};
}

int FoundEntriesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FoundEntriesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 8;
}

QVariant FoundEntriesModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or one past the last row gives an empty variant for every role.
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const FoundEntry &e = m_rows[size_t(index.row())];
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Alignment is answered before the display check, so initStyleOption in the delegate picks it
    // up; only column 0 varies, by the constructor's argument.
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case 0:
            return int(m_codigoAlignment);
        case 1:
            return int(Qt::AlignCenter);
        case 2:
        case 3:
        case 4:
            return int(right);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0:
        return base::formatNumber(e.Codigo, "000000");
    case 1:
        return base::formatDate(e.Data);
    case 2:
        return QString::number(e.CtaDeb);
    case 3:
        return QString::number(e.CtaCred);
    case 4:
        return base::formatMoney(e.Valor);
    case 5:
        return e.Hsto;
    case 6:
        return e.NumDoc;
    default:
        return e.Confirmado ? "Ok" : "--";
    }
}

QVariant FoundEntriesModel::headerData(int section, Qt::Orientation o, int role) const
{
    static const char *const titles[] = {"Codigo", "Data",      "Dest",    "Orig",
                                         "Valor ", "Histórico", "Num Doc", "OK"};
    // Anything but a horizontal display request for one of the eight sections is empty, which also
    // keeps the titles array in bounds.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 7)
        return {};
    return QString(titles[section]);
}

QModelIndexList FoundEntriesModel::match(const QModelIndex &start, int role, const QVariant &value,
                                         int hits, Qt::MatchFlags flags) const
{
    // When foldedMatch gives no result list, the request goes to Qt's own match with the same
    // arguments.
    if (auto found = base::foldedMatch(*this, start, role, value, hits, flags))
        return *found;
    return QAbstractTableModel::match(start, role, value, hits, flags);
}

void setEntryGridColumns(QTableView *t)
{
    const QString widest = base::formatMoney(base::Money::fromCentavos(-base::kMaxAmountCentavos));
    const int valor = std::max(73, t->fontMetrics().horizontalAdvance(widest) + 5);
    // The amount column grows past 73 only as far as needed and the history column gives up the
    // same pixels, so the two always sum to 311; e.g. a 90-pixel amount text makes valor 95 and
    // history 216.
    const int widths[] = {43, 65, 30, 30, valor, 238 - (valor - 73), 75, 20};
    for (int i = 0; i < 8; ++i)
        t->setColumnWidth(i, widths[i]);
    t->horizontalHeader()->setStretchLastSection(true);
}

void setupEntryGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(17);
    // The small font is set on the grid itself, and that is the font setEntryGridColumns measures
    // the amount text with.
    QFont small = grid->font();
    small.setPointSizeF(7.5);
    grid->setFont(small);
}

QFrame *lightPanel(QWidget *parent, const char *objectName)
{
    auto *f = new QFrame(parent);
    f->setObjectName(objectName);
    f->setFrameShape(QFrame::StyledPanel);
    // Without auto-fill the frame would not paint the Window colour that is set on its palette
    // below.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor("#ECF4EC"));
    f->setPalette(p);
    return f;
}

} // namespace entries
