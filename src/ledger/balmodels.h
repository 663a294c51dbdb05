// The grid models and painters of the balance screen: the trial balance rows, the statement of
// the selected account and the year map, each over plain rows of the rules; values carry their
// signed centavos in Qt::UserRole so the painters colour them by sign.
#pragma once

#include "statements.h"
#include "trialbalance.h"
#include "yearmap.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace ledger {

// An amount cell of a grid model: the absolute value "#,##0.00" to show, the signed centavos in
// Qt::UserRole for the painter.
QVariant amount(base::Money m, int role);

// What the painters of account rows share (the budget's grid too): an amount's colour by its sign
// (blue, black at zero, red; light blue, white and light red on the selected row of the focused
// grid), whether a cell is on that row, and text 2 pixels inside the cell's side and 3 below its
// top, elided to the cell.
QColor signColour(qint64 centavos, bool selected);
bool selectedInFocus(const QStyleOptionViewItem &option);
void drawCell(QPainter *p, const QStyleOptionViewItem &option, const QString &text,
              Qt::Alignment align);

class BcteModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<BcteRow> rows);
    const std::vector<BcteRow> &rows() const { return m_rows; }
    void setValueTitles(const QStringList &titles);
    int rowCount(const QModelIndex & = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 6; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<BcteRow> m_rows;
    QStringList m_titles{"Conta", "Red", "Nome da Conta", "", "", ""};
};

// The statement of one account as its printout prints it (statementLines()): the opening line
// (its text under Histórico, the balance under Saldo), the entries with the balance after each
// and, with daily totals, a line after each day's last entry (the day, its movement under Valor,
// its balance under Saldo, "3 lançamento(s) no dia" under Histórico). Every line answers KindRole
// with its StatementLine::Kind and Qt::UserRole on Cta with the account.
class LctosModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    // `rows`: the entries of account `cta`, carrying Saldo from `saldoAnt`; `openingText` the
    // printout's "Saldo Anterior (dd/MM/yy):".
    void setStatement(int cta, std::vector<LctoRow> rows, base::Money saldoAnt,
                      const QString &openingText, bool daily);
    void clear();
    // The entries alone, in order (what the print and the CSV files are given).
    const std::vector<LctoRow> &rows() const { return m_rows; }
    const std::vector<StatementLine> &lines() const { return m_lines; }
    int rowCount(const QModelIndex & = {}) const override { return int(m_lines.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 9; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    enum Column { Codigo, Data, Dest, Orig, Valor, Saldo, Hsto, NumDoc, Cta };
    static constexpr int KindRole = Qt::UserRole + 1;

private:
    int m_cta = 0;
    QString m_openingText;
    std::vector<LctoRow> m_rows;
    std::vector<StatementLine> m_lines;
};

class MapaModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(std::vector<MapaRow> rows);
    const std::vector<MapaRow> &rows() const { return m_rows; }
    void setYear(int year);
    int rowCount(const QModelIndex & = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 28; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<MapaRow> m_rows;
    QStringList m_titles;
};

// Trial balance and map rows: colours of the account's group and level, values from the fourth
// column on as absolute amounts coloured by sign.
class BalRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// Statement rows: colours of the row account's group, Valor and Saldo by sign; the opening and
// day lines in bold.
class LctoRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace ledger
