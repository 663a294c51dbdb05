/*
 * Maintains TbHsto, the table of standard histories: a list grid bound to the table, with buttons
 * to add, edit, delete, save as CSV, print, export and import. A GridTableLink that is always
 * active keeps the grid row and the table's current record together, and every table reset
 * re-syncs the grid. Add and edit put TbHsto in insert or edit state and run one reused
 * TFormHstoEdit, which posts or cancels. Each action runs inside base::guarded and then hands the
 * focus back to the grid.
 */
#include "UHsto.h"

#include "UHstoEdit.h"
#include "exchangeui.h"
#include "historystore.h"
#include "listings.h"

#include "gridsetup.h"
#include "listbuttons.h"

#include <base/application.h>
#include <base/csvsave.h>
#include <base/mensagem.h>
#include <base/windowplaces.h>

#include <data/UDM.h>
#include <data/gridlink.h>
#include <data/tablemodel.h>
#include <reports/URM.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace accounts {

// The editor is built once as a child of the form and reused for both adding and editing.
TFormHsto::TFormHsto(data::TDM &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_editor(new TFormHstoEdit(dm, this))
{
    setObjectName("TFormHsto");
    setWindowTitle("Histórico/Descrição Padrão");
    m_model = new data::TableModel(&dm.tbHsto(),
                                   {gridColumn("Codigo", "Cod", Qt::AlignRight | Qt::AlignVCenter),
                                    gridColumn("Descricao", "Descrição")},
                                   this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(m_model);
    setUpReadOnlyGrid(DBGrid1);
    DBGrid1->setColumnWidth(0, 45);
    DBGrid1->setMinimumSize(520, 380);

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(DBGrid1, 1);
    outer->addWidget(makeButtons());

    // Unlike the link in the pop-up choosers, this one is always active.
    m_link = new data::GridTableLink(DBGrid1, &dm.tbHsto(), [] { return true; });
    // A queued connection runs followTable only after control returns to the event loop, once the
    // reset has been handled.
    connect(&dm.tbHsto(), &data::Table::reset, m_link, &data::GridTableLink::followTable,
            Qt::QueuedConnection);
    base::rememberPlace(this, objectName());
    base::rememberColumns(DBGrid1, objectName() + ".DBGrid1");
}

TFormHsto::~TFormHsto() = default;

QWidget *TFormHsto::makeButtons()
{
    const ListButtons b = makeListButtons({"&Incluir Histórico", "Salvar Históricos em Arquivo CSV",
                                           "Imprimir Históricos", "Importar Arquivo de Históricos",
                                           "Exportar Históricos", 2036, 0});
    connect(b.novo, &QPushButton::clicked, this, &TFormHsto::BtNovoClick);
    connect(b.editar, &QPushButton::clicked, this, &TFormHsto::BtEditarClick);
    connect(b.excluir, &QPushButton::clicked, this, &TFormHsto::BtExcluirClick);
    connect(b.csv, &QPushButton::clicked, this, &TFormHsto::BtSaveCSVClick);
    connect(b.print, &QPushButton::clicked, this, &TFormHsto::BtPrintClick);
    connect(b.exportB, &QPushButton::clicked, this, &TFormHsto::BtExportClick);
    connect(b.import, &QPushButton::clicked, this, &TFormHsto::BtImportClick);
    connect(b.fechar, &QPushButton::clicked, this, &TFormHsto::accept);
    return b.box;
}

int TFormHsto::exec()
{
    base::placeDialog(this, base::mainWindow());
    // Puts the grid on the table's current record before the dialog is shown.
    m_link->followTable();
    DBGrid1->setFocus();
    return QDialog::exec();
}

// The grid's current row is the table's current record.
void TFormHsto::BtNovoClick()
{
    base::guarded([this] {
        m_editor->setWindowTitle("Incluir Novo Histórico");
        // The appended record is left to the editor, which either posts or cancels it.
        m_dm.tbHsto().append();
        m_editor->exec();
    });
    DBGrid1->setFocus();
}

void TFormHsto::BtEditarClick()
{
    base::guarded([this] {
        // With an empty table, edit() is never called.
        if (m_dm.tbHsto().isEmpty()) {
            base::Mensagem("Nenhum Histórico para Editar!", 0);
            return;
        }
        m_editor->setWindowTitle("Editar/Alterar Histórico");
        m_dm.tbHsto().edit();
        m_editor->exec();
    });
    DBGrid1->setFocus();
}

void TFormHsto::BtExcluirClick()
{
    base::guarded([this] { deleteHistory(); });
    DBGrid1->setFocus();
}

// Asks with the current record's code and description, and only a Yes answer removes it.
void TFormHsto::deleteHistory()
{
    data::Table *t = &m_dm.tbHsto();
    if (t->isEmpty()) {
        base::Mensagem("Nenhum Histórico para Excluir!", 0);
        return;
    }
    const QString question = "Tem certeza que deseja excluir este \"Histórico\"?\r\n\r\nCódigo: " +
                             t->asString("Codigo") + "\r\n" +
                             "Descrição: " + t->asString("Descricao");
    // Entries keep their own copy of the text: nothing else changes.
    if (base::Mensagem(question, 2) == base::MsgButton::Yes)
        t->remove();
}

void TFormHsto::BtSaveCSVClick()
{
    base::guarded([this] { saveCsv(); });
    DBGrid1->setFocus();
}

void TFormHsto::saveCsv()
{
    // No file is written when HistoryStore returns no rows.
    const std::vector<HstoRow> rows = HistoryStore(m_dm).rows();
    if (rows.empty()) {
        base::Mensagem("Nenhum Histórico para\r\nsalvar em arquivo CSV!", 0);
        return;
    }
    // The listing includes the CSV user taken from csvUserOf.
    base::saveCsvListing(this, "Hsto_Padrao.CSV", historyListing(rows, csvUserOf(m_dm)),
                         "OK. Relação de Históricos gravada no arquivo \r\n");
}

void TFormHsto::BtPrintClick()
{
    base::guarded([this] {
        // An empty report is never produced: with no history there is nothing to print.
        if (m_dm.tbHsto().isEmpty()) {
            base::Mensagem("Nenhum Histórico para imprimir!", 0);
            return;
        }
        reports::TRM rm(m_dm, this);
        rm.setDataView("DvHsto", reports::tableView(m_dm.tbHsto()));
        rm.run("RepHsto");
    });
    DBGrid1->setFocus();
}

void TFormHsto::BtExportClick()
{
    // Export and import run inside guarded like the other actions, and the import has no explicit
    // refresh here.
    base::guarded([this] { exportHistories(this, m_dm, freshTrailerRandom()); });
    DBGrid1->setFocus();
}

void TFormHsto::BtImportClick()
{
    base::guarded([this] { importHistories(this, m_dm); });
    DBGrid1->setFocus();
}

} // namespace accounts
