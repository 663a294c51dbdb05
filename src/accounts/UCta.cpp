/*
 * Shows the chart of accounts as three tabs, one per group in kGroups order, which share a single
 * grid and a single query model. The grid and model move to the selected tab and are rebound to
 * its query. The tab index, the kGroups entry, m_counts and groupQuery(g) all use the same group
 * number g. exec opens all three group queries before showing, and done closes them. Adding,
 * editing, deleting and importing reopen queries through reopenGroup, which refreshes the group's
 * count label and, for the visible group, the grid's selection; the editing itself goes through
 * one reused TFormCtaEdit on TbCta, with the tab's group in its Context.
 */
#include "UCta.h"

#include "UCtaEdit.h"
#include "accountcode.h"
#include "chartstore.h"
#include "ctadelegate.h"
#include "exchangeui.h"
#include "listings.h"
#include "querymodel.h"

#include <base/application.h>
#include <base/csvsave.h>
#include <base/mensagem.h>
#include <base/windowplaces.h>

#include "gridsetup.h"
#include "listbuttons.h"

#include <data/UDM.h>
#include <reports/URM.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

namespace {

// How one group looks: its tab caption with an & mnemonic, its band title, its band colour and the
// object name of its count label.
struct GroupLook
{
    const char *tab;
    const char *title;
    const char *colour;
    const char *countName;
};
// The index here is the group number used by the tabs, m_counts and groupQuery; each band title's
// leading digit matches it.
constexpr GroupLook kGroups[3] = {
    {"Saldo/&Circulante", " 0. Contas de Saldo/Circulante", "#437043", "RecNoCirc"},
    {"Entradas/&Receitas", " 1. Contas de Entradas/Receitas", "#000080", "RecNoEntra"},
    {"Saídas/&Despesas", " 2. Contas de Saídas/Despesas", "#800000", "RecNoSai"},
};

} // namespace

// The editor is built once as a child of the form and reused for every add and edit.
TFormCta::TFormCta(data::TDM &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_editor(new TFormCtaEdit(dm, this))
{
    setObjectName("TFormCta");
    setWindowTitle("Plano de Contas");

    DBGridCta = new QTableView;
    DBGridCta->setObjectName("DBGridCta");
    // Column 0 must stay CodCta, because currentCode reads the code back by column position.
    m_model = new QueryModel({{"CodCta", "Código"},
                              {"CodRed", "Red", Qt::AlignRight | Qt::AlignVCenter},
                              {"Descricao", "Descrição"}},
                             this);
    DBGridCta->setModel(m_model);
    // The grid uses the same row delegate as the account pop-up.
    DBGridCta->setItemDelegate(new CtaRowDelegate(1, DBGridCta));
    setUpReadOnlyGrid(DBGridCta);
    DBGridCta->setColumnWidth(0, 70);
    DBGridCta->setColumnWidth(1, 40);
    DBGridCta->setShowGrid(false);
    DBGridCta->setMinimumSize(440, 380);

    PageCta = new QTabWidget;
    PageCta->setObjectName("PageCta");
    // Tabs drawn as buttons above the list.
    PageCta->setStyleSheet(
        "QTabWidget::pane { border: none; }"
        "QTabBar::tab { border: 1px solid #8C8C8C; border-radius: 3px; padding: 4px 12px;"
        " margin: 2px; background: #E4E4E4; }"
        "QTabBar::tab:selected { background: #C4C4C4; font-weight: bold; }");
    // Each page gets only its band here, because the grid is a single widget shared by all tabs.
    for (int g = 0; g < 3; ++g)
        PageCta->addTab(makeGroupPage(g), QString::fromUtf8(kGroups[g].tab));
    // The grid starts on tab 0, and PageCtaChange moves it to whichever tab becomes current;
    // adding it to another layout reparents it.
    qobject_cast<QVBoxLayout *>(PageCta->widget(0)->layout())->addWidget(DBGridCta, 1);

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(PageCta, 1);
    outer->addWidget(makeButtons());

    connect(PageCta, &QTabWidget::currentChanged, this, &TFormCta::PageCtaChange);
    // This connection runs from grid to query: a new current row moves the query's record, the
    // reverse of selectQueryRow.
    connect(DBGridCta->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (data::Query *q = m_model->query(); q && i.isValid())
                    q->moveTo(i.row());
            });
    // The window place and column widths are remembered under keys built from the object names set
    // above.
    base::rememberPlace(this, objectName());
    base::rememberColumns(DBGridCta, objectName() + ".DBGridCta");
}

TFormCta::~TFormCta() = default;

// Builds tab g's page: a coloured band with the title on the left and the count label stored in
// m_counts[g] on the right, which showCount fills later; the grid is added below it by
// PageCtaChange.
QWidget *TFormCta::makeGroupPage(int g)
{
    auto *page = new QWidget;
    auto *band = new QFrame;
    band->setObjectName(QString("Band%1").arg(g));
    band->setStyleSheet(QString("QFrame { background: %1; } QLabel { color: white; "
                                "font-weight: bold; }")
                            .arg(kGroups[g].colour));
    auto *title = new QLabel(QString::fromUtf8(kGroups[g].title));
    m_counts[size_t(g)] = new QLabel;
    m_counts[size_t(g)]->setObjectName(kGroups[g].countName);
    m_counts[size_t(g)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(4, 3, 6, 3);
    bandLayout->addWidget(title);
    bandLayout->addStretch();
    bandLayout->addWidget(m_counts[size_t(g)]);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    return page;
}

QWidget *TFormCta::makeButtons()
{
    const ListButtons b =
        makeListButtons({newAccountButtonCaption(0), "Salvar o Plano de Contas em Arquivo CSV",
                         "Imprimir o Plano de Contas", "Importar Plano de Contas",
                         "Exportar Plano de Contas", 2031, 30});
    // BtNovo is kept because PageCtaChange renames it for each group.
    BtNovo = b.novo;
    connect(b.novo, &QPushButton::clicked, this, &TFormCta::BtNovoClick);
    connect(b.editar, &QPushButton::clicked, this, &TFormCta::BtEditarClick);
    connect(b.excluir, &QPushButton::clicked, this, &TFormCta::BtExcluirClick);
    connect(b.csv, &QPushButton::clicked, this, &TFormCta::BtSaveCSVClick);
    connect(b.print, &QPushButton::clicked, this, &TFormCta::BtPrintClick);
    connect(b.exportB, &QPushButton::clicked, this, &TFormCta::BtExportClick);
    connect(b.import, &QPushButton::clicked, this, &TFormCta::BtImportClick);
    connect(b.fechar, &QPushButton::clicked, this, &TFormCta::accept);
    return b.box;
}

// All three queries are opened first, so every count label is filled; if guarded reports failure,
// the dialog is not shown at all.
int TFormCta::exec()
{
    const bool opened = base::guarded([this] {
        for (int g : {1, 2, 0})
            reopenGroup(g, QString());
    });
    if (!opened)
        return Rejected;
    base::placeDialog(this, base::mainWindow());
    // setCurrentIndex(0) emits currentChanged only when the tab actually changes, so when tab 0 is
    // already current PageCtaChange is called directly to bind the grid.
    if (PageCta->currentIndex() == 0)
        PageCtaChange(0);
    else
        PageCta->setCurrentIndex(0);
    DBGridCta->setFocus();
    return QDialog::exec();
}

// Closes the three group queries on every way the dialog ends, whether accepted or rejected.
void TFormCta::done(int result)
{
    for (int g = 0; g < 3; ++g)
        groupQuery(g)->close();
    QDialog::done(result);
}

// currentIndex is -1 only when there are no tabs; the value is clamped so that callers always get
// a usable group.
int TFormCta::group() const
{
    return qMax(0, PageCta->currentIndex());
}

// Group 0 and group 1 map to their own queries; any other value, out-of-range ones included, gives
// the expense query.
data::Query *TFormCta::groupQuery(int g) const
{
    return g == 0 ? &m_dm.qrCirc() : g == 1 ? &m_dm.qrEntra() : &m_dm.qrSai();
}

// Rebinds everything to the new tab's group: the editor's Context.group, the grid's parent layout,
// the model's query, the selection and the new-account caption. It ignores the -1 sent when no tab
// is current.
void TFormCta::PageCtaChange(int index)
{
    if (index < 0)
        return;
    m_editor->Context.group = index;
    qobject_cast<QVBoxLayout *>(PageCta->widget(index)->layout())->addWidget(DBGridCta, 1);
    m_model->setQuery(groupQuery(index));
    selectQueryRow();
    BtNovo->setText(newAccountButtonCaption(index));
    // The one grid moves to the new tab; moving it would otherwise send the focus elsewhere.
    if (isVisible())
        DBGridCta->setFocus();
}

// Writes the record count of group g's query, so 12 records give "12 contas".
void TFormCta::showCount(int g)
{
    m_counts[size_t(g)]->setText(QString::number(groupQuery(g)->recordCount()) + " contas");
}

// The grid's current row follows the query's.
void TFormCta::selectQueryRow()
{
    data::Query *q = m_model->query();
    // There is nothing to select in an empty or unbound query.
    if (!q || q->recordCount() == 0)
        return;
    // recNo counts from 1 and model rows count from 0, so record 3 selects row 2.
    DBGridCta->setCurrentIndex(m_model->index(q->recNo() - 1, 0));
}

// Reopens group g's query to pick up changes, then moves to the first row whose CodCta equals
// code, ignoring case. With no match, the record is left where open() put it.
void TFormCta::reopenGroup(int g, const QString &code)
{
    data::Query *q = groupQuery(g);
    q->close();
    q->open();
    for (int row = 0; row < q->recordCount(); ++row)
        if (q->valueAt(row, "CodCta").toString().compare(code, Qt::CaseInsensitive) == 0) {
            q->moveTo(row);
            break;
        }
    // Kept current after every change, so that the label never tells a stale number.
    showCount(g);
    // Only the visible group drives the grid; for the other groups only the count label changes.
    if (g == group())
        selectQueryRow();
}

// Reselects after the editor closes or a record is deleted. TbCta's current code is kept if it
// starts with the visible group's digit; otherwise the bare digit is looked up. In group 1,
// "1.2.03" is reselected, while "2.1" becomes a search for "1".
void TFormCta::refreshGroup()
{
    const QString digit = QString::number(group());
    const QString code = m_dm.tbCta().asString("CodCta");
    reopenGroup(group(), code.startsWith(digit) ? code : digit);
}

// Empty when the grid has no current row.
QString TFormCta::currentCode() const
{
    const QModelIndex i = DBGridCta->currentIndex();
    if (!i.isValid())
        return {};
    return m_model->index(i.row(), 0).data().toString();
}

// Runs a member action inside base::guarded, so every button gets the same error handling.
void TFormCta::runGuarded(void (TFormCta::*work)())
{
    base::guarded([this, work] { (this->*work)(); });
}

void TFormCta::BtNovoClick()
{
    runGuarded(&TFormCta::includeAccount);
}

void TFormCta::BtEditarClick()
{
    runGuarded(&TFormCta::editAccount);
}

void TFormCta::BtExcluirClick()
{
    runGuarded(&TFormCta::deleteAccount);
}

void TFormCta::BtSaveCSVClick()
{
    runGuarded(&TFormCta::saveCsv);
    // Focus goes back to the grid after the action; print, export and import do the same.
    DBGridCta->setFocus();
}

void TFormCta::BtPrintClick()
{
    base::guarded([this] {
        // This checks the whole TbCta table, not only the visible group.
        if (m_dm.tbCta().isEmpty()) {
            base::Mensagem("Nenhuma Conta para imprimir!", 0);
            return;
        }
        reports::TRM rm(m_dm, this);
        rm.setDataView("DvCta", reports::tableView(m_dm.tbCta()));
        rm.run("RepCta");
    });
    DBGridCta->setFocus();
}

void TFormCta::BtExportClick()
{
    base::guarded([this] { exportChart(this, m_dm, freshTrailerRandom()); });
    DBGridCta->setFocus();
}

void TFormCta::BtImportClick()
{
    runGuarded(&TFormCta::importChartFile);
    DBGridCta->setFocus();
}

// Resets Context to its defaults for a new record and appends to TbCta, prefilled with the group
// digit and a dot (group 2 gives "2."); the editor's setVisible puts the caret after that prefix.
// refreshGroup runs whether the editor posted or cancelled.
void TFormCta::includeAccount()
{
    const int g = group();
    m_editor->setWindowTitle(newAccountTitle(g));
    m_editor->Context = CtaEditContext{};
    m_editor->Context.group = g;
    m_dm.tbCta().append();
    m_dm.tbCta().setValue("CodCta", QString::number(g) + ".");
    m_editor->exec();
    refreshGroup();
}

void TFormCta::editAccount()
{
    const QString code = currentCode();
    // Group roots are refused before any lookup.
    if (isGroupRoot(code)) {
        base::Mensagem(rootsNotEditableMessage(), 0);
        return;
    }
    // The code relies on a successful findKey making the found account TbCta's current record,
    // which currentRow and edit() then use.
    if (code.isEmpty() || !m_dm.tbCta().findKey({code})) {
        base::Mensagem("Nenhuma Conta para Editar!", 0);
        return;
    }
    const CtaRow row = ChartStore::currentRow(m_dm.tbCta());
    // Context is filled from the row before the record goes into edit state, so the editor's save
    // can compare against the values it had.
    m_editor->Context = ChartStore(m_dm).contextFor(row, group());
    m_dm.tbCta().edit();
    m_editor->setWindowTitle(editTitle(row));
    m_editor->exec();
    refreshGroup();
}

void TFormCta::deleteAccount()
{
    const QString code = currentCode();
    if (isGroupRoot(code)) {
        base::Mensagem(rootsNotEditableMessage(), 0);
        return;
    }
    if (code.isEmpty() || !m_dm.tbCta().findKey({code})) {
        base::Mensagem("Nenhuma Conta para Excluir!", 0);
        return;
    }
    const CtaRow row = ChartStore::currentRow(m_dm.tbCta());
    // ChartStore may refuse the delete with a message, which is shown instead of the question.
    if (const auto refusal = ChartStore(m_dm).deleteRefusal(row)) {
        base::Mensagem(*refusal, 0);
        return;
    }
    // Only a Yes answer removes the account.
    if (base::Mensagem(deleteQuestion(row), 2) != base::MsgButton::Yes)
        return;
    m_dm.tbCta().remove();
    // The last account of a group is followed by the next group's root: stay in this group.
    if (!m_dm.tbCta().asString("CodCta").startsWith(QString::number(group())))
        m_dm.tbCta().prior();
    refreshGroup();
}

void TFormCta::saveCsv()
{
    // No file is written when ChartStore returns no rows.
    const std::vector<CtaRow> rows = ChartStore(m_dm).rows();
    if (rows.empty()) {
        base::Mensagem("Nenhuma Conta para\r\nsalvar em arquivo CSV!", 0);
        return;
    }
    base::saveCsvListing(this, "PlanoDeContas.CSV", chartListing(rows, csvUserOf(m_dm)),
                         "OK. Plano de Contas gravado no arquivo \r\n");
}

void TFormCta::importChartFile()
{
    // Nothing is reopened when the import returns false.
    if (!importChart(this, m_dm))
        return;
    // All three groups are reopened because an imported chart can touch every group; with no code
    // given, each query stays where open() puts it.
    for (int g : {1, 2, 0})
        reopenGroup(g, QString());
}

} // namespace accounts
