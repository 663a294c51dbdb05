// TFormOFX, "Quorvila :: Importar Extrato OFX": the three booking accounts of the user (kept in
// TbUser as they are left), a statement file opened through the reader, its rows in a grid
// where the user may leave rows out and sees those that look already recorded, and the import
// (importer.h) of the rows that go in. Created for each use.
#pragma once

#include "csvstatement.h"
#include "fitids.h"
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
    int m_imported = 0;
    QString m_mark;
    // Of the statement shown: its bank and account, its balance and the balance's date.
    StatementAccount m_account;
    std::optional<base::Money> m_balance;
    QDate m_balanceDate;
    std::optional<Reconciliation> m_after;
};

} // namespace ofx
