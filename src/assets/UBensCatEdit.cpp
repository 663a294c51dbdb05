/*
 * Edits one category row of the shared categories table, which the caller has already put into
 * append or edit state. run loads the row's code and name into two fields, keeps the previous code
 * and whether assets use the category, and cancels the pending change if the dialog is rejected.
 * BtOkClick validates the fields, writes them into the row and passes the previous code to
 * renumberCategory. When assets use the category and its code changed, the user must confirm
 * before that happens.
 */
#include "UBensCatEdit.h"

#include "assetfields.h"
#include "assetstore.h"

#include <accounts/listbuttons.h>
#include <accounts/mnemonicbutton.h>
#include <base/application.h>
#include <base/error.h>
#include <base/format.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <data/UDM.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace assets {

TFormBensCatEdit::TFormBensCatEdit(data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm)
{
    setObjectName("TFormBensCatEdit");
    EditCodR = new QLineEdit;
    EditCodR->setObjectName("EditCodR");
    // Two characters from a digits-only validator limit the input to 0 through 99. An empty field
    // and 0 are rejected later in BtOkClick.
    EditCodR->setMaxLength(2);
    EditCodR->setValidator(new base::CharsetValidator("0-9", EditCodR));
    EditCodR->setToolTip("Digite o Código Reduzido do Departamento (9999)");
    EditCodR->setMaximumWidth(50);
    EditDescr = new QLineEdit;
    EditDescr->setObjectName("EditDescr");
    EditDescr->setMaxLength(30);
    EditDescr->setMinimumWidth(260);
    auto *form = new QFormLayout;
    // Alt+C is "&Cancelar".
    form->addRow(caption("Có&digo", EditCodR), EditCodR);
    form->addRow(caption("&Nome da Categoria", EditDescr), EditDescr);
    const accounts::EditorButtons b = accounts::makeEditorButtons(2021);
    BtOk = b.ok;
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(b.row);
    connect(b.ok, &QPushButton::clicked, this, [this] { base::guarded([this] { BtOkClick(); }); });
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    new base::FieldNavigator(this);
}

bool TFormBensCatEdit::run(const QString &title, qint64 codCatAnt, bool temBens)
{
    data::Table *t = &m_dm.tbBensCat();
    CodCatAnt = codCatAnt;
    TemBens = temBens;
    setWindowTitle(title);
    // A freshly appended row has a null code, which is shown as an empty field rather than 0.
    EditCodR->setText(t->isNull("CodCat") ? QString() : QString::number(t->asInt("CodCat")));
    EditDescr->setText(t->asString("NomeCat"));
    base::placeDialog(this, base::mainWindow());
    EditCodR->setFocus();
    if (exec() == QDialog::Accepted)
        return true;
    // Any rejection drops the append or edit that the caller started on the table.
    base::guarded([t] { t->cancel(); });
    return false;
}

void TFormBensCatEdit::BtOkClick()
{
    // Shows the message, then focuses and selects the field at fault; the dialog stays open for
    // correction.
    const auto refuse = [](const QString &text, QLineEdit *focus) {
        base::Mensagem(text, 0);
        focus->setFocus();
        focus->selectAll();
    };
    const QString codText = EditCodR->text().trimmed();
    if (codText.isEmpty())
        return refuse("Por favor, digite um Código para esta Categoria.", EditCodR);
    const qint64 cod = codText.toLongLong();
    if (cod < 1 || cod > 99)
        return refuse("Código de Categoria é Inválido!\r\nDigite um Codigo>=1 e Codigo<=99.",
                      EditCodR);
    const QString nome = EditDescr->text().trimmed();
    if (nome.isEmpty())
        return refuse("Nome da Categoria precisa ser preenchido!", EditDescr);
    const Register reg = Register::of(m_dm);
    // The check is skipped when the code is unchanged, so an edit that keeps code 5 does not clash
    // with its own row. Changing the code to 7 while 7 already exists is refused.
    if (cod != CodCatAnt && categoryName(reg, cod))
        return refuse("Código de Categoria \"" + base::formatNumber(cod, "00") + "\" já existe!" +
                          "\r\n" + "Escolha outro código para esta Categoria!",
                      EditCodR);
    data::Table *t = &m_dm.tbBensCat();
    // The values are written to the row before the confirmation below. Declining leaves them in
    // the still-pending row, and the dialog stays open.
    t->setValue("CodCat", cod);
    t->setValue("NomeCat", nome);
    if (TemBens && cod != CodCatAnt) {
        const QString q = "A alteração de código de Categoria afeta registros de Bens.\r\nTODOS "
                          "os registros de Bens de Categoria \"" +
                          base::formatNumber(CodCatAnt, "00") + "\" serão alterados para \"" +
                          base::formatNumber(cod, "00") + "\"." + "\r\n" + "\r\n" +
                          "Confirma esta operação?";
        if (base::Mensagem(q, 2) != base::MsgButton::Yes) {
            base::Mensagem("Alterações não realizadas!\r\nRevise o código da Categoria!", 0);
            EditCodR->setFocus();
            return;
        }
        renumberCategory(reg, CodCatAnt);
        // accept() comes before the success message, so the editor is already closed when the
        // message shows.
        accept();
        base::Mensagem("Alterações realizadas com sucesso!", 0);
        return;
    }
    try {
        renumberCategory(reg, CodCatAnt);
    } catch (const base::StorageError &) {
        return refuse("Código já existe.\r\nPor favor, escolha outro!", EditCodR);
    }
    accept();
}

} // namespace assets
