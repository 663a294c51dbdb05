/*
 * A dialog over one user's record in dm.tbUser(). In modes other than 2 it edits the user's
 * information and preferences; in mode 2 it only offers backup, restore and reindex of the user's
 * files. showEvent() picks the tabs and buttons for the mode, loads the fields and, when editing,
 * puts the record into edit state. done() cancels that edit when the dialog closes through accept
 * or reject, so changes are kept only by BtGravarClick(), which posts first. Watched fields are
 * checked by checkField() through m_leave, and the three file actions share one status window
 * created on first use.
 */
#include "UUser.h"

#include "UUserFiles.h"
#include "filecommands.h"
#include "password.h"
#include "userrules.h"

#include <base/application.h>
#include <base/dates.h>
#include <base/error.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/passwordfield.h>
#include <data/UDM.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace users {

static QLineEdit *edit(const QString &name, int maxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

TFormUser::TFormUser(data::TDM &dm, int mode, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_mode(mode),
      m_leave(this, [this](QWidget *field) { return checkField(field); })
{
    setObjectName("TFormUser");
    setStyleSheet("QDialog#TFormUser { background: #D9EAD9; }");
    m_pages = new QTabWidget;
    m_pages->setObjectName("PageControl1");
    m_info = buildInfoPage();
    m_prefs = buildPrefsPage();
    // Each builder adds its tab, so the info page becomes tab 0, preferences tab 1 and files tab
    // 2; showEvent() relies on these indexes.
    m_files = buildFilesPage();

    m_gravar = new QPushButton("&Gravar");
    m_gravar->setObjectName("BtGravar");
    m_cancelar = new QPushButton("&Cancelar");
    m_cancelar->setObjectName("BtCancelar");
    m_fechar = new QPushButton("&Fechar");
    m_fechar->setObjectName("BtFechar");
    m_help = new QPushButton("?");
    m_help->setObjectName("BtHelp");
    base::wireHelp(m_help, 2073);
    // No button is auto-default, so Enter does not press one on its own; the FieldNavigator below
    // makes Gravar the default instead.
    for (QPushButton *b : {m_gravar, m_cancelar, m_fechar, m_help})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_gravar);
    buttons->addWidget(m_cancelar);
    buttons->addWidget(m_fechar);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_pages);
    outer->addLayout(buttons);

    connect(m_gravar, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtGravarClick(); }); });
    // Cancelar rejects and Fechar accepts, and both end in done(), which cancels the table edit.
    connect(m_cancelar, &QPushButton::clicked, this, &TFormUser::reject);
    connect(m_fechar, &QPushButton::clicked, this, &TFormUser::accept);
    // This connection is made only after buildInfoPage() has created m_checkSenha.
    connect(m_checkSenha, &QCheckBox::clicked, this, [this] { CheckSenhaClick(); });
    // The help button's tag follows the tab: one tag for the files page, another for the rest.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        base::setHelpTag(m_help, m_pages->currentWidget() == m_files ? 2074 : 2073);
    });
    // Enter in the last field of a page saves, as "&Gravar" does.
    (new base::FieldNavigator(this))->setDefaultButton(m_gravar);
    // Only these three fields are watched, matching the three cases checkField() handles.
    m_leave.watch({m_nome, m_fechadoAte, m_proxDias});
    m_leave.addWayOut(m_cancelar);
    m_leave.addWayOut(m_fechar);
}

QWidget *TFormUser::buildInfoPage()
{
    auto *page = new QWidget;
    m_cod = edit("DBEditCod", 5);
    m_cod->setReadOnly(true);
    m_cod->setFocusPolicy(Qt::NoFocus);
    m_nome = edit("DBEditNome", 50);
    m_checkSenha = new QCheckBox("Ativar Senha");
    m_checkSenha->setObjectName("CheckSenha");
    m_checkSenha->setProperty("navField", true);
    m_senha = edit("DBEditSenha", 10);
    m_redigitar = edit("EditSenha", 10);
    for (QLineEdit *e : {m_senha, m_redigitar})
        base::makePasswordField(e);
    m_endereco = edit("DBEditEndereco", 60);
    m_cidade = edit("DBEditCidadeUF", 30);
    auto *form = new QFormLayout(page);
    form->addRow("Código", m_cod);
    form->addRow("Nome do Usuário", m_nome);
    form->addRow(QString(), m_checkSenha);
    form->addRow("Senha", m_senha);
    form->addRow("Redigitar Senha", m_redigitar);
    form->addRow("Endereço", m_endereco);
    form->addRow("Cidade - UF", m_cidade);
    m_pages->addTab(page, "Informações do Usuário");
    return page;
}

QWidget *TFormUser::buildPrefsPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    auto *fin = new QGroupBox("Controle Financeiro");
    m_irPara = new QCheckBox("Ao iniciar o sistema, ir direto para o Controle Financeiro");
    m_irPara->setObjectName("DBCheckIrPara");
    m_irPara->setProperty("navField", true);
    (new QVBoxLayout(fin))->addWidget(m_irPara);
    auto *fech = new QGroupBox("Data de Permissão de Alterações");
    m_fechadoAte = edit("EditFechadoAte", 10);
    // Only digits and slashes can be typed here; whether the text is a real date is left to
    // readFechadoAte(), on leaving the field and on saving.
    m_fechadoAte->setValidator(new base::CharsetValidator("0-9/", m_fechadoAte));
    auto *fl = new QHBoxLayout(fech);
    auto *fechLabel =
        new QLabel("Não permitir lançamentos nem   alterações em data igual ou anterior a:");
    fechLabel->setWordWrap(true);
    fl->addWidget(fechLabel, 1);
    fl->addWidget(m_fechadoAte);
    auto *fut = new QGroupBox("Lançamentos Futuros");
    m_proxDias = edit("EditProxDias", 3);
    m_proxDias->setValidator(base::numericChars(m_proxDias));
    m_proxDias->setMaximumWidth(40);
    m_incluirHoje = new QCheckBox("Incluindo os lançamentos do dia");
    m_incluirHoje->setObjectName("DBCheckIncluirHoje");
    m_incluirHoje->setProperty("navField", true);
    auto *ul = new QGridLayout(fut);
    // The caption is cut at its run of spaces so the days field sits between its halves: the left
    // part goes in column 0, the field in column 1, and the trimmed rest in column 2.
    const QString caption = "Visualizar lançamentos dos próximos           dias";
    const int split = caption.indexOf("           ");
    ul->addWidget(new QLabel(caption.left(split)), 0, 0);
    ul->addWidget(m_proxDias, 0, 1);
    ul->addWidget(new QLabel(caption.mid(split).trimmed()), 0, 2);
    ul->addWidget(m_incluirHoje, 1, 0, 1, 3);
    ul->setColumnStretch(3, 1);
    l->addWidget(fin);
    l->addWidget(fech);
    l->addWidget(fut);
    l->addStretch();
    m_pages->addTab(page, "Preferências do Usuário");
    return page;
}

QWidget *TFormUser::buildFilesPage()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    // Each row gives a group title, label text, button text, object name and the member the button
    // runs; the loop builds the same layout for all three.
    const struct
    {
        const char *group, *text, *button, *name;
        void (TFormUser::*click)();
    } rows[] = {
        {"Cópia de Segurança (Backup)",
         "Fazer Cópia de Segurança dos Arquivos de Dados deste Usuário", "Gravar Backup     ",
         "BtBackup", &TFormUser::BtBackupClick},
        {"Restaurar Cópia de Segurança", "", "Restaurar Backup", "BtRestore",
         &TFormUser::BtRestoreClick},
        {"Manutenção de Dados", "Reorganizar e Reindexar todos os Arquivos de Dados deste Usuário",
         "Reindexar Dados", "BtReindex", &TFormUser::BtReindexClick},
    };
    for (const auto &r : rows) {
        auto *g = new QGroupBox(r.group);
        auto *gl = new QHBoxLayout(g);
        auto *label = new QLabel(r.text);
        label->setWordWrap(true);
        gl->addWidget(label, 1);
        auto *b = new QPushButton(r.button);
        b->setObjectName(r.name);
        b->setAutoDefault(false);
        // The member pointer is copied out of the row so the lambda captures it by value, because
        // rows ends with this function.
        const auto click = r.click;
        connect(b, &QPushButton::clicked, this,
                [this, click] { base::guarded([this, click] { (this->*click)(); }); });
        gl->addWidget(b);
        l->addWidget(g);
    }
    l->addStretch();
    m_pages->addTab(page, "Backup e Reindexação dos Dados");
    return page;
}

// Created on first use with this dialog as parent, then reused by all three file actions.
TFormUserFiles &TFormUser::status()
{
    if (!m_status)
        m_status = new TFormUserFiles(this);
    return *m_status;
}

void TFormUser::BtBackupClick()
{
    BackupUsuario(m_dm, this, status());
}

void TFormUser::BtRestoreClick()
{
    // A successful restore sets m_fecharTag to 1; any other result leaves it unchanged.
    if (RestoreUsuario(m_dm, this, status()))
        m_fecharTag = 1;
}

void TFormUser::BtReindexClick()
{
    ReindexarUsuario(m_dm, status());
}

void TFormUser::refreshCaption()
{
    // Uses the name as typed, not the stored one; checkField() calls this when the name field is
    // left, so the title follows the edit.
    setWindowTitle("Usuário: [" + m_dm.CodUsuario() + "  " + m_nome->text() + "]");
}

void TFormUser::loadRecord()
{
    data::Table *u = &m_dm.tbUser();
    m_cod->setText(data::catalogue::codUsuario(int(u->asInt("Cod"))));
    m_nome->setText(u->asString("Nome"));
    m_checkSenha->setChecked(u->asBool("AtivarSenha"));
    // A stored password is never shown back; both fields start empty and, left empty, keep it.
    m_senha->clear();
    m_redigitar->clear();
    m_endereco->setText(u->asString("Endereco"));
    m_cidade->setText(u->asString("CidadeUF"));
    m_irPara->setChecked(u->asBool("IrPara"));
    m_fechadoAte->setText(base::formatDate(u->asDate("FechadoAte")));
    // A null ProxDias shows as an empty field rather than 0.
    m_proxDias->setText(u->isNull("ProxDias") ? QString() : QString::number(u->asInt("ProxDias")));
    m_incluirHoje->setChecked(u->asBool("IncluirHoje"));
}

void TFormUser::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    base::placeDialog(this, base::mainWindow());
    // Every mode except 2 edits the record; mode 2 shows only the files tab with Fechar.
    const bool prefs = m_mode != 2;
    m_pages->setTabVisible(0, prefs);
    m_pages->setTabVisible(1, prefs);
    m_pages->setTabVisible(2, !prefs);
    m_gravar->setVisible(prefs);
    m_cancelar->setVisible(prefs);
    m_fechar->setVisible(!prefs);
    // edit() runs only for the editing modes, and done() later cancels that edit if the record was
    // not posted.
    base::guarded([this, prefs] {
        loadRecord();
        refreshCaption();
        if (prefs)
            m_dm.tbUser().edit();
    });
    // Called directly because the setChecked() in loadRecord() does not emit clicked, so without
    // this call the password fields would keep their previous enabled state.
    CheckSenhaClick();
    // Opens the first tab for the mode, and focus starts on Cancelar or Fechar, the button that
    // leaves without saving.
    m_pages->setCurrentWidget(prefs ? m_info : m_files);
    (prefs ? m_cancelar : m_fechar)->setFocus();
}

void TFormUser::CheckSenhaClick()
{
    const bool on = m_checkSenha->isChecked();
    // Both password fields follow the box: disabled and tinted when it is off, default style when
    // it is on.
    for (QLineEdit *e : {m_senha, m_redigitar}) {
        e->setEnabled(on);
        e->setStyleSheet(on ? QString() : "QLineEdit { background: #ECF4EC; }");
    }
}

bool TFormUser::checkField(QWidget *field)
{
    // The read functions are called here only for their checks; their results are dropped and read
    // again in BtGravarClick().
    try {
        if (field == m_fechadoAte)
            readFechadoAte(m_fechadoAte->text());
        else if (field == m_proxDias)
            readProxDias(m_proxDias->text());
        else if (field == m_nome)
            refreshCaption();
    } catch (const base::Error &e) {
        // On a bad value the message is shown and the page holding the field is brought up before
        // false is returned.
        base::Mensagem(e.text(), 0);
        m_pages->setCurrentWidget(field == m_fechadoAte || field == m_proxDias ? m_prefs : m_info);
        return false;
    }
    return true;
}

// Used for the problems checkUserForm() reports, all on the info page; the field is found by
// object name, so an unknown name only skips the focus move.
void TFormUser::focusProblem(const QString &message, const QString &field)
{
    m_pages->setCurrentWidget(m_info);
    base::Mensagem(message, 0);
    if (auto *w = findChild<QWidget *>(field))
        w->setFocus();
}

void TFormUser::BtGravarClick()
{
    // A mnemonic clicks without moving the focus: the field being edited is checked here too.
    if (!m_leave.checkFocused(m_gravar))
        return;
    // The closing date and days fields are put through m_leave here as well, so neither is saved
    // unchecked.
    if (!m_leave.leave(m_fechadoAte) || !m_leave.leave(m_proxDias))
        return;
    data::Table *u = &m_dm.tbUser();
    // The last member tells checkUserForm() whether a password is already stored, meaning
    // AtivarSenha is on and Senha is not empty.
    const UserForm form{m_nome->text(), m_checkSenha->isChecked(), m_senha->text(),
                        m_redigitar->text(),
                        u->asBool("AtivarSenha") && !u->asString("Senha").isEmpty()};
    if (const auto problem = checkUserForm(form))
        return focusProblem(problem->message, problem->field);
    u->edit();
    u->setValue("Nome", m_nome->text());
    u->setValue("Endereco", m_endereco->text());
    u->setValue("CidadeUF", m_cidade->text());
    u->setValue("IrPara", m_irPara->isChecked());
    const auto fechado = readFechadoAte(m_fechadoAte->text());
    // An empty result from either read is stored as null.
    u->setValue("FechadoAte", fechado ? QVariant(*fechado) : QVariant());
    const auto dias = readProxDias(m_proxDias->text());
    u->setValue("ProxDias", dias ? QVariant(*dias) : QVariant());
    u->setValue("IncluirHoje", m_incluirHoje->isChecked());
    u->setValue("AtivarSenha", form.ativarSenha);
    // Turning the password off clears the stored value. When it stays on, keepsStoredPassword()
    // decides whether the old hash is kept; otherwise the new password is stored hashed.
    if (!form.ativarSenha)
        u->setValue("Senha", QVariant());
    else if (!keepsStoredPassword(form))
        u->setValue("Senha", hashPassword(form.senha));
    // post() runs before accept() so the changes are written before done() calls cancel().
    u->post();
    QDialog::accept();
}

void TFormUser::done(int r)
{
    // Closing in any way while the record is still being edited drops the changes.
    base::guarded([this] { m_dm.tbUser().cancel(); });
    QDialog::done(r);
}

} // namespace users
