#include "UOFX.h"

#include "UMapaCSV.h"
#include "csvstatement.h"
#include "importer.h"
#include "learned.h"
#include "ofxmodel.h"
#include "reader.h"

#include <accounts/UCtaView.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/dates.h>
#include <base/error.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <data/UDM.h>
#include <entries/entrygrid.h>
#include <entries/entryrules.h>
#include <entries/lookups.h>
#include <entries/period.h>
#include <users/folderstore.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ofx {

namespace {

const OfxAccount kAccount[3] = {OfxAccount::Banco, OfxAccount::Receita, OfxAccount::Despesa};
const char *const kField[3] = {"Cta0OFX", "Cta1OFX", "Cta2OFX"};
// The look-up's group of each field.
const char *const kFiltro[3] = {"(CodCta<'1')", "(CodCta>='1' and CodCta<'2')", "(CodCta>='2')"};

QString placeholderSaldoConta()
{
    return "Conta Banco em __/__/____ com os lançamentos a importar:";
}

bool isAccountColumn(int column)
{
    return column == OfxRowsModel::Dest || column == OfxRowsModel::Orig;
}

// Edits a row's Dest and Orig (digits only, three at most; F2 asks for the look-up) and its
// Histórico in the grid. What is typed goes to the screen, which checks it before the row takes
// it, so a refused code leaves the row as it was.
class RowEditDelegate : public entries::EntryGridDelegate
{
public:
    using Commit = std::function<void(const QModelIndex &, const QString &)>;
    using Picker = std::function<void(const QModelIndex &)>;
    RowEditDelegate(QTableView *view, Accounts accounts, Commit commit, Picker picker)
        : EntryGridDelegate(view, std::move(accounts)), m_view(view), m_commit(std::move(commit)),
          m_picker(std::move(picker))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        if (isAccountColumn(index.column())) {
            e->setMaxLength(3);
            e->setValidator(new base::CharsetValidator("0-9", e));
            e->setAccessibleName(index.column() == OfxRowsModel::Dest ? "Conta Destino"
                                                                      : "Conta Origem");
        } else {
            e->setMaxLength(hstoSize);
            e->setAccessibleName("Histórico");
        }
        m_index = index;
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override
    {
        m_commit(index, static_cast<QLineEdit *>(editor)->text());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(watched);
        if (editor && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2 &&
            isAccountColumn(m_index.column())) {
            const QModelIndex index = m_index;
            Q_EMIT closeEditor(editor, NoHint);
            // The look-up is modal: it runs once the editor is gone.
            QTimer::singleShot(0, m_view, [this, index] { m_picker(index); });
            return true;
        }
        return EntryGridDelegate::eventFilter(watched, event);
    }

private:
    QTableView *m_view;
    Commit m_commit;
    Picker m_picker;
    mutable QPersistentModelIndex m_index; // the cell being edited (one editor at a time)
};

} // namespace

TFormOFX::TFormOFX(data::TDM &dm, accounts::TFormCtaView *ctaView, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_ctaView(ctaView), m_leave(this, [this](QWidget *field) {
          for (int i = 0; i < 3; ++i)
              if (field == EditCta[i])
                  return exitCheck(i);
          return true;
      })
{
    setObjectName("TFormOFX");
    setWindowTitle("Quorvila :: Importar Extrato OFX");
    build();
    base::rememberPlace(this, objectName());
    base::rememberColumns(DBGridOFX1, objectName() + ".DBGridOFX1");
}

TFormOFX::~TFormOFX()
{
    m_closing = true;
}

void TFormOFX::done(int r)
{
    m_closing = true;
    QDialog::done(r);
}

void TFormOFX::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *title = entries::lightPanel(this, "PanelTitulo");
    auto *th = new QHBoxLayout(title);
    th->setContentsMargins(4, 2, 4, 2);
    auto *titleText =
        new QLabel("  Importar Lançamentos de Extrato Bancário de Arquivo OFX", title);
    QFont bold = titleText->font();
    bold.setBold(true);
    titleText->setFont(bold);
    auto *help = new QPushButton("?", title);
    help->setObjectName("BtHelp");
    help->setAutoDefault(false);
    help->setFixedWidth(26);
    base::wireHelp(help, 2051);
    th->addWidget(titleText, 1);
    th->addWidget(help);
    layout->addWidget(title);

    BtOpenOFX = new QPushButton(" Abrir Arquivo OFX ou CSV", this);
    BtOpenOFX->setObjectName("BtOpenOFX");
    BtOpenOFX->setAutoDefault(false);
    connect(BtOpenOFX, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtOpenOFXClick(); }); });
    auto *open = new QHBoxLayout;
    open->addWidget(BtOpenOFX);
    open->addStretch();
    layout->addLayout(open);
    layout->addWidget(buildAccounts());
    layout->addWidget(buildHeader());

    CheckConfirmado = new QCheckBox("Marcar lançamentos importados como 'OK.Confirmado' .", this);
    CheckConfirmado->setObjectName("CheckConfirmado");
    connect(CheckConfirmado, &QCheckBox::clicked, this,
            [this] { base::guarded([this] { CheckConfirmadoClick(); }); });
    layout->addWidget(CheckConfirmado);
    LabelNR = new QLabel(this);
    LabelNR->setObjectName("LabelNR");
    layout->addWidget(LabelNR);

    DBGridOFX1 = new QTableView(this);
    DBGridOFX1->setObjectName("DBGridOFX1");
    DBGridOFX1->setAccessibleName("Lançamentos do arquivo OFX");
    entries::setupEntryGrid(DBGridOFX1);
    m_model = new OfxRowsModel(this);
    DBGridOFX1->setModel(m_model);
    DBGridOFX1->setItemDelegate(new RowEditDelegate(
        DBGridOFX1,
        [this](int row) {
            const StagingRow &s = m_model->rows()[size_t(row)].row;
            return std::pair<qint64, qint64>(s.CtaDeb, s.CtaCred);
        },
        [this](const QModelIndex &i, const QString &text) {
            base::guarded([&] { commitCell(i, text); });
        },
        [this](const QModelIndex &i) { base::guarded([&] { pickRowAccount(i); }); }));
    DBGridOFX1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    const int widths[] = {58, 65, 30, 30, 73, 256, 95, 20, 70, 70};
    int columns = 0;
    for (int i = 0; i < OfxRowsModel::ColumnCount; ++i) {
        DBGridOFX1->setColumnWidth(i, widths[i]);
        columns += widths[i];
    }
    // Wide enough for every column, "Sugestão" included, at the screen's first size.
    DBGridOFX1->setMinimumSize(
        std::max(720, columns + DBGridOFX1->verticalScrollBar()->sizeHint().width() +
                          2 * DBGridOFX1->frameWidth()),
        220);
    DBGridOFX1->installEventFilter(this);
    // Every change of the rows (read, ticked, booked again) moves the reconciliation figures.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this] { base::guarded([this] { updateReconciliation(); }); });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { base::guarded([this] { updateReconciliation(); }); });
    connect(DBGridOFX1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() == OfxRowsModel::Incluir)
            m_model->toggle(i.row());
    });
    layout->addWidget(DBGridOFX1, 1);

    auto *bottom = new QHBoxLayout;
    auto *verse = new QLabel("\"O prudente percebe o perigo e se protege.\" Provérbios 22:3", this);
    verse->setObjectName("LabelVersiculo");
    QFont italic = verse->font();
    italic.setItalic(true);
    verse->setFont(italic);
    verse->setStyleSheet("color: #808000");
    BtImportar = new QPushButton(" Importar Lançamentos", this);
    BtImportar->setObjectName("BtImportar");
    BtImportar->setAutoDefault(false);
    BtFechar = new QPushButton("Fechar", this);
    BtFechar->setObjectName("BtFechar");
    BtFechar->setAutoDefault(false);
    bottom->addWidget(verse, 1);
    bottom->addWidget(BtImportar);
    bottom->addWidget(BtFechar);
    layout->addLayout(bottom);
    connect(BtImportar, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtImportarClick(); }); });
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    m_leave.addWayOut(BtFechar);
}

QWidget *TFormOFX::buildAccounts()
{
    auto *p = entries::lightPanel(this, "PanelContas");
    auto *g = new QGridLayout(p);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(new QLabel(" Importar Lançamentos OFX inicialmente para as seguintes Contas:", p),
                 0, 0, 1, 4);
    const char *captions[3] = {"Conta Banco", "Conta Receita", "Conta Despesa"};
    for (int i = 0; i < 3; ++i) {
        EditCta[i] = new QLineEdit(p);
        EditCta[i]->setObjectName(QString("EditCta%1").arg(i));
        EditCta[i]->setMaxLength(3);
        EditCta[i]->setFixedWidth(EditCta[i]->fontMetrics().horizontalAdvance("0000") + 12);
        EditCta[i]->setValidator(new base::CharsetValidator("0-9", EditCta[i]));
        EditCta[i]->installEventFilter(this);
        auto *label = new QLabel(captions[i], p);
        label->setBuddy(EditCta[i]);
        auto *bt = new QToolButton(p);
        bt->setObjectName(QString("BtViewCta%1").arg(i));
        bt->setText("...");
        bt->setToolTip("Escolher a conta (F2)");
        bt->setFocusPolicy(Qt::NoFocus);
        connect(bt, &QToolButton::clicked, this,
                [this, i] { base::guarded([&] { openPicker(i); }); });
        LbCta[i] = new QLabel(p);
        LbCta[i]->setObjectName(QString("LbCta%1").arg(i));
        g->addWidget(label, i + 1, 0);
        g->addWidget(EditCta[i], i + 1, 1);
        g->addWidget(bt, i + 1, 2);
        g->addWidget(LbCta[i], i + 1, 3);
    }
    g->setColumnStretch(3, 1);
    m_leave.watch({EditCta[0], EditCta[1], EditCta[2]});
    return p;
}

QWidget *TFormOFX::buildHeader()
{
    auto *p = entries::lightPanel(this, "PanelArquivo");
    auto *g = new QGridLayout(p);
    g->setContentsMargins(6, 4, 6, 4);
    const auto fact = [p](const char *name) {
        auto *l = new QLabel(p);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    LbNomeArquivo = fact("LbNomeArquivo");
    LbBanco = fact("LbBanco");
    LbAgencia = fact("LbAgencia");
    LbPeriodo = fact("LbPeriodo");
    LbSaldo = fact("LbSaldo");
    LbDataSaldo = fact("LbDataSaldo");
    g->addWidget(new QLabel("Nome do Arquivo:", p), 0, 0);
    g->addWidget(LbNomeArquivo, 0, 1, 1, 3);
    g->addWidget(new QLabel("Banco:", p), 1, 0);
    g->addWidget(LbBanco, 1, 1);
    g->addWidget(new QLabel(" Agência e Conta:", p), 1, 2);
    g->addWidget(LbAgencia, 1, 3);
    g->addWidget(new QLabel("Período do Extrato:", p), 2, 0);
    g->addWidget(LbPeriodo, 2, 1, 1, 3);
    g->addWidget(LbDataSaldo, 3, 0, 1, 2);
    g->addWidget(LbSaldo, 3, 2, 1, 2);
    LbDataSaldoConta = fact("LbDataSaldoConta");
    LbSaldoConta = fact("LbSaldoConta");
    LbDiferenca = fact("LbDiferenca");
    // Under the statement's balance, one line across the panel: the bank account's balance and
    // the difference (a line of its own, so the columns above never squeeze its texts).
    auto *book = new QHBoxLayout;
    book->setContentsMargins(0, 0, 0, 0);
    book->addWidget(LbDataSaldoConta);
    book->addWidget(LbSaldoConta);
    book->addSpacing(16);
    book->addWidget(new QLabel("Diferença:", p));
    book->addWidget(LbDiferenca);
    book->addStretch();
    g->addLayout(book, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return p;
}

void TFormOFX::resetHeader()
{
    for (QLabel *l : {LbNomeArquivo, LbPeriodo, LbBanco, LbAgencia, LbSaldo})
        l->clear();
    LbNomeArquivo->setToolTip({});
    LbDataSaldo->setText("Saldo do Extrato em __/__/____:");
    LbDataSaldoConta->setText(placeholderSaldoConta());
    LbSaldoConta->clear();
    LbDiferenca->clear();
    LbDiferenca->setStyleSheet({});
    QFont f = LabelNR->font();
    f.setBold(false);
    LabelNR->setFont(f);
    LabelNR->setText("Nenhum Lançamento.");
}

// The statement's balance against the bank account's balance in the book on the same day with
// the rows still ticked: the difference in red while they do not agree.
void TFormOFX::updateReconciliation()
{
    const auto r = reconcile(m_dm.db(), m_dm.tbFin(), int(m_dm.tbUser().asInt("Cta0OFX")),
                             m_balance, m_balanceDate, m_model->rows());
    if (!r) {
        LbDataSaldoConta->setText(placeholderSaldoConta());
        LbSaldoConta->clear();
        LbDiferenca->clear();
        LbDiferenca->setStyleSheet({});
        return;
    }
    LbDataSaldoConta->setText("Conta Banco em " + base::formatDate(r->date) +
                              " com os lançamentos a importar:");
    LbSaldoConta->setText("R$ " + base::formatMoney(r->withPending()) + " ");
    LbDiferenca->setText("R$ " + base::formatMoney(r->difference()) + " ");
    LbDiferenca->setStyleSheet(r->agrees() ? QString() : QString("color: #FF0000"));
}

void TFormOFX::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    m_closing = false;
    base::guarded([this] {
        BtImportar->setEnabled(false);
        resetHeader();
        m_imported = 0;
        data::Table &user = m_dm.tbUser();
        CheckConfirmado->setChecked(user.asBool("OkOFX"));
        for (int i = 0; i < 3; ++i) {
            const qint64 code = user.asInt(kField[i]);
            // A number that names no account any more is forgotten.
            if (code != 0 && !entries::findAccount(m_dm.db(), m_dm.tbCta(), code))
                saveAccount(i, 0);
            EditCta[i]->setText(user.isNull(kField[i]) ? QString()
                                                       : QString::number(user.asInt(kField[i])));
            m_remembered[i] = EditCta[i]->text();
        }
        for (int i = 0; i < 3; ++i)
            exitCheck(i);
        BtOpenOFX->setFocus();
    });
}

void TFormOFX::saveAccount(int i, qint64 codRed)
{
    data::Table &user = m_dm.tbUser();
    user.edit();
    user.setValue(kField[i], codRed > 0 ? QVariant(codRed) : QVariant());
    user.post();
}

Preferences TFormOFX::preferences() const
{
    const data::Table &user = m_dm.tbUser();
    return {int(user.asInt("Cta0OFX")), int(user.asInt("Cta1OFX")), int(user.asInt("Cta2OFX")),
            user.asBool("OkOFX")};
}

void TFormOFX::focusField(int i)
{
    m_leave.focus(EditCta[i]);
}

bool TFormOFX::exitCheck(int i)
{
    const QString text = EditCta[i]->text().trimmed();
    const qint64 code = text.toLongLong();
    if (!text.isEmpty() && !inRange(kAccount[i], code)) {
        base::Mensagem(outOfRangeText(kAccount[i]), 0);
        return false;
    }
    const auto account =
        text.isEmpty() ? std::nullopt : entries::findAccount(m_dm.db(), m_dm.tbCta(), code);
    LbCta[i]->setText(account ? account->label() : QString());
    if (!text.isEmpty() && !account) {
        base::Mensagem(unknownAccountText(kAccount[i]), 0);
        return false;
    }
    if (m_dm.tbUser().asInt(kField[i]) != code ||
        (text.isEmpty() != m_dm.tbUser().isNull(kField[i])))
        saveAccount(i, code);
    if (text != m_remembered[i]) {
        m_remembered[i] = text;
        rebook();
    }
    return true;
}

void TFormOFX::rebook()
{
    if (m_model->rows().empty())
        return;
    base::WaitCursor wait;
    const Preferences prefs = preferences();
    for (ImportRow &r : m_model->rows())
        bookImportRow(r, prefs);
    m_model->rowsChanged();
}

void TFormOFX::CheckConfirmadoClick()
{
    data::Table &user = m_dm.tbUser();
    user.edit();
    user.setValue("OkOFX", CheckConfirmado->isChecked());
    user.post();
    if (m_model->rows().empty())
        return;
    base::WaitCursor wait;
    for (ImportRow &r : m_model->rows())
        r.row.Confirmado = CheckConfirmado->isChecked();
    m_model->rowsChanged();
}

void TFormOFX::openPicker(int i)
{
    if (!m_ctaView)
        return;
    const auto current =
        entries::findAccount(m_dm.db(), m_dm.tbCta(), EditCta[i]->text().toLongLong());
    m_ctaView->Tag = 0;
    m_ctaView->FiltroCta = kFiltro[i];
    m_ctaView->CodCtaIni = current ? current->codCta : QString();
    m_ctaView->showAt(EditCta[i]->mapToGlobal(QPoint(-71, EditCta[i]->height() + 23)));
    activateWindow();
    if (m_ctaView->Tag == 1) {
        const qint64 codRed = m_dm.tbCta().asInt("CodRed");
        EditCta[i]->setText(codRed > 0 ? QString::number(codRed) : QString());
    }
    m_dm.tbCta().setFilter({});
    if (exitCheck(i)) {
        focusField(i);
        EditCta[i]->selectAll();
    } else {
        focusField(i);
    }
}

bool TFormOFX::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == DBGridOFX1 && key == Qt::Key_Space) {
        m_model->toggle(DBGridOFX1->currentIndex().row());
        return true;
    }
    if (watched == DBGridOFX1 && key == Qt::Key_F2 &&
        isAccountColumn(DBGridOFX1->currentIndex().column())) {
        base::guarded([&] { pickRowAccount(DBGridOFX1->currentIndex()); });
        return true;
    }
    for (int i = 0; i < 3; ++i) {
        if (watched != EditCta[i])
            continue;
        if (key == Qt::Key_F2) {
            base::guarded([&] { openPicker(i); });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (i < 2)
                EditCta[i + 1]->setFocus();
            else
                DBGridOFX1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The rows and facts shown stay until another statement has been read whole: cancelling the
// dialog or choosing a file that is not a statement leaves the screen as it was.
void TFormOFX::BtOpenOFXClick()
{
    const QString path = base::askOpenFileName(
        this,
        "Extrato OFX ou CSV (*.OFX *.ofx *.CSV *.csv *.TXT *.txt);;"
        "Open Financial Exchange (*.OFX *.ofx);;Arquivo CSV (*.CSV *.csv *.TXT *.txt)",
        "OFX");
    if (!path.isEmpty())
        openFile(path);
}

void TFormOFX::openFile(const QString &path)
{
    QByteArray bytes;
    {
        base::WaitCursor wait;
        bytes = readStatementBytes(path);
    }
    // The content decides the kind: a CSV export may come with any suffix, and a file that is
    // neither gets the OFX reader's message.
    std::optional<CsvTable> table;
    if (!looksLikeOfx(bytes)) {
        base::WaitCursor wait;
        table = parseCsv(bytes);
    }
    const bool csv = table.has_value();
    std::optional<Statement> read;
    if (csv) {
        read = readCsv(*table);
        if (!read)
            return; // the user cancelled the choice of columns
    } else {
        base::WaitCursor wait;
        read = readStatement(bytes, preferences());
    }
    Statement st = std::move(*read);
    st.path = path;
    // A CSV export names no bank nor account: its ids are kept under the book's bank account
    // it goes to, apart from any OFX statement's.
    const StatementAccount account =
        csv ? StatementAccount{"CSV", QString::number(preferences().Cta0OFX)}
            : StatementAccount{st.bankId, st.accountId};
    std::vector<ImportRow> rows;
    {
        base::WaitCursor wait;
        // A file that is not a statement has thrown above, with the reader's message, and left
        // the screen as it was.
        for (StagingRow &r : st.rows) {
            r.Confirmado = CheckConfirmado->isChecked();
            rows.push_back({std::move(r)});
        }
        markSimilar(m_dm.db(), m_dm.tbFin().sqlName(), rows);
        // Rows whose bank id was imported before start left out: reading a statement again
        // adds nothing unless the user ticks them.
        markImported(m_dm.db(), m_dm.tbFin(), account, rows);
        for (ImportRow &r : rows)
            if (r.imported())
                r.include = false;
        learnFromBook(rows);
    }
    m_account = account;
    m_balance = st.balance;
    m_balanceDate = st.balanceDate;
    resetHeader();
    LbNomeArquivo->setText(" " + QFileInfo(path).fileName());
    LbNomeArquivo->setToolTip(path);
    LbBanco->setText(st.bankId);
    LbAgencia->setText(" " + st.branchId + " " + st.accountId);
    LbSaldo->setText(st.balance ? "R$ " + base::formatMoney(*st.balance) + " " : QString());
    if (st.balanceDate.isValid())
        LbDataSaldo->setText("Saldo do Extrato em " + base::formatDate(st.balanceDate) + ":");
    if (st.periodStart.isValid() || st.periodEnd.isValid())
        LbPeriodo->setText(" " + base::formatDate(st.periodStart) + " a " +
                           base::formatDate(st.periodEnd));
    const int n = int(rows.size());
    m_model->setRows(std::move(rows));
    QFont f = LabelNR->font();
    f.setBold(true);
    LabelNR->setFont(f);
    QString count = csv ? csvEntryCountText(n) : entryCountText(n);
    if (st.zeroAmountsLeftOut > 0)
        count += " " + QString::number(st.zeroAmountsLeftOut) +
                 " lançamento(s) de valor zero não foram incluídos.";
    LabelNR->setText(count);
    BtImportar->setEnabled(n > 0);
    if (n == 0) {
        base::Mensagem(csv ? csvNoEntriesMessage() : noEntriesMessage(), 0);
    } else {
        DBGridOFX1->setCurrentIndex(m_model->index(0, 0));
    }
    DBGridOFX1->setFocus();
}

// The columns of a CSV statement: the choice kept for this "Conta Banco" and header, else a
// guess from the titles, shown in TFormMapaCSV; the file is read there with the user's choice,
// and the choice is kept once the file was read. Nothing when the user cancels.
std::optional<Statement> TFormOFX::readCsv(const CsvTable &table)
{
    const Preferences prefs = preferences();
    const base::FolderStore store = users::userCsvMapStore(m_dm);
    const QString kept = store.read();
    const CsvMapping initial =
        keptMapping(kept, prefs.Cta0OFX, table.header).value_or(guessMapping(table.header));
    std::optional<Statement> read;
    TFormMapaCSV dialog(
        table, initial,
        [&](const CsvMapping &m) {
            try {
                base::WaitCursor wait;
                read = readCsvStatement(table, m, prefs);
                return QString();
            } catch (const base::Error &e) {
                read.reset();
                return e.text();
            }
        },
        this);
    if (dialog.exec() != QDialog::Accepted || !read)
        return std::nullopt;
    store.write(withKeptMapping(kept, prefs.Cta0OFX, table.header, dialog.mapping()));
    return read;
}

// Each row takes the accounts of the most recent earlier entry whose history matches its
// description; the book is read once for the whole statement.
void TFormOFX::learnFromBook(std::vector<ImportRow> &rows)
{
    if (rows.empty())
        return;
    QDate last = rows.front().row.Data;
    for (const ImportRow &r : rows)
        last = std::max(last, r.row.Data);
    const BookHistories book(m_dm.db(), m_dm.tbFin().sqlName(), m_dm.tbCta().sqlName(), last);
    learnAccounts(book, rows, preferences());
}

// The entry editor's account checks on the row's pair with `codRed` on the side of `column`.
std::optional<QString> TFormOFX::accountProblem(int row, int column, qint64 codRed) const
{
    const StagingRow &s = m_model->rows()[size_t(row)].row;
    entries::EntryInput in;
    in.ctaDeb = column == OfxRowsModel::Dest ? codRed : s.CtaDeb;
    in.ctaCred = column == OfxRowsModel::Orig ? codRed : s.CtaCred;
    in.ctaDebKnown = entries::findAccount(m_dm.db(), m_dm.tbCta(), in.ctaDeb).has_value();
    in.ctaCredKnown = entries::findAccount(m_dm.db(), m_dm.tbCta(), in.ctaCred).has_value();
    if (const auto p = entries::checkEntryAccounts(in))
        return p->message;
    return std::nullopt;
}

// Sets the row's account on the side of `column` when the editor's checks allow it; otherwise
// shows their message and leaves the row as it was.
bool TFormOFX::setRowAccount(int row, int column, qint64 codRed)
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    if (const auto problem = accountProblem(row, column, codRed)) {
        base::Mensagem(*problem, 0);
        return false;
    }
    m_model->setAccount(row, OfxRowsModel::Column(column), int(codRed));
    return true;
}

void TFormOFX::commitCell(const QModelIndex &index, const QString &text)
{
    // The message box of a refusal takes the focus from the editor, which commits it again.
    if (m_committing || m_closing || !index.isValid())
        return;
    m_committing = true;
    const auto done = qScopeGuard([this] { m_committing = false; });
    if (index.column() == OfxRowsModel::Hsto) {
        m_model->setHistory(index.row(), text);
        return;
    }
    if (text == index.data(Qt::EditRole).toString())
        return;
    setRowAccount(index.row(), index.column(), text.trimmed().toLongLong());
}

// F2 on a row's Dest or Orig: the account look-up over the groups that side may take (as in the
// entry editor), just below the cell.
void TFormOFX::pickRowAccount(const QModelIndex &index)
{
    if (!m_ctaView || !index.isValid() || !isAccountColumn(index.column()))
        return;
    const bool dest = index.column() == OfxRowsModel::Dest;
    const auto current = entries::findAccount(m_dm.db(), m_dm.tbCta(),
                                              index.data(Qt::EditRole).toString().toLongLong());
    m_ctaView->Tag = 0;
    m_ctaView->FiltroCta = dest ? "(CodCta<'1' or CodCta>='2')" : "(CodCta<'2')";
    m_ctaView->CodCtaIni = current ? current->codCta : QString();
    const QRect cell = DBGridOFX1->visualRect(index);
    m_ctaView->showAt(DBGridOFX1->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(3, 2)));
    const bool chosen = m_ctaView->Tag == 1;
    const qint64 codRed = chosen ? m_dm.tbCta().asInt("CodRed") : 0;
    m_dm.tbCta().setFilter({});
    activateWindow();
    DBGridOFX1->setFocus();
    DBGridOFX1->setCurrentIndex(index);
    // A heading account has no reduced code and changes nothing.
    if (chosen && codRed > 0)
        setRowAccount(index.row(), index.column(), codRed);
}

void TFormOFX::BtImportarClick()
{
    if (!m_leave.checkFocused(BtImportar))
        return;
    std::vector<ImportRow> &rows = m_model->rows();
    // The data may have changed since the file was read: the similar and the imported rows are
    // found again (what the user ticked stays ticked).
    markSimilar(m_dm.db(), m_dm.tbFin().sqlName(), rows);
    markImported(m_dm.db(), m_dm.tbFin(), m_account, rows);
    m_model->rowsChanged();
    if (const auto p = checkImport(m_dm.db(), m_dm.tbCta(), preferences(), rows,
                                   entries::fechadoAte(m_dm.tbUser()))) {
        base::Mensagem(p->message, 0);
        if (p->account)
            focusField(int(*p->account));
        else
            DBGridOFX1->setFocus();
        return;
    }
    const int similar = m_model->similarIncludedCount();
    if (similar > 0 && base::Mensagem(similarRowsQuestion(similar), 2) != base::MsgButton::Yes) {
        DBGridOFX1->setFocus();
        return;
    }
    if (base::Mensagem(importQuestion(m_model->includedCount()), 2) != base::MsgButton::Yes) {
        DBGridOFX1->setFocus();
        return;
    }
    ImportResult r;
    {
        base::WaitCursor wait;
        m_dm.tbFin().disableControls();
        struct Resume
        {
            data::Table &t;
            ~Resume() { t.enableControls(); }
        } resume{m_dm.tbFin()};
        r = importRows(m_dm.db(), m_dm.tbFin(), rows, base::today(), m_account);
    }
    m_imported = r.count;
    m_mark = r.mark;
    // The rows are in the book now: nothing is pending. The import is done whatever happens
    // here, so a failure to read the figures only leaves the closing message without them.
    m_after.reset();
    base::noThrow("reconciliação após importar", [this] {
        m_after = reconcile(m_dm.db(), m_dm.tbFin(), int(m_dm.tbUser().asInt("Cta0OFX")), m_balance,
                            m_balanceDate, {});
    });
    accept();
}

} // namespace ofx
