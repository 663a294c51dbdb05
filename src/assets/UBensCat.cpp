/*
 * Shows the asset categories table in a grid beside a column of action buttons, and routes each
 * button to a handler. Adding and editing put the table's current row into append or edit state
 * and then hand it to a TFormBensCatEdit dialog. Editing and deleting first check whether any
 * asset uses the category. CSV, print and export work on rows read through Register rather than on
 * the grid. Import replaces all categories and is allowed only while the assets table is empty. A
 * GridTableLink ties the grid to the table and re-syncs it whenever the table resets.
 */
#include "UBensCat.h"

#include "UBensCatEdit.h"
#include "assetgrid.h"
#include "assetstore.h"
#include "categoryfile.h"
#include "listings.h"
#include "reportviews.h"

#include <accounts/exchangeui.h>
#include <accounts/gridsetup.h>
#include <accounts/listbuttons.h>
#include <accounts/listings.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/format.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <data/UDM.h>
#include <data/gridlink.h>
#include <data/tablemodel.h>
#include <reports/URM.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

namespace assets {

// Gathers the file filter, prompts and messages that the shared import and export helpers show for
// category files. The default file name embeds the user code, so user code "ABC" gives
// "CategoriasDeBensABC.KCB".
static accounts::ExchangeKind categoryKind(const QString &codUsuario)
{
    return {"Quorvila Categorias de Bens (*.KCB *.kcb)",
            "KCB",
            "Exportar Categorias de Bens para o Arquivo:",
            "CategoriasDeBens" + codUsuario + ".KCB",
            "Nenhuma Categoria para Exportar!",
            "OK. Categorias de Bens exportadas para o arquivo \r\n",
            "Categorias de Bens",
            "Erro ao abrir arquivo de Categorias de Bens!\r\nEste não é um arquivo válido!",
            "Importar Categorias de Bens do arquivo\r\n%1\r\nimplica substituir as Categorias de "
            "Bens atuais!\r\n\r\nTem certeza que deseja fazer isso?",
            "Categorias de Bens importadas com sucesso!"};
}

TFormBensCat::TFormBensCat(data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), m_dm(dm),
      m_editor(new TFormBensCatEdit(dm, this))
{
    setObjectName("TFormBensCat");
    setWindowTitle("Categorias de Bens");
    m_model =
        new data::TableModel(&dm.tbBensCat(), categoryColumns("Cod", "Nome da Categoria"), this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName("DBGrid1");
    setUpCategoryGrid(DBGrid1, m_model);
    DBGrid1->setColumnWidth(0, 40);
    DBGrid1->setMinimumSize(330, 360);

    const accounts::ListButtons b = accounts::makeListButtons(
        {"&Incluir Categoria", "Salvar Categorias em Arquivo CSV", "Imprimir Cateogrias",
         "Importar Categorias de Bens", "Exportar Categorias de Bens", 2020, 0});
    // Each action button runs its handler inside base::guarded and then gives focus back to the
    // grid. This also happens when a handler returns early after a message, so keyboard use can go
    // on.
    const auto click = [this](QPushButton *button, void (TFormBensCat::*fn)()) {
        connect(button, &QPushButton::clicked, this, [this, fn] {
            base::guarded([this, fn] { (this->*fn)(); });
            DBGrid1->setFocus();
        });
    };
    click(b.novo, &TFormBensCat::BtNovoClick);
    click(b.editar, &TFormBensCat::BtEditarClick);
    click(b.excluir, &TFormBensCat::BtExcluirClick);
    click(b.csv, &TFormBensCat::BtSaveCSVClick);
    click(b.print, &TFormBensCat::BtPrintClick);
    click(b.import, &TFormBensCat::BtImportClick);
    click(b.exportB, &TFormBensCat::BtExportClick);
    connect(b.fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(DBGrid1, 1);
    outer->addWidget(b.box);
    m_link = new data::GridTableLink(DBGrid1, &dm.tbBensCat(), [] { return true; });
    // The connection is queued, so the grid re-syncs only after the code that reset the table has
    // returned to the event loop, not in the middle of that reset.
    connect(&dm.tbBensCat(), &data::Table::reset, m_link, &data::GridTableLink::followTable,
            Qt::QueuedConnection);
    base::rememberPlace(this, objectName());
    base::rememberColumns(DBGrid1, objectName() + ".DBGrid1");
}

TFormBensCat::~TFormBensCat() = default;

int TFormBensCat::exec()
{
    // Clears any filter left on the shared table so that every category is listed each time the
    // dialog opens. It then syncs the grid to the current row before showing the dialog.
    m_dm.tbBensCat().setFilter({});
    base::placeDialog(this, base::mainWindow());
    m_link->followTable();
    DBGrid1->setFocus();
    return QDialog::exec();
}

void TFormBensCat::BtNovoClick()
{
    // Passes 0 as the previous code and no assets. Any valid code (1 to 99) then differs from the
    // previous one, so the editor always checks the new code for duplicates.
    m_dm.tbBensCat().append();
    m_editor->run("Incluir Nova Categoria", 0, false);
}

void TFormBensCat::BtEditarClick()
{
    data::Table *t = &m_dm.tbBensCat();
    if (t->isEmpty()) {
        base::Mensagem("Nenhuma Categoria para Editar!", 0);
        return;
    }
    // The code is read before edit() so the editor knows the original value. If the user changes
    // the code and assets use the category, the editor asks before renumbering them.
    const qint64 cod = t->asInt("CodCat");
    const bool temBens = categoryInUse(Register::of(m_dm), cod);
    t->edit();
    m_editor->run("Editar/Alterar Categoria", cod, temBens);
}

void TFormBensCat::BtExcluirClick()
{
    data::Table *t = &m_dm.tbBensCat();
    if (t->isEmpty()) {
        base::Mensagem("Nenhuma Categoria para Excluir!", 0);
        return;
    }
    const qint64 cod = t->asInt("CodCat");
    // A category still used by any asset cannot be deleted; the user must first move those assets
    // to another category.
    if (categoryInUse(Register::of(m_dm), cod)) {
        base::Mensagem(
            "Esta Categoria não pode ser excluída\r\npois há Bens nesta categoria!\r\n\r\n"
            "Para excluí-la, seria necessário alterar\r\nantes a categoria desses Bens!",
            0);
        return;
    }
    // The row is deleted only on an explicit Yes; any other answer leaves it untouched.
    if (base::Mensagem("Tem certeza que deseja excluir esta \"Categoria\"?\r\n\r\nCódigo: " +
                           base::formatNumber(cod, "00") + "\r\n" +
                           "Categoria: " + t->asString("NomeCat"),
                       2) == base::MsgButton::Yes)
        t->remove();
}

void TFormBensCat::BtSaveCSVClick()
{
    // Rows come from Register rather than from the grid model, so the file covers all categories
    // whichever row is selected.
    const std::vector<CategoryRow> rows = readCategories(Register::of(m_dm));
    if (rows.empty()) {
        base::Mensagem("Nenhuma Categoria para\r\nsalvar em arquivo CSV!", 0);
        return;
    }
    base::saveCsvListing(this, "Categorias_Bens.CSV",
                         categoryListing(rows, accounts::csvUserOf(m_dm)),
                         "OK. Categorias de Bens gravadas no arquivo \r\n");
}

void TFormBensCat::BtPrintClick()
{
    const std::vector<CategoryRow> rows = readCategories(Register::of(m_dm));
    // An empty report is never produced.
    if (rows.empty()) {
        base::Mensagem("Nenhuma Categoria para imprimir!", 0);
        return;
    }
    reports::TRM rm(m_dm, this);
    rm.setDataView("DvBensCat", categoryView(rows));
    rm.run("RepBensCat");
}

void TFormBensCat::BtExportClick()
{
    const std::vector<CategoryRow> rows = readCategories(Register::of(m_dm));
    // The empty flag lets runExport refuse with the no-categories message of the kind. The lambda
    // captures rows by reference, which holds because rows lives until this method returns.
    accounts::runExport(this, categoryKind(m_dm.CodUsuario()), rows.empty(),
                        [&] { return writeCategoryFile(rows, accounts::freshTrailerRandom()); });
}

void TFormBensCat::BtImportClick()
{
    // Import replaces the whole category list, so it is refused while any asset exists.
    if (!m_dm.tbBens().isEmpty()) {
        base::Mensagem("Somente é possível importar as Categorias de Bens\r\nse o arquivo de Bens "
                       "estiver vazio.\r\n\r\nComo já existem Bens cadastrados para este usuário,"
                       "\r\num arquivo de Categorias de Bens não pode ser importado!",
                       0);
        return;
    }
    const accounts::ExchangeKind k = categoryKind(m_dm.CodUsuario());
    // An empty result stops the import without a message. Otherwise, first is the name passed to
    // the status and confirmation prompts, and second is the file data that gets parsed.
    const auto file = accounts::readChosenFile(this, k);
    if (!file)
        return;
    const CategoryFileContent content = readCategoryFile(file->second);
    // A rejected file status or a No at the replace prompt ends the import before anything is
    // changed.
    if (!accounts::acceptStatus(k, file->first, content.status) ||
        !accounts::confirmReplace(k, file->first))
        return;
    {
        // The wait cursor is scoped to the replacement, so it is gone before the success message
        // appears.
        base::WaitCursor wait;
        replaceCategories(Register::of(m_dm), content.rows);
    }
    base::Mensagem(k.imported, 0);
}

} // namespace assets
