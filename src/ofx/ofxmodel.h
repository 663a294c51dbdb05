// The import screen's grid of statement rows: whether each row goes in ("Sim"/"Não", toggled
// by a click on that column or the space bar), the row as it will be booked, and a mark on
// the rows that look already recorded ("Semelhante") or whose bank id was imported before ("Já
// importado"). Dest, Orig and Histórico are edited in place (the screen checks accounts before
// setting them) and "Sugestão" shows the date of the entry a row learned from. Holds the rows;
// the screen re-books them through it.
#pragma once

#include "importer.h"

#include <QAbstractTableModel>

#include <vector>

namespace ofx {

class OfxRowsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    enum Column {
        Incluir,
        Data,
        Dest,
        Orig,
        Valor,
        Hsto,
        NumDoc,
        Ok,
        Situacao,
        Sugestao,
        ColumnCount
    };

    void setRows(std::vector<ImportRow> rows);
    std::vector<ImportRow> &rows() { return m_rows; }
    const std::vector<ImportRow> &rows() const { return m_rows; }
    // The rows changed in place (booked again, confirmed, marked): repaint them.
    void rowsChanged();
    void toggle(int row);
    int includedCount() const;
    int similarIncludedCount() const;
    // The account of one side of `row` as the user set it, kept when the three accounts change.
    void setAccount(int row, Column side, int codRed);
    void setHistory(int row, const QString &hsto);

    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    std::vector<ImportRow> m_rows;
};

} // namespace ofx
