/*
 * A grid model over a vector of import rows. setRows replaces the whole vector with a model reset,
 * while toggle, setAccount and setHistory change one row and repaint only it. Code that changes
 * rows through rows() must call rowsChanged itself, since the model cannot see those edits. data
 * answers roles in a fixed order: tooltips first, then alignment, edit text and display text.
 */
#include "ofxmodel.h"

#include <base/dates.h>
#include <base/format.h>

namespace ofx {

void OfxRowsModel::setRows(std::vector<ImportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void OfxRowsModel::rowsChanged()
{
    // An empty grid has no valid last index to report, so nothing is emitted.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

void OfxRowsModel::toggle(int row)
{
    // Rows outside the grid are ignored here and in setAccount and setHistory.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows[size_t(row)].include = !m_rows[size_t(row)].include;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int OfxRowsModel::includedCount() const
{
    return int(
        std::count_if(m_rows.begin(), m_rows.end(), [](const auto &r) { return r.include; }));
}

int OfxRowsModel::similarIncludedCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(),
                             [](const auto &r) { return r.include && r.similar; }));
}

void OfxRowsModel::setAccount(int row, Column side, int codRed)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    ImportRow &r = m_rows[size_t(row)];
    // Dest is the debit account and any other side is taken as Orig, the credit account. The
    // chosen flag keeps the user's account when the screen books the rows again.
    if (side == Dest) {
        r.row.CtaDeb = codRed;
        r.destChosen = true;
    } else {
        r.row.CtaCred = codRed;
        r.origChosen = true;
    }
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void OfxRowsModel::setHistory(int row, const QString &hsto)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // The history is cut to hstoSize, 80 characters, and only that one cell is repainted.
    m_rows[size_t(row)].row.Hsto = hsto.left(hstoSize);
    Q_EMIT dataChanged(index(row, Hsto), index(row, Hsto));
}

Qt::ItemFlags OfxRowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int c = index.column();
    // Only the two account columns and the history accept editing, matching the three setters
    // above.
    if (c == Dest || c == Orig || c == Hsto)
        f |= Qt::ItemIsEditable;
    return f;
}

// What the "Sugestão" cell tells: the entry the row learned from, and the bank's own text.
static QString suggestionTip(const Suggestion &s)
{
    // The entry code is padded to six digits: entry 42 is shown as "000042".
    return "Contas e histórico do lançamento " + base::formatNumber(s.codigo, "000000") + " de " +
           base::formatDate(s.data) + ":\n" + s.hsto + "\nNo extrato: " + s.statementText;
}

int OfxRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OfxRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OfxRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ImportRow &r = m_rows[size_t(index.row())];
    // Tooltips are chosen in priority order: an already imported row always says so, the
    // suggestion text shows only on its own column, and the similar warning comes last.
    if (role == Qt::ToolTipRole && r.imported())
        return "Este lançamento do extrato já foi importado: lançamento " +
               base::formatNumber(r.importedCodigo, "000000") + ".";
    if (role == Qt::ToolTipRole && index.column() == Sugestao && r.suggestion)
        return suggestionTip(*r.suggestion);
    if (role == Qt::ToolTipRole && r.similar)
        return "Há um lançamento com a mesma data e o mesmo valor: possivelmente já foi lançado.";
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Incluir:
        case Data:
        case Sugestao:
            return int(Qt::AlignCenter);
        case Dest:
        case Orig:
        case Valor:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    const StagingRow &s = r.row;
    if (role == Qt::EditRole) {
        switch (index.column()) {
        case Dest:
            // An account of 0 edits as an empty field, so the editor starts blank, although the
            // display shows "0".
            return s.CtaDeb > 0 ? QString::number(s.CtaDeb) : QString();
        case Orig:
            return s.CtaCred > 0 ? QString::number(s.CtaCred) : QString();
        case Hsto:
            return s.Hsto;
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Incluir:
        return r.include ? "Sim" : "Não";
    case Data:
        return base::formatDate(s.Data);
    case Dest:
        return QString::number(s.CtaDeb);
    case Orig:
        return QString::number(s.CtaCred);
    case Valor:
        return base::formatMoney(s.Valor);
    case Hsto:
        // What the entry will be given: a transaction without a memo gets the default history.
        return s.Hsto.trimmed().isEmpty() ? defaultHistory() : s.Hsto;
    case NumDoc:
        return s.NumDoc;
    case Ok:
        return s.Confirmado ? "Ok" : "--";
    case Sugestao:
        return r.suggestion ? base::formatDate(r.suggestion->data) : QString();
    default:
        // Situacao falls here; "Já importado" wins over "Semelhante" when a row is both.
        return r.imported() ? "Já importado" : r.similar ? "Semelhante" : QString();
    }
}

QVariant OfxRowsModel::headerData(int section, Qt::Orientation o, int role) const
{
    // The titles must stay in the order of the Column enum, since the section indexes them
    // directly.
    static const char *const titles[] = {"Importar",  "Data",   "Dest", "Orig",     "Valor",
                                         "Histórico", "NumDoc", "OK",   "Situação", "Sugestão"};
    if (o != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    // Only Data is centred and Valor right-aligned in the header; the other titles stay left even
    // where their cells are right-aligned.
    if (role == Qt::TextAlignmentRole)
        return int(section == Data    ? Qt::AlignCenter
                   : section == Valor ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return QString(titles[section]);
}

} // namespace ofx
