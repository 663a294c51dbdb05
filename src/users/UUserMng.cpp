/*
 * Dialog for administering all users. One page lists the TbUser records in a grid, with buttons to
 * create, edit and delete. A second page runs the general backup, restore and reindexing, each
 * reporting through the shared status window. Create and edit both go through the one
 * TFormUserMngEdit in m_editor: it is prepared, run with exec(), then read back. showEvent records
 * the signed-in user's code and applies the stored sort order. done() moves TbUser back to that
 * user unless a restore closed the dialog, as m_fecharTag records.
 */
#include "UUserMng.h"

#include "UUserFiles.h"
#include "UUserMngEdit.h"
#include "filecommands.h"
#include "usermng.h"

#include <base/application.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <data/UDM.h>
#include <data/catalogue.h>
#include <data/gridlink.h>
#include <data/tablemodel.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace users {

namespace {

// With auto-default off, a button that takes focus does not become the default button that Enter
// would press.
QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The editor and the status window are children of this dialog and live as long as it. The same
// editor is reused for every create and edit.
TFormUserMng::TFormUserMng(data::TDM &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_editor(new TFormUserMngEdit(this)),
      m_status(new TFormUserFiles(this))
{
    setObjectName("TFormUserMng");
    setWindowTitle("Quorvila :: Gerenciar Usuários");
    setStyleSheet("QDialog#TFormUserMng { background: #D9EAD9; }");
    auto *pages = new QTabWidget;
    pages->setObjectName("PageControl1");
    pages->addTab(buildUsersPage(), "Gerenciar Usuários");
    pages->addTab(buildFilesPage(), "Backup Geral do Sistema");

    m_fechar = button("Fechar", "BtFechar");
    auto *help = button("?", "BtHelp");
    base::wireHelp(help, 2071);
    auto *verse = new QLabel("\"Procura conhecer o estado das tuas ovelhas e cuida bem dos teus "
                             "rebanhos.\" (Provérbios 27.23)");
    verse->setObjectName("LabelVersiculo");
    verse->setWordWrap(true);
    verse->setStyleSheet("QLabel { color: #808000; font-style: italic; }");
    auto *foot = new QHBoxLayout;
    foot->addWidget(verse, 1);
    foot->addWidget(help);
    foot->addWidget(m_fechar);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(pages);
    outer->addLayout(foot);
    // Fechar accepts, so closing goes through done() below.
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumSize(620, 400);
    base::rememberPlace(this, objectName());
    // m_grid only exists once buildUsersPage has run in the tab setup above. The key joins the
    // dialog's and the grid's object names.
    base::rememberColumns(m_grid, objectName() + ".DBGridUser");
}

TFormUserMng::~TFormUserMng() = default;

QWidget *TFormUserMng::buildUsersPage()
{
    auto *page = new QWidget;
    // Only the Cod column has a formatter, which shows the number through codUsuario. The other
    // three columns show the raw field value.
    m_model =
        new data::TableModel(&m_dm.tbUser(),
                             {{"Cod", "Login", Qt::AlignLeft | Qt::AlignVCenter,
                               [](const QVariant &v) {
                                   return data::catalogue::codUsuario(int(v.toLongLong()));
                               }},
                              {"Nome", "Nome do Usuário", Qt::AlignLeft | Qt::AlignVCenter, {}},
                              {"snSenha", "Senha Ativa", Qt::AlignLeft | Qt::AlignVCenter, {}},
                              {"snAdmin", "Administrador", Qt::AlignLeft | Qt::AlignVCenter, {}}},
                             this);
    m_grid = new QTableView;
    m_grid->setObjectName("DBGridUser");
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(1, 250);
    m_grid->setColumnWidth(2, 90);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Every header click is forwarded, but DBGridUserTitleClick acts only on the first two
    // columns.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { base::guarded([this, c] { DBGridUserTitleClick(c); }); });
    m_link = new data::GridTableLink(m_grid, &m_dm.tbUser(), [] { return true; });
    // The connection is queued, so followTable runs from the event loop after the code that reset
    // TbUser has returned.
    connect(&m_dm.tbUser(), &data::Table::reset, m_link, &data::GridTableLink::followTable,
            Qt::QueuedConnection);

    auto *novo = button("&Criar Usuário", "BtNovo");
    auto *editar = button("&Editar", "BtEditar");
    auto *excluir = button("E&xcluir Usuário", "BtExcluir");
    connect(novo, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtNovoClick(); }); });
    connect(editar, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtEditarClick(); }); });
    connect(excluir, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtExcluirClick(); }); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(novo);
    buttons->addWidget(editar);
    buttons->addWidget(excluir);
    buttons->addStretch();
    auto *l = new QVBoxLayout(page);
    l->addLayout(buttons);
    l->addWidget(m_grid, 1);
    return page;
}

QWidget *TFormUserMng::buildFilesPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    // The static_cast relies on each group box being given a QVBoxLayout right after it is created
    // (see copia and manut below).
    const auto row = [&](QGroupBox *g, const QString &text, QPushButton *b) {
        auto *gl = new QHBoxLayout;
        auto *label = new QLabel(text);
        label->setWordWrap(true);
        gl->addWidget(label, 1);
        gl->addWidget(b);
        static_cast<QVBoxLayout *>(g->layout())->addLayout(gl);
    };
    auto *copia = new QGroupBox("Cópia de Segurança (Backup)");
    new QVBoxLayout(copia);
    auto *backup = button("Gravar Backup Geral     ", "BtBackup");
    auto *restore = button("Restaurar Backup Geral", "BtRestore");
    row(copia, "Fazer Cópia de Segurança de todos os Arquivos de Dados do sistema Quorvila",
        backup);
    row(copia, "Restaurar Cópia de Segurança", restore);
    auto *manut = new QGroupBox("Manutenção de Dados");
    new QVBoxLayout(manut);
    auto *reindex = button("Reindexar Todos os Dados", "BtReIndex");
    row(manut, "Reorganizar e Reindexar todos os Arquivos de Dados do sistema Quorvila", reindex);
    l->addWidget(copia);
    l->addWidget(manut);
    l->addStretch();
    // Backup and reindexing call the shared functions directly. Restore goes through
    // BtRestoreClick because a successful restore must also close this dialog.
    connect(backup, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BackupGeral(m_dm, this, *m_status); }); });
    connect(restore, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtRestoreClick(); }); });
    connect(reindex, &QPushButton::clicked, this,
            [this] { base::guarded([this] { ReindexarTodos(m_dm, *m_status); }); });
    return page;
}

void TFormUserMng::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    base::placeDialog(this, base::mainWindow(), {68, -5});
    // Captured on every show. The edit and delete handlers compare grid rows against it, and
    // done() returns TbUser to it.
    m_codUsuario = m_dm.CodUsuario();
    m_fecharTag = 0;
    // Any nonzero UserOrder selects name order (column 1); zero selects code order (column 0).
    base::guarded([this] { DBGridUserTitleClick(m_dm.tbCfg().asInt("UserOrder") != 0 ? 1 : 0); });
    m_grid->setFocus();
}

void TFormUserMng::done(int r)
{
    // Browsing the grid moves TbUser's current record. That record is placed back on the signed-in
    // user, except after a restore (m_fecharTag 1), when the user's data has been replaced.
    if (m_fecharTag == 0)
        base::guarded([this] { m_dm.tbUser().locate("Cod", m_codUsuario.toInt()); });
    QDialog::done(r);
}

void TFormUserMng::DBGridUserTitleClick(int column)
{
    // Only Login (0) and Nome (1) sort; clicks on the later columns are ignored.
    if (column > 1)
        return;
    QHeaderView *h = m_grid->horizontalHeader();
    // Highlights the sort column's header: the first section for code order, a middle section for
    // name order.
    h->setStyleSheet(QString("QHeaderView::section:horizontal:%1 { background: #D9EAD9; }")
                         .arg(column == 0 ? "first" : "middle"));
    data::Table *u = &m_dm.tbUser();
    // The current user's Cod is read before the index changes and located again afterwards, so the
    // selection stays on the same user. An empty table has nothing to locate.
    const QVariant cod = u->isEmpty() ? QVariant() : u->value("Cod");
    u->setIndexName(column == 0 ? QString() : "IdxNome");
    if (cod.isValid())
        u->locate("Cod", cod);
    // TbCfg is edited and posted only when the order actually changes, so applying the stored
    // order on each show writes nothing.
    if (m_dm.tbCfg().asInt("UserOrder") != column) {
        m_dm.tbCfg().edit();
        m_dm.tbCfg().setValue("UserOrder", column);
        m_dm.tbCfg().post();
    }
}

void TFormUserMng::BtNovoClick()
{
    data::Table *u = &m_dm.tbUser();
    const int cod = nextUserCode(m_dm);
    QStringList users;
    // Builds the editor's "copy from user" list from every record, in the grid's current order.
    // The editor's fromCod() later takes the first four characters of the chosen entry as the
    // source code.
    for (int i = 0; i < u->recordCount(); ++i) {
        const data::Record r = u->recordAt(i);
        users << comboText(int(r.values.value(u->def().indexOf("Cod")).toLongLong()),
                           r.values.value(u->def().indexOf("Nome")).toString());
    }
    // The OFX defaults come from the record selected in the grid. With no users they stay
    // default-constructed.
    OfxDefaults ofx;
    if (!u->isEmpty())
        ofx = {u->value("Cta0OFX"), u->value("Cta1OFX"), u->value("Cta2OFX"), u->asBool("OkOFX")};
    m_editor->prepareCreate(cod, users);
    m_editor->exec();
    // okTag is 1 only when the editor's checks passed. Cancel leaves the 0 set in its showEvent.
    if (m_editor->okTag() != 1)
        return;
    const UserEdit v = m_editor->values();
    const QString label = data::catalogue::codUsuario(cod) + " " + v.nome;
    if (base::Mensagem("Você tem certeza que deseja criar o usuário\r\n\r\n[" + label + "]" +
                           "\r\n\r\n" + "e todos os arquivos necessários para que ele possa" +
                           "\r\n" + "usar o sistema Quorvila :: Finanças Pessoais?",
                       2) != base::MsgButton::Yes) {
        base::Mensagem("Usuário não foi criado!", 0);
        return;
    }
    {
        base::WaitCursor wait;
        createUser(m_dm, cod, v, m_editor->fromCod(), ofx);
    }
    base::Mensagem("Novo usuário criado com sucesso.\r\n\r\nPara acessar o sistema com este "
                   "usuário,\r\nclique no menu Usuários/Alternar Usuário\r\ne selecione o novo "
                   "usuário!",
                   0);
}

void TFormUserMng::BtEditarClick()
{
    data::Table *u = &m_dm.tbUser();
    if (u->isEmpty()) {
        base::Mensagem("Nenhum Usuário para Editar!", 0);
        return;
    }
    const int cod = int(u->asInt("Cod"));
    // True only when a password is both active and saved. The editor uses it so that empty
    // password fields can keep the saved password.
    const bool stored = u->asBool("AtivarSenha") && !u->asString("Senha").isEmpty();
    m_editor->prepareEdit(
        cod, {u->asString("Nome"), u->asBool("AtivarSenha"), {}, {}, u->asBool("Admin")}, stored,
        data::catalogue::codUsuario(cod) == m_codUsuario);
    m_editor->exec();
    if (m_editor->okTag() == 1)
        updateUser(m_dm, m_editor->values(), m_editor->hasStoredPassword());
    m_grid->setFocus();
}

void TFormUserMng::BtExcluirClick()
{
    data::Table *u = &m_dm.tbUser();
    if (u->isEmpty()) {
        base::Mensagem("Nenhum Usuário para Editar!", 0);
        return;
    }
    const int cod = int(u->asInt("Cod"));
    const QString nome = u->asString("Nome");
    // The signed-in user is never deleted here. The code comparison uses the same formatted form
    // as m_codUsuario.
    if (data::catalogue::codUsuario(cod) == m_codUsuario) {
        base::Mensagem("Exclusão deste usuário não permitida.\r\nVocê não pode excluir o usuário "
                       "corrente.\r\n\r\nPara excluir este usuário, outro usuário\r\ncom "
                       "privilégios de Administrador\r\ndeve acessar o sistema e fazer a exclusão!",
                       0);
        return;
    }
    if (base::Mensagem("Você tem certeza que deseja excluir\r\no usuário [" +
                           data::catalogue::codUsuario(cod) + " " + nome + "]" + "\r\n" +
                           "e todos os arquivos e informações" + "\r\ndigitadas por esse usuário?" +
                           "\r\n\r\n" + "Recomendamos que faça um backup dos" + "\r\n" +
                           "dados antes da exclusão, pois não será mais" + "\r\n" +
                           "possível recuperar estes dados pelo sistema!",
                       2) != base::MsgButton::Yes) {
        base::Mensagem("Usuário [" + nome + "]" + "\r\n" + "não foi excluído!", 0);
        return;
    }
    bool ok;
    {
        // The wait cursor covers only the deletion and is gone before the result message.
        base::WaitCursor wait;
        ok = deleteUser(m_dm, cod);
    }
    if (!ok)
        base::Mensagem("Erro ao excluir arquivos do usuário!\r\nArquivos podem estar corrompidos.",
                       0);
    else
        base::Mensagem("Usuário [" + nome + "]" + "\r\n" + "foi excluído com sucesso!", 0);
    m_grid->setFocus();
}

void TFormUserMng::BtRestoreClick()
{
    if (!RestoreGeral(m_dm, this, *m_status))
        return;
    // Marks that a restore replaced the data, so done() skips moving TbUser back to the previous
    // user.
    m_fecharTag = 1;
    accept();
}

} // namespace users
