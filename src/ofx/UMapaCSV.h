// TFormMapaCSV, "Quorvila :: Colunas do Extrato CSV": the first rows of a CSV statement and one
// choice per fact (date, history, amount or debit and credit, id, document) naming the column
// that holds it. OK keeps the dialog up while the choice is incomplete or the file read with
// it is refused, so the user can correct it; Cancel reads nothing.
#pragma once

#include "csvstatement.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QTableWidget;

namespace ofx {

class TFormMapaCSV : public QDialog
{
    Q_OBJECT
public:
    // `tryMapping` reads the file with a complete mapping and returns the refusal message, or
    // an empty text when the file was read. `table` and the function must outlive the dialog.
    TFormMapaCSV(const CsvTable &table, const CsvMapping &initial,
                 std::function<QString(const CsvMapping &)> tryMapping, QWidget *parent = nullptr);

    CsvMapping mapping() const;
    void BtOkClick();

    // The number of rows the preview shows.
    static constexpr int previewRows = 8;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QComboBox *addChoice(QGridLayout *g, int row, const char *name, const QString &caption,
                         int column);
    void fillPreview(QTableWidget *grid) const;

    const CsvTable &m_table;
    std::function<QString(const CsvMapping &)> m_try;
    QComboBox *ComboData = nullptr, *ComboHsto = nullptr, *ComboValor = nullptr,
              *ComboDebito = nullptr, *ComboCredito = nullptr, *ComboId = nullptr,
              *ComboDoc = nullptr;
    QCheckBox *CheckFatura = nullptr;
    QPushButton *BtOk = nullptr;
};

} // namespace ofx
