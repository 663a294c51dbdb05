// TFormOFX, "Quorvila :: Importar Extrato OFX": the three booking accounts of the user (kept in
// TbUser as they are left), a statement file opened through the reader, its rows in a grid
// where the user may leave rows out, sees those that look already recorded and those whose
// accounts were learned from the book (learned.h), and sets a row's own Dest, Orig (typing a
// reduced code or F2 for the look-up, with the entry editor's checks) and Histórico; and the
// import (importer.h) of the rows that go in. Created for each use.
#pragma once

#include "csvstatement.h"
#include "fitids.h"
#include "importer.h"
#include "reconcile.h"
#include "statement.h"

#include <base/leavechecks.h>

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace accounts {
class TFormCtaView;
}
namespace data {
class TDM;
}

namespace ofx {

class OfxRowsModel;
enum class OfxAccount;

class TFormOFX : public QDialog
{
    Q_OBJECT
public:
    TFormOFX(data::TDM &dm, accounts::TFormCtaView *ctaView, QWidget *parent = nullptr);
    ~TFormOFX() override;

    // The number of entries imported (the import button's Tag); 0 when nothing was.
    int imported() const { return m_imported; }
    // The mark written in Obs of the imported entries.
    QString mark() const { return m_mark; }
    // After an import: the figures of the statement's balance against the bank account, taken
    // once the rows were booked; nothing when the statement gives no balance.
    const std::optional<Reconciliation> &reconciliationAfterImport() const { return m_after; }
    // The sentence the closing message adds for those figures; empty without them.
    QString agreementText() const { return m_after ? reconciledText(*m_after) : QString(); }

    // Reads `path` as the open-file button does after its dialog (tests call it directly): an
    // OFX statement, or a CSV statement after the user chose its columns (TFormMapaCSV).
    void openFile(const QString &path);
    void BtOpenOFXClick();
    void BtImportarClick();
    OfxRowsModel &rowsModel() const { return *m_model; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QWidget *buildAccounts();
    QWidget *buildHeader();
    void resetHeader();
    void updateReconciliation();
    bool exitCheck(int i);
    void openPicker(int i);
    void rebook();
    void CheckConfirmadoClick();
    Preferences preferences() const;
    void saveAccount(int i, qint64 codRed);
    void focusField(int i);
    std::optional<Statement> readCsv(const CsvTable &table);
    void learnFromBook(std::vector<ImportRow> &rows);
    // A row's own accounts and history, from the grid's editor or the look-up.
    void commitCell(const QModelIndex &index, const QString &text);
    std::optional<QString> accountProblem(int row, int column, qint64 codRed) const;
    bool setRowAccount(int row, int column, qint64 codRed);
    void pickRowAccount(const QModelIndex &index);

    data::TDM &m_dm;
    accounts::TFormCtaView *m_ctaView;
    base::LeaveChecks m_leave;
    OfxRowsModel *m_model = nullptr;
    QLineEdit *EditCta[3] = {};
    QLabel *LbCta[3] = {};
    QString m_remembered[3];
    QLabel *LbNomeArquivo = nullptr, *LbBanco = nullptr, *LbAgencia = nullptr, *LbPeriodo = nullptr,
           *LbSaldo = nullptr, *LbDataSaldo = nullptr, *LabelNR = nullptr;
    // The reconciliation line: the bank account's balance with the rows to import, the difference.
    QLabel *LbDataSaldoConta = nullptr, *LbSaldoConta = nullptr, *LbDiferenca = nullptr;
    QCheckBox *CheckConfirmado = nullptr;
    QTableView *DBGridOFX1 = nullptr;
    QPushButton *BtOpenOFX = nullptr, *BtImportar = nullptr, *BtFechar = nullptr;
    bool m_committing = false; // a refusal's message box must not commit the cell again
    bool m_closing = false;    // an editor left open when the screen closes commits nothing
    int m_imported = 0;
    QString m_mark;
    // Of the statement shown: its bank and account, its balance and the balance's date.
    StatementAccount m_account;
    std::optional<base::Money> m_balance;
    QDate m_balanceDate;
    std::optional<Reconciliation> m_after;
};

} // namespace ofx
