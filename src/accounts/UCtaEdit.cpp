/*
 * Implements the account editor. Its three fields are bound to TbCta's CodCta, CodRed and
 * Descricao; exec loads them from the record, and save stores them back before any check. Only the
 * code field has a leave check, which may rewrite the typed code and refuses the leave with a
 * message. Saving first runs the leave check for the focused field, then checkAccountSave, then
 * either posts directly or, when an in-use reduced code changes and the user agrees, lets
 * ChartStore renumber and post.
 */
#include "UCtaEdit.h"

#include "chartstore.h"
#include "fieldedit.h"
#include "listbuttons.h"
#include "mnemonicbutton.h"

#include <base/application.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>

#include <data/UDM.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

// The code field takes up to 7 digits and dots, and the reduced code up to 3 digits; only the code
// field is watched on leave, and Cancel is added as a way out of that check.
TFormCtaEdit::TFormCtaEdit(data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm),
      m_leave(this, [this](QWidget *field) { return checkField(field); })
{
    setObjectName("TFormCtaEdit");
    EditCta = new FieldEdit(&dm.tbCta(), "CodCta");
    EditCta->setObjectName("EditCta");
    EditCta->setMaxLength(7);
    EditCta->setValidator(new base::CharsetValidator("0-9.", EditCta));
    EditCodR = new FieldEdit(&dm.tbCta(), "CodRed");
    EditCodR->setObjectName("EditCodR");
    EditCodR->setMaxLength(3);
    EditCodR->setValidator(new base::CharsetValidator("0-9", EditCodR));
    EditDescr = new FieldEdit(&dm.tbCta(), "Descricao");
    EditDescr->setObjectName("EditDescr");
    EditDescr->setMaxLength(50);
    EditDescr->setMinimumWidth(320);

    auto *form = new QFormLayout;
    form->addRow("Conta", EditCta);
    form->addRow("Cod Red", EditCodR);
    form->addRow("Nome/Descrição da Conta", EditDescr);

    const EditorButtons buttons = makeEditorButtons(2032);
    BtOk = buttons.ok;
    BtCancel = buttons.cancel;

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.row);

    connect(buttons.ok, &QPushButton::clicked, this, &TFormCtaEdit::BtOkClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &TFormCtaEdit::reject);
    m_leave.watch({EditCta});
    m_leave.addWayOut(BtCancel);
    m_leave.setSelectOnRefusal(false);
    new base::FieldNavigator(this);
}

int TFormCtaEdit::exec()
{
    // The fields are loaded from the record the opener put in insert or edit state.
    for (FieldEdit *e : {EditCta, EditCodR, EditDescr})
        e->load();
    base::placeDialog(this, base::mainWindow());
    return QDialog::exec();
}

void TFormCtaEdit::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible)
        return;
    // After QDialog has handed the field its first focus (which selects the text): a new
    // account's "G." stays, with the caret after it, so the user types only the rest.
    EditCta->setFocus();
    EditCta->deselect();
    // Length 2 is exactly the "G." prefix that includeAccount sets, for example "1.".
    if (EditCta->text().size() == 2)
        EditCta->setCursorPosition(2);
}

void TFormCtaEdit::reject()
{
    // The pending record is cancelled first, and the dialog closes even when guarded reports a
    // failure.
    base::guarded([this] { m_dm.tbCta().cancel(); });
    QDialog::reject();
}

bool TFormCtaEdit::checkField(QWidget *field)
{
    if (field != EditCta)
        return true;
    QString code = EditCta->text();
    // checkCodeOnLeave takes the code by reference and may rewrite it; a rewritten code is shown
    // and stored, so the record matches what is on screen.
    const std::optional<QString> refusal = checkCodeOnLeave(code, Context.group);
    if (code != EditCta->text()) {
        EditCta->setText(code);
        EditCta->store();
    }
    if (!refusal)
        return true;
    base::Mensagem(*refusal, 0);
    return false;
}

// Reads from TbCta rather than from the fields, so store() must run first; a null CodRed leaves
// codRed unset.
CtaValues TFormCtaEdit::typedValues() const
{
    const data::Table *t = &m_dm.tbCta();
    CtaValues v;
    v.codCta = t->asString("CodCta");
    if (!t->isNull("CodRed"))
        v.codRed = t->asInt("CodRed");
    v.descricao = t->asString("Descricao");
    return v;
}

void TFormCtaEdit::focusField(CtaField f)
{
    FieldEdit *e = f == CtaField::Code ? EditCta : f == CtaField::CodRed ? EditCodR : EditDescr;
    m_leave.focus(e, false);
}

void TFormCtaEdit::BtOkClick()
{
    base::guarded([this] { save(); });
}

void TFormCtaEdit::save()
{
    // "&Gravar" by mnemonic leaves the focus where it was: check that field first.
    if (!m_leave.checkFocused(BtOk))
        return;
    // The fields are stored before the checks, so typedValues sees what was typed.
    for (FieldEdit *e : {EditCta, EditCodR, EditDescr})
        e->store();
    const CtaValues v = typedValues();
    ChartStore store(m_dm);
    // A failure carries its message and the field to focus, and the record stays in its pending
    // state.
    if (const auto failure = checkAccountSave(Context, v, store)) {
        base::Mensagem(failure->message, 0);
        focusField(failure->field);
        return;
    }
    // A plain post is enough when the reduced code of an account in use is not changed.
    if (!changesReducedCodeInUse(Context, v)) {
        m_dm.tbCta().post();
        accept();
        return;
    }
    // Declining keeps the editor open, with the focus on the reduced code field.
    if (base::Mensagem(renumberQuestion(Context, *v.codRed), 2) != base::MsgButton::Yes) {
        base::Mensagem(renumberDeclinedMessage(), 0);
        focusField(CtaField::CodRed);
        return;
    }
    // ChartStore renumbers from the old reduced code in Context.CodRedAnt to the new one, then
    // posts the record.
    store.renumberAndPost(Context.CodRedAnt, *v.codRed);
    // The editor closes before the completion message is shown.
    accept();
    base::Mensagem(renumberDoneMessage(), 0);
}

} // namespace accounts
