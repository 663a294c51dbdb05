/*
 * Editor for the single TbHsto record that the list screen has put in insert or edit state. exec
 * loads the code and description from the record. save stores them back and refuses a missing
 * code, a blank description, or a code that another record already uses, then posts. Cancel
 * cancels the pending record.
 */
#include "UHstoEdit.h"

#include "fieldedit.h"
#include "historystore.h"
#include "listbuttons.h"
#include "mnemonicbutton.h"

#include <base/application.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>

#include <data/UDM.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

TFormHstoEdit::TFormHstoEdit(data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm)
{
    setObjectName("TFormHstoEdit");
    // The code takes up to 3 digits and the description up to 80 characters.
    EditCodR = new FieldEdit(&dm.tbHsto(), "Codigo");
    EditCodR->setObjectName("EditCodR");
    EditCodR->setMaxLength(3);
    EditCodR->setValidator(new base::CharsetValidator("0-9", EditCodR));
    EditCodR->setMaximumWidth(60);
    EditDescr = new FieldEdit(&dm.tbHsto(), "Descricao");
    EditDescr->setObjectName("EditDescr");
    EditDescr->setMaxLength(80);
    EditDescr->setMinimumWidth(460);

    auto *form = new QFormLayout;
    form->addRow("Código", EditCodR);
    form->addRow("Descrição do Histórico", EditDescr);

    const EditorButtons buttons = makeEditorButtons(2037);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(buttons.row);

    connect(buttons.ok, &QPushButton::clicked, this, &TFormHstoEdit::BtOkClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &TFormHstoEdit::reject);
    new base::FieldNavigator(this);
}

int TFormHstoEdit::exec()
{
    EditCodR->load();
    EditDescr->load();
    base::placeDialog(this, base::mainWindow());
    EditCodR->setFocus();
    return QDialog::exec();
}

void TFormHstoEdit::reject()
{
    // The pending record is cancelled, and the dialog closes even when guarded reports a failure.
    base::guarded([this] { m_dm.tbHsto().cancel(); });
    QDialog::reject();
}

void TFormHstoEdit::BtOkClick()
{
    base::guarded([this] { save(); });
}

void TFormHstoEdit::save()
{
    EditCodR->store();
    EditDescr->store();
    data::Table *t = &m_dm.tbHsto();
    if (t->isNull("Codigo")) {
        base::Mensagem("Por favor, digite um Código.\r\n\r\nEste é o código que deverá ser\r\n"
                       "utilizado para facilitar a digitação\r\nna inclusão de lançamentos!",
                       0);
        EditCodR->setFocus();
        return;
    }
    // The text is trimmed, so a description of spaces only is refused.
    if (t->asString("Descricao").trimmed().isEmpty()) {
        base::Mensagem("Campo \"Descrição do Histórico\"\r\nprecisa ser preenchido!", 0);
        EditDescr->setFocus();
        return;
    }
    // Asked before posting, so that only a repeated code gets this message and any other
    // refusal of the storage keeps its own text.
    if (HistoryStore(m_dm).codeTaken(t->asInt("Codigo"), t->current().rowId)) {
        base::Mensagem("Código já existe.\r\nPor favor, escolha outro!", 0);
        EditCodR->setFocus();
        return;
    }
    // Posting happens only after every check passes, and codeTaken ignores the current record's
    // own rowId, so editing a record may keep its code; each refusal leaves the record pending,
    // with the focus on the field at fault.
    t->post();
    accept();
}

} // namespace accounts
