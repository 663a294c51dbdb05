/*
 * Dialog for creating or editing one user, driven by its owner. prepareCreate or prepareEdit fills
 * the fields and sets the mode, exec() runs it, and okTag(), values() and fromCod() then report
 * the outcome. In create mode a group lets the new user's auxiliary tables come from the models or
 * from an existing user picked in the combo. In edit mode that group is hidden. BtOkClick
 * validates through checkUserMngForm and only then sets the tag and accepts.
 */
#include "UUserMngEdit.h"

#include <base/application.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/passwordfield.h>
#include <base/windowhints.h>
#include <data/catalogue.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace users {

namespace {

// Entering the combo chooses "dos arquivos do Usuário".
class FocusChooses : public QObject
{
public:
    // Parented to the watched combo, so the filter is destroyed with it.
    FocusChooses(QWidget *watched, QRadioButton *choice) : QObject(watched), m_choice(choice)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            m_choice->setChecked(true);
        // Returning false lets the focus event reach the combo unchanged; the filter only
        // observes.
        return false;
    }

private:
    QRadioButton *m_choice;
};

} // namespace

TFormUserMngEdit::TFormUserMngEdit(QWidget *parent) : QDialog(parent)
{
    setObjectName("TFormUserMngEdit");
    setStyleSheet("QDialog#TFormUserMngEdit { background: #D9EAD9; }");
    // CustomizeWindowHint with only WindowTitleHint gives a title bar without the system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    base::withoutCloseBox(this);

    const auto edit = [](const char *name, int max) {
        auto *e = new QLineEdit;
        e->setObjectName(name);
        e->setMaxLength(max);
        return e;
    };
    // The code is assigned by the caller, so its field is read-only and skipped by focus. Maximum
    // lengths: code 5, name 50, passwords 10.
    m_cod = edit("DBEdit8", 5);
    m_cod->setReadOnly(true);
    m_cod->setFocusPolicy(Qt::NoFocus);
    m_cod->setMaximumWidth(60);
    m_nome = edit("DBEditNome", 50);
    m_checkSenha = new QCheckBox("Ativar Senha");
    m_checkSenha->setObjectName("CheckSenha");
    m_checkSenha->setProperty("navField", true);
    m_senha = edit("DBEditSenha", 10);
    m_redigitar = edit("EditSenha", 10);
    for (QLineEdit *e : {m_senha, m_redigitar}) {
        base::makePasswordField(e);
        e->setMaximumWidth(120);
    }
    m_admin = new QCheckBox("Administrador - Este Usuário pode Criar e Gerenciar Usuários");
    m_admin->setObjectName("DBCheckAdmin");
    m_admin->setProperty("navField", true);

    m_radioCta = new QGroupBox(" Criar as Tabelas Auxiliares (como o Plano de Contas) a partir: ");
    m_radioCta->setObjectName("RadioCta");
    m_modelos = new QRadioButton("dos Modelos do sistema Quorvila :: Finanças Pessoais");
    m_doUsuario = new QRadioButton("dos arquivos do Usuário");
    m_combo = new QComboBox;
    m_combo->setObjectName("ComboUser");
    m_combo->setAccessibleName("Usuário do qual copiar as tabelas auxiliares");
    m_combo->setMinimumWidth(220);
    new FocusChooses(m_combo, m_doUsuario);
    auto *rl = new QGridLayout(m_radioCta);
    rl->addWidget(m_modelos, 0, 0, 1, 2);
    rl->addWidget(m_doUsuario, 1, 0);
    rl->addWidget(m_combo, 1, 1);
    rl->setColumnStretch(1, 1);

    auto *form = new QFormLayout;
    form->addRow("Código", m_cod);
    form->addRow("Nome do Usuário", m_nome);
    form->addRow(QString(), m_checkSenha);
    form->addRow("Senha", m_senha);
    form->addRow("Redigitar Senha", m_redigitar);
    form->addRow(QString(), m_admin);

    m_ok = new QPushButton("&Gravar");
    m_ok->setObjectName("BtOk");
    m_cancel = new QPushButton("&Cancelar");
    m_cancel->setObjectName("BtCancel");
    m_help = new QPushButton("?");
    m_help->setObjectName("BtHelp");
    base::wireHelp(m_help, 2072);
    for (QPushButton *b : {m_ok, m_cancel, m_help})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_help);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(m_radioCta);
    outer->addLayout(buttons);
    // Fixed-size constraint: hiding the table-source group in edit mode shrinks the dialog rather
    // than leaving a gap.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_checkSenha, &QCheckBox::clicked, this, [this] { CheckSenhaClick(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { base::guarded([this] { BtOkClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    new base::FieldNavigator(this);
}

void TFormUserMngEdit::prepareCreate(int cod, const QStringList &users)
{
    m_creating = true;
    m_hasStored = false;
    setWindowTitle("Criar Novo Usuário");
    m_ok->setText("&Criar Usuário");
    m_cancel->setText("C&ancelar"); // Alt+C is "&Criar Usuário"
    m_cod->setText(data::catalogue::codUsuario(cod));
    m_nome->clear();
    m_checkSenha->setChecked(false);
    m_senha->clear();
    m_redigitar->clear();
    m_admin->setChecked(false);
    m_admin->setEnabled(true);
    m_combo->clear();
    m_combo->addItems(users);
    // With no users the combo has no current item. fromCod() then returns empty, and the form
    // check is told the combo offers no choice.
    m_combo->setCurrentIndex(users.isEmpty() ? -1 : 0);
    m_modelos->setChecked(true);
    m_radioCta->setVisible(true);
    // setChecked does not emit clicked, so the password fields are enabled or disabled here by
    // hand.
    CheckSenhaClick();
}

void TFormUserMngEdit::prepareEdit(int cod, const UserEdit &v, bool hasStoredPassword,
                                   bool adminLocked)
{
    m_creating = false;
    m_hasStored = hasStoredPassword;
    setWindowTitle("Editar Usuário");
    m_ok->setText("&Gravar");
    m_cancel->setText("&Cancelar");
    m_cod->setText(data::catalogue::codUsuario(cod));
    m_nome->setText(v.nome);
    m_checkSenha->setChecked(v.ativarSenha);
    // Password fields always start empty; a saved password is never loaded back into them.
    m_senha->clear();
    m_redigitar->clear();
    m_admin->setChecked(v.admin);
    // The signed-in user's own administrator right cannot be taken away here.
    m_admin->setEnabled(!adminLocked);
    m_radioCta->setVisible(false);
    CheckSenhaClick();
}

UserEdit TFormUserMngEdit::values() const
{
    return {m_nome->text(), m_checkSenha->isChecked(), m_senha->text(), m_redigitar->text(),
            m_admin->isChecked()};
}

QString TFormUserMngEdit::fromCod() const
{
    // Returns empty unless creating, with "dos arquivos do Usuário" chosen and an entry selected.
    if (!m_creating || !m_doUsuario->isChecked() || m_combo->currentIndex() < 0)
        return {};
    // The source user's code is taken as the first four characters of the entry's text.
    return m_combo->currentText().left(4);
}

void TFormUserMngEdit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Reset on each show, so an accept from an earlier run is not read as this run's result.
    m_okTag = 0;
    // Re-applied because the owner may have changed the checkbox between runs.
    CheckSenhaClick();
    adjustSize();
    base::placeDialog(this, base::mainWindow(), {68, -5});
    m_nome->setFocus();
}

void TFormUserMngEdit::CheckSenhaClick()
{
    const bool on = m_checkSenha->isChecked();
    for (QLineEdit *e : {m_senha, m_redigitar}) {
        e->setEnabled(on);
        // Disabled password fields get a pale tint; enabled ones return to the default style.
        e->setStyleSheet(on ? QString() : "QLineEdit { background: #ECF4EC; }");
    }
}

void TFormUserMngEdit::BtOkClick()
{
    const UserEdit v = values();
    // keeps tells the check whether a saved password can stand in for empty password fields.
    const bool keeps = m_hasStored;
    if (const auto p = checkUserMngForm(v, keeps, m_creating, m_doUsuario->isChecked(),
                                        m_combo->currentIndex() >= 0)) {
        base::Mensagem(p->message, 0);
        // p->field is an object name like those set in the constructor; the matching child, if
        // any, gets focus.
        if (auto *w = findChild<QWidget *>(p->field))
            w->setFocus();
        return;
    }
    m_okTag = 1;
    accept();
}

} // namespace users
