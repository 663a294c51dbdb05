/*
 * Builds and runs the dialog that edits one entry, which is the current record of dm.tbFin(). A
 * Private object owns every widget and every check, and the dialog class passes its events and
 * buttons on to it. On each show made by the program, opening() copies the record into the fields
 * and refreshes the account labels. When the user leaves the date, account or amount field,
 * `leave` runs leaveCheck, which can refuse the value and keep the focus there. The dialog's event
 * filter catches key presses and sends them through keyPress to the pickers, the history look-up
 * and the arithmetic box. BtOkClick checks the focused field and then the whole entry again,
 * writes the fields back with storeRecord, posts through the session's balances and records the
 * history.
 */
#include "UFinEdit.h"

#include "arithmetic.h"
#include "entryrules.h"
#include "historypopup.h"
#include "lookups.h"
#include "placeholders.h"
#include "session.h"
#include "valoredit.h"

#include <accounts/UCtaView.h>
#include <accounts/UHstoView.h>
#include <base/application.h>
#include <base/dates.h>
#include <base/error.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/leavechecks.h>
#include <base/mensagem.h>
#include <base/windowhints.h>
#include <data/UDM.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace entries {

namespace {

// Help topic of the dialog's "?" button; the history field sets its own help code in buildPanel.
constexpr int kHelpTopic = 2033;
// Style sheet shared by the code label and the weekday label.
const char *const kGreen = "color: #006000; font-weight: bold;";

// The field is created without a parent; a layout or a setParent call later places it and gives it
// an owner.
QLineEdit *lineEdit(const char *name, int maxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

// connectAll finds these buttons again by object name, so the names passed here are part of the
// wiring.
QToolButton *pickerButton(const char *name, const QString &hint)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText("...");
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus); // beside the field, never a stop of Enter/Tab
    b->setFixedSize(22, 22);
    return b;
}

QLabel *caption(const QString &text)
{
    return new QLabel(text);
}

// Replaces the field's whole style sheet, so each call overrides the background set earlier;
// opening() uses this to turn every field white again.
void paint(QLineEdit *e, const QString &colour)
{
    e->setStyleSheet("QLineEdit { background: " + colour + "; }");
}

} // namespace

// Widgets and state of one editor. q points back to the dialog; the data module, the session and
// the pickers are referenced, not owned.
struct TFormFinEdit::Private
{
    // The leave checker calls back into leaveCheck through a lambda that captures this Private, a
    // member owned by the dialog's unique_ptr.
    Private(TFormFinEdit *form, data::TDM &d, Session &s, accounts::TFormCtaView *cta,
            accounts::TFormHstoView *hsto)
        : q(form), dm(d), session(s), ctaView(cta), hstoView(hsto),
          leave(form, [this](QWidget *field) { return leaveCheck(field); })
    {
    }

    TFormFinEdit *q;
    data::TDM &dm;
    Session &session;
    // Either picker may be null; openCtaPicker and openHstoPicker then return at once.
    accounts::TFormCtaView *ctaView;
    accounts::TFormHstoView *hstoView;

    QWidget *PanelDados = nullptr;
    QLineEdit *EditData = nullptr, *EditCtaDeb = nullptr, *EditCtaCred = nullptr;
    QLineEdit *EditValor = nullptr, *EditHsto = nullptr, *EditNumDoc = nullptr, *EditObs = nullptr;
    QLineEdit *EditCalc = nullptr;
    QCheckBox *DBCheckConfirmado = nullptr;
    QLabel *LabelCodigo = nullptr, *LabelDia = nullptr, *LbCtaDeb = nullptr, *LbCtaCred = nullptr;
    QPushButton *BtOk = nullptr, *BtCancel = nullptr;
    HistoryPopup *historyPopup = nullptr;

    // opening() and reject() set it to 0; only a successful post in BtOkClick sets it to 1.
    int okTag = 0;           // BtOk's result flag
    // Taken once in opening(), after loadRecord. It is passed to dateShade together with the
    // current text on every date check.
    QString openingDataText; // the date text the entry had when the editor opened

    // The checks on leaving EditData, the accounts and EditValor.
    base::LeaveChecks leave;

    void build();
    QWidget *buildPanel();
    void createLabels();
    void layoutPanel();
    QLayout *buildButtons();
    void connectAll();

    void loadRecord();
    void storeRecord();
    // An empty result marks the code as unknown, both for input() and for the exit checks. An
    // empty field gives code 0 here.
    std::optional<AccountRef> accountOf(qint64 codRed) const
    {
        return findAccount(dm.db(), dm.tbCta(), codRed);
    }
    EntryInput input();
    QLineEdit *editOf(EntryField f) const;
    void focusField(QWidget *w, bool select = true);

    bool leaveCheck(QWidget *w);
    bool EditDataExit();
    bool EditCtaExit(QLineEdit *edit, EntryField field, bool withMessage = true);
    bool EditValorExit();
    void refuse(QWidget *w, const QString &message, bool fromFocusOut);

    void openCtaPicker(QLineEdit *edit, EntryField field);
    void openHstoPicker();
    void EditHstoEnter();
    void EditHstoVerificarCoringas();
    void openCalc();
    void EditCalcEnter();

    void opening();
    void announceUnknownAccounts();
    void viewOnlyOk();
    bool keyPress(QObject *w, QKeyEvent *k);
};

// ---------------------------------------------------------------- building

void TFormFinEdit::Private::build()
{
    // The dialog's style sheet selects this object name.
    q->setObjectName("TFormFinEdit");
    q->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    base::withoutCloseBox(q);
    q->setStyleSheet("QDialog#TFormFinEdit { background: #D9EAD9; }"
                     "QWidget#PanelDados { background: #ECF4EC; border: 1px solid #A9C4A9; }");
    auto *outer = new QVBoxLayout(q);
    outer->addWidget(buildPanel());
    outer->addLayout(buildButtons());

    // The arithmetic box is a direct child of the dialog, not of a layout, so openCalc can place
    // it over the panel below EditValor. It starts hidden, showing a prompt text.
    EditCalc = lineEdit("EditCalc", 60);
    EditCalc->setParent(q);
    EditCalc->setStyleSheet("QLineEdit { background: #FFFFCC; }");
    EditCalc->setText("<Digite uma expressão aritmética>");
    EditCalc->hide();
    new base::AmountKeys(EditCalc, base::AmountKeyRule{-1, true, true});
    historyPopup = new HistoryPopup(q);

    q->setFixedSize(600, 330);
    // The explicit tab order follows the entry's own order: the checkbox comes between the history
    // and the document number, then OK and Cancel.
    QWidget::setTabOrder(EditData, EditCtaDeb);
    QWidget::setTabOrder(EditCtaDeb, EditCtaCred);
    QWidget::setTabOrder(EditCtaCred, EditValor);
    QWidget::setTabOrder(EditValor, EditHsto);
    QWidget::setTabOrder(EditHsto, DBCheckConfirmado);
    QWidget::setTabOrder(DBCheckConfirmado, EditNumDoc);
    QWidget::setTabOrder(EditNumDoc, EditObs);
    QWidget::setTabOrder(EditObs, BtOk);
    QWidget::setTabOrder(BtOk, BtCancel);
}

QWidget *TFormFinEdit::Private::buildPanel()
{
    PanelDados = new QWidget;
    PanelDados->setObjectName("PanelDados");
    PanelDados->setAttribute(Qt::WA_StyledBackground);
    EditData = lineEdit("EditData", 10);
    // Only digits and slashes can be typed; whether they form a date is checked on leaving the
    // field (EditDataExit).
    EditData->setValidator(new base::CharsetValidator("0-9/", EditData));
    EditData->setFixedWidth(90);
    // An account field holds a reduced code of at most three digits.
    EditCtaDeb = lineEdit("EditCtaDeb", 3);
    EditCtaCred = lineEdit("EditCtaCred", 3);
    for (QLineEdit *e : {EditCtaDeb, EditCtaCred}) {
        e->setValidator(new base::CharsetValidator("0-9", e));
        e->setFixedWidth(44);
        e->setAlignment(Qt::AlignRight);
    }
    EditValor = lineEdit("EditValor", 30);
    EditValor->setValidator(new ValorValidator(EditValor));
    EditValor->setFixedWidth(120);
    EditValor->setAlignment(Qt::AlignRight);
    EditHsto = lineEdit("EditHsto", 80);
    // F1 in the history field explains the standard histories it takes by number.
    base::setHelpCode(EditHsto, 2036);
    EditNumDoc = lineEdit("EditNumDoc", 15);
    EditNumDoc->setFixedWidth(130);
    EditObs = lineEdit("EditObs", 120);
    DBCheckConfirmado = new QCheckBox("OK. Confirmado");
    DBCheckConfirmado->setObjectName("DBCheckConfirmado");
    DBCheckConfirmado->setProperty("navField", true);
    createLabels();
    layoutPanel();
    return PanelDados;
}

void TFormFinEdit::Private::createLabels()
{
    LabelCodigo = new QLabel;
    LabelCodigo->setObjectName("LabelCodigo");
    LabelCodigo->setStyleSheet(kGreen);
    LabelDia = new QLabel;
    LabelDia->setObjectName("LabelDia");
    LabelDia->setStyleSheet(kGreen);
    LbCtaDeb = new QLabel;
    LbCtaDeb->setObjectName("LbCtaDeb");
    LbCtaCred = new QLabel;
    LbCtaCred->setObjectName("LbCtaCred");
    // Account descriptions are the user's own text, never markup.
    for (QLabel *l : {LabelCodigo, LabelDia, LbCtaDeb, LbCtaCred})
        l->setTextFormat(Qt::PlainText);
}

// Column 3 stretches, so the weekday and the account descriptions take the spare width. Columns 1
// and 2 hold the code fields and their picker buttons.
void TFormFinEdit::Private::layoutPanel()
{
    auto *g = new QGridLayout(PanelDados);
    g->setColumnStretch(3, 1);
    g->addWidget(caption("Data Lcto"), 0, 0);
    g->addWidget(EditData, 0, 1, 1, 2);
    g->addWidget(LabelDia, 0, 3);
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(caption("Código"));
    codigo->addWidget(LabelCodigo);
    g->addLayout(codigo, 0, 4);
    // Each account row has a caption, the code field, a picker button whose name connectAll looks
    // up, and a description label spanning the last two columns.
    const auto accountRow = [&](int row, const QString &text, QLineEdit *e, const char *button,
                                QLabel *label) {
        g->addWidget(caption(text), row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(pickerButton(button, "Escolher a conta (F2)"), row, 2);
        g->addWidget(label, row, 3, 1, 2);
    };
    // Destination is the debit field and origin the credit field; openCtaPicker gives each a
    // different group filter.
    accountRow(1, "Conta Destino", EditCtaDeb, "BtCtaDeb", LbCtaDeb);
    accountRow(2, "Conta Origem", EditCtaCred, "BtCtaCred", LbCtaCred);
    g->addWidget(caption("Valor"), 3, 0);
    g->addWidget(EditValor, 3, 1, 1, 3, Qt::AlignLeft);
    g->addWidget(caption("Histórico/Descrição do Lançamento"), 4, 0, 1, 4);
    auto *hsto = new QHBoxLayout;
    hsto->addWidget(EditHsto, 1);
    hsto->addWidget(pickerButton("BtHsto", "Escolher um histórico padrão (F2)"));
    g->addLayout(hsto, 5, 0, 1, 5);
    auto *doc = new QHBoxLayout;
    doc->addWidget(DBCheckConfirmado);
    doc->addStretch();
    doc->addWidget(caption("Num. Documento"));
    doc->addWidget(EditNumDoc);
    g->addLayout(doc, 6, 0, 1, 5);
    g->addWidget(caption("Anotação/Observação"), 7, 0, 1, 4);
    g->addWidget(EditObs, 8, 0, 1, 5);
}

// setEditable later rewrites BtOk's text. The help button takes no focus, so it stays out of the
// tab order.
QLayout *TFormFinEdit::Private::buildButtons()
{
    auto *help = new QToolButton;
    help->setObjectName("BtHelp");
    help->setText("?");
    help->setFocusPolicy(Qt::NoFocus);
    base::wireHelp(help, kHelpTopic);
    BtOk = new QPushButton("&Gravar");
    BtOk->setObjectName("BtOk");
    BtCancel = new QPushButton("&Cancelar");
    BtCancel->setObjectName("BtCancel");
    auto *l = new QHBoxLayout;
    l->addWidget(help);
    l->addStretch();
    l->addWidget(BtOk);
    l->addWidget(BtCancel);
    return l;
}

void TFormFinEdit::Private::connectAll()
{
    // The dialog filters the key presses of these fields (keyPress) and the focus-out of EditCalc
    // (eventFilter).
    for (QWidget *w : {static_cast<QWidget *>(EditData), static_cast<QWidget *>(EditCtaDeb),
                       static_cast<QWidget *>(EditCtaCred), static_cast<QWidget *>(EditValor),
                       static_cast<QWidget *>(EditHsto), static_cast<QWidget *>(EditCalc)})
        w->installEventFilter(q);
    // Only these four fields are checked on leaving. The history and the other fields are judged
    // only by checkEntry when OK is pressed.
    leave.watch({EditData, EditCtaDeb, EditCtaCred, EditValor});
    leave.addWayOut(BtCancel);
    // Hooks the amount field's special keys; the callback opens the arithmetic box.
    new ValorKeys(EditValor, [this] { openCalc(); });
    auto *nav = new base::FieldNavigator(q);
    // Enter in these two belongs to them (code look-up, the arithmetic); Up and Down in the
    // history field are handled with it.
    nav->addException(EditHsto);
    nav->addException(EditCalc);
    // BtOk goes through BtOkClick, which may keep the dialog open. Cancel calls the overridden
    // reject, which cancels the pending record.
    QObject::connect(BtOk, &QPushButton::clicked, q, [this] { q->BtOkClick(); });
    QObject::connect(BtCancel, &QPushButton::clicked, q, &TFormFinEdit::reject);
    // The picker buttons have no members of their own; they are found by the names given in
    // layoutPanel. Each click runs inside base::guarded, like the F2 key path.
    QObject::connect(q->findChild<QToolButton *>("BtCtaDeb"), &QToolButton::clicked, q, [this] {
        base::guarded([this] { openCtaPicker(EditCtaDeb, EntryField::CtaDeb); });
    });
    QObject::connect(q->findChild<QToolButton *>("BtCtaCred"), &QToolButton::clicked, q, [this] {
        base::guarded([this] { openCtaPicker(EditCtaCred, EntryField::CtaCred); });
    });
    QObject::connect(q->findChild<QToolButton *>("BtHsto"), &QToolButton::clicked, q,
                     [this] { base::guarded([this] { openHstoPicker(); }); });
    // A choice from the F3 list replaces the whole history text. The focus returns without
    // selecting, so the caret stays at the end of the new text.
    QObject::connect(historyPopup, &HistoryPopup::chosen, q, [this](const QString &text) {
        EditHsto->setText(text);
        focusField(EditHsto, false);
    });
}

// ---------------------------------------------------------------- record <-> fields

void TFormFinEdit::Private::loadRecord()
{
    // A null code or a null amount becomes an empty field rather than 0. The code label is padded
    // to six digits, so 42 shows as 000042.
    const data::Table *t = &dm.tbFin();
    const auto number = [t](const char *f) {
        return t->isNull(f) ? QString() : QString::number(t->asInt(f));
    };
    EditData->setText(base::formatDate(t->asDate("Data"), "dd/MM/yyyy"));
    EditCtaDeb->setText(number("CtaDeb"));
    EditCtaCred->setText(number("CtaCred"));
    EditValor->setText(t->isNull("Valor") ? QString() : base::formatMoney(t->asMoney("Valor")));
    EditHsto->setText(t->asString("Hsto"));
    DBCheckConfirmado->setChecked(t->asBool("Confirmado"));
    EditNumDoc->setText(t->asString("NumDoc"));
    EditObs->setText(t->asString("Obs"));
    LabelCodigo->setText(t->isNull("Codigo") ? QString()
                                             : base::formatNumber(t->asInt("Codigo"), "000000"));
}

// An empty code field becomes 0, and the look-up of that code sets the Known flag; checkEntry
// judges everything else.
EntryInput TFormFinEdit::Private::input()
{
    EntryInput in;
    in.dataText = EditData->text();
    in.ctaDeb = EditCtaDeb->text().toLongLong();
    in.ctaCred = EditCtaCred->text().toLongLong();
    in.ctaDebKnown = accountOf(in.ctaDeb).has_value();
    in.ctaCredKnown = accountOf(in.ctaCred).has_value();
    in.valorText = EditValor->text();
    in.hsto = EditHsto->text();
    return in;
}

// Precondition: the fields passed checkEntry().
void TFormFinEdit::Private::storeRecord()
{
    data::Table *t = &dm.tbFin();
    QUORVILA_SOFT_ASSERT(t->state() == data::Table::State::Insert ||
                             t->state() == data::Table::State::Edit,
                         t->edit());
    // A code of 0 or less, which includes an empty field, is stored as null. This mirrors
    // loadRecord, which shows a null code as an empty field.
    const auto code = [](QLineEdit *e) {
        const qint64 n = e->text().toLongLong();
        return n > 0 ? QVariant(qlonglong(n)) : QVariant();
    };
    t->setValue("Data", base::parseDate(EditData->text()));
    t->setValue("CtaDeb", code(EditCtaDeb));
    t->setValue("CtaCred", code(EditCtaCred));
    // Stored as whole cents. The dereference relies on the precondition that checkEntry accepted
    // the amount text.
    t->setValue("Valor", qlonglong(valorFromText(EditValor->text())->centavos()));
    t->setValue("Hsto", EditHsto->text());
    t->setValue("Confirmado", DBCheckConfirmado->isChecked());
    t->setValue("NumDoc", EditNumDoc->text());
    t->setValue("Obs", EditObs->text());
    // DataLog records the day of this save.
    t->setValue("DataLog", base::today());
}

// Maps the field that checkEntry refused to its widget, so the focus can go there. Hsto, and any
// value not listed, lands on the history field.
QLineEdit *TFormFinEdit::Private::editOf(EntryField f) const
{
    switch (f) {
    case EntryField::Data:
        return EditData;
    case EntryField::CtaDeb:
        return EditCtaDeb;
    case EntryField::CtaCred:
        return EditCtaCred;
    case EntryField::Valor:
        return EditValor;
    case EntryField::Hsto:
        break;
    }
    return EditHsto;
}

// Selecting everything lets the user retype a refused or looked-up value at once. Callers that
// have just filled in a text pass false to keep the caret.
void TFormFinEdit::Private::focusField(QWidget *w, bool select)
{
    w->setFocus(Qt::OtherFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(w); e && select)
        e->selectAll();
}

// ---------------------------------------------------------------- leaving a field

// The check of the field being left (through `leave`, which the OK handler runs again for the
// field that has the focus). False when the field was refused (message shown).
bool TFormFinEdit::Private::leaveCheck(QWidget *w)
{
    // A view-only entry is never refused, since its fields cannot be edited.
    if (!PanelDados->isEnabled())
        return true;
    if (w == EditData)
        return EditDataExit();
    if (w == EditCtaDeb)
        return EditCtaExit(EditCtaDeb, EntryField::CtaDeb);
    if (w == EditCtaCred)
        return EditCtaExit(EditCtaCred, EntryField::CtaCred);
    if (w == EditValor)
        return EditValorExit();
    return true;
}

// A text that dateTextProblem refuses shows its message and keeps the focus. An accepted text gets
// its weekday label and a background shade computed from the parsed date, the current and opening
// texts, editability, the user's fechadoAte and the session period.
bool TFormFinEdit::Private::EditDataExit()
{
    const QString text = EditData->text();
    if (const auto problem = dateTextProblem(text)) {
        base::Mensagem(*problem, 0);
        return false;
    }
    const QDate data = base::parseDate(text);
    // Only a date that parses is rewritten in dd/MM/yyyy form; any other accepted text is left as
    // typed.
    if (data.isValid())
        EditData->setText(base::formatDate(data, "dd/MM/yyyy"));
    LabelDia->setText(base::formatDate(data, "dddd"));
    const Period &p = session.period();
    const DateShade shade =
        dateShade({data, EditData->text(), openingDataText, PanelDados->isEnabled(),
                   fechadoAte(dm.tbUser()), p.DtIni, p.DtFim});
    paint(EditData, dateShadeColour(shade));
    return true;
}

// Empty text is accepted and clears the description. A code with no account also clears it and is
// refused, with a message unless withMessage is false; opening() and announceUnknownAccounts pass
// false so they can set the labels silently.
bool TFormFinEdit::Private::EditCtaExit(QLineEdit *edit, EntryField field, bool withMessage)
{
    QLabel *label = field == EntryField::CtaDeb ? LbCtaDeb : LbCtaCred;
    const QString text = edit->text();
    const auto account = text.isEmpty() ? std::nullopt : accountOf(text.toLongLong());
    label->setText(account ? account->label() : QString());
    if (account || text.isEmpty())
        return true;
    if (withMessage)
        base::Mensagem(unknownAccountMessage(field), 0);
    return false;
}

bool TFormFinEdit::Private::EditValorExit()
{
    // Only the text's form is checked here; storeRecord converts it to cents.
    if (const auto problem = valorTextProblem(EditValor->text())) {
        base::Mensagem(*problem, 0);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- look-ups

void TFormFinEdit::Private::openCtaPicker(QLineEdit *edit, EntryField field)
{
    // Does nothing without a picker or when the entry is view-only. The picker gets this field's
    // group filter and starts on the current account's CodCta. Tag is read right after showAt, so
    // this code relies on showAt returning only once the picker is closed.
    if (!ctaView || !PanelDados->isEnabled())
        return;
    const auto current = accountOf(edit->text().toLongLong());
    ctaView->Tag = 0;
    ctaView->FiltroCta =
        field == EntryField::CtaDeb ? "(CodCta<'1' or CodCta>='2')" : "(CodCta<'2')";
    ctaView->CodCtaIni = current ? current->codCta : QString();
    ctaView->showAt(edit->mapToGlobal(QPoint(3, edit->height() + 23)));
    if (ctaView->Tag == 1) {
        // A heading account has no reduced code: it empties the field.
        const qint64 codRed = dm.tbCta().asInt("CodRed");
        edit->setText(codRed > 0 ? QString::number(codRed) : QString());
    }
    // The filter is cleared whether or not a choice was made, so the chart table is left
    // unfiltered afterwards.
    dm.tbCta().setFilter({});
    q->activateWindow(); // the pop-up had the keyboard; not every window manager gives it back
    focusField(edit);
    // Runs the leave check as if the field had been left, so a chosen code gets its description at
    // once.
    leave.leave(edit);
}

void TFormFinEdit::Private::openHstoPicker()
{
    if (!hstoView || !PanelDados->isEnabled())
        return;
    hstoView->Tag = 0;
    hstoView->showAt(EditHsto->mapToGlobal(QPoint(3, EditHsto->height() + 23)));
    q->activateWindow();
    // A chosen standard history replaces the text and is expanded at once; on cancel the focus
    // just returns to the field.
    if (hstoView->Tag == 1) {
        EditHsto->setText(dm.tbHsto().asString("Descricao"));
        EditHstoVerificarCoringas();
    } else {
        focusField(EditHsto, false);
    }
}

// Enter in the history field: a number is a standard history's code, anything else is a history
// already typed and the focus moves on to the document number.
void TFormFinEdit::Private::EditHstoEnter()
{
    const auto code = historyCodeFromText(EditHsto->text());
    if (!code) {
        focusField(EditNumDoc);
        return;
    }
    // If no standard history has this code, the focus stays in the field with all its text
    // selected for retyping.
    const auto text = findStandardHistory(dm.db(), dm.tbHsto(), *code);
    if (!text) {
        base::Mensagem(hstoNotFoundMessage(), 0);
        focusField(EditHsto);
        return;
    }
    EditHsto->setText(*text);
    EditHstoVerificarCoringas();
}

// Expands the placeholders in the history using the entry's date and the history names of both
// accounts. A name is absent when its field is empty or its code is unknown. The field's maximum
// length is passed along, and the caret is put where expandPlaceholders says.
void TFormFinEdit::Private::EditHstoVerificarCoringas()
{
    const auto nameOf = [this](QLineEdit *e) -> std::optional<QString> {
        const auto a = e->text().isEmpty() ? std::nullopt : accountOf(e->text().toLongLong());
        if (!a)
            return std::nullopt;
        return accountHistoryName(a->descParaHsto, a->descricao);
    };
    const PlaceholderContext c{base::parseDate(EditData->text()), nameOf(EditCtaDeb),
                               nameOf(EditCtaCred)};
    const ExpandedHistory out = expandPlaceholders(EditHsto->text(), c, EditHsto->maxLength());
    EditHsto->setText(out.text);
    focusField(EditHsto, false);
    EditHsto->deselect();
    EditHsto->setCursorPosition(out.caret);
}

// ---------------------------------------------------------------- the arithmetic box

void TFormFinEdit::Private::openCalc()
{
    // Places the box 20 pixels below the top of EditValor, in dialog coordinates, at least 240
    // pixels wide and raised over the panel. It hides again when it loses the focus (eventFilter).
    const QPoint at = EditValor->mapTo(q, QPoint(0, 20));
    EditCalc->setGeometry(at.x(), at.y(), std::max(EditValor->width(), 240), EditValor->height());
    EditCalc->show();
    EditCalc->raise();
    focusField(EditCalc);
}

void TFormFinEdit::Private::EditCalcEnter()
{
    // A parse error, or a result that expressionResultProblem refuses, keeps the box open. A good
    // result replaces EditValor's text, and moving the focus there hides the box through its
    // focus-out.
    const auto result = evaluateExpression(EditCalc->text());
    const auto problem = result ? expressionResultProblem(*result) : expressionErrorMessage();
    if (problem) {
        base::Mensagem(*problem, 0);
        // The message box took the focus, and that focus-out hid the box, so it has to be shown
        // again.
        EditCalc->show();
        focusField(EditCalc);
        return;
    }
    EditValor->setText(expressionResultText(*result));
    focusField(EditValor);
}

// ---------------------------------------------------------------- opening and closing

void TFormFinEdit::Private::opening()
{
    // Runs on every show made by the program, so one dialog can serve many entries. Shading, the
    // arithmetic box, the refusal state and okTag are all reset before the record is loaded.
    base::AjustarFormatoDatas();
    base::placeDialog(q);
    for (QLineEdit *e :
         {EditData, EditCtaDeb, EditCtaCred, EditValor, EditHsto, EditNumDoc, EditObs})
        paint(e, "#FFFFFF");
    EditCalc->hide();
    leave.clearRefusal();
    okTag = 0;
    loadRecord();
    // Fills in the account descriptions without messages; unknown codes are announced after the
    // dialog is up.
    EditCtaExit(EditCtaDeb, EntryField::CtaDeb, false);
    EditCtaExit(EditCtaCred, EntryField::CtaCred, false);
    const QDate data = dm.tbFin().asDate("Data");
    LabelDia->setText(base::formatDate(data, "dddd"));
    // Taken after loadRecord, so it is in the same dd/MM/yyyy form that EditDataExit writes back.
    openingDataText = EditData->text();
    if (PanelDados->isEnabled())
        focusField(EditData);
    else
        BtOk->setFocus();
    // After the dialog is up, so the messages open over it.
    QTimer::singleShot(0, q, [this] { base::guarded([this] { announceUnknownAccounts(); }); });
}

// An entry opened with a code the chart no longer has is told at once.
void TFormFinEdit::Private::announceUnknownAccounts()
{
    // The dialog may already have closed by the time the queued call runs.
    if (!q->isVisible())
        return;
    for (auto [edit, field] :
         {std::pair{EditCtaDeb, EntryField::CtaDeb}, std::pair{EditCtaCred, EntryField::CtaCred}})
        if (!EditCtaExit(edit, field, false))
            base::Mensagem(unknownAccountMessage(field), 0);
}

// An entry shown only because its period is closed cannot have changed: nothing is written.
void TFormFinEdit::Private::viewOnlyOk()
{
    // Goes through the overridden reject, so the pending record is cancelled and okTag stays 0.
    q->reject();
}

// ---------------------------------------------------------------- keys

bool TFormFinEdit::Private::keyPress(QObject *w, QKeyEvent *k)
{
    // Returns true when it consumed the key; F2 in either account field opens that field's picker.
    const int key = k->key();
    if ((w == EditCtaDeb || w == EditCtaCred) && key == Qt::Key_F2) {
        auto *e = static_cast<QLineEdit *>(w);
        base::guarded(
            [&] { openCtaPicker(e, e == EditCtaDeb ? EntryField::CtaDeb : EntryField::CtaCred); });
        return true;
    }
    // In the history field, keys other than F2, F3, Enter, Up and Down fall through to normal
    // typing. Up and Down move between fields instead of staying in the line edit.
    if (w == EditHsto) {
        if (key == Qt::Key_F2)
            base::guarded([this] { openHstoPicker(); });
        else if (key == Qt::Key_F3)
            historyPopup->showUnder(EditHsto);
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            base::guarded([this] { EditHstoEnter(); });
        else if (key == Qt::Key_Down || key == Qt::Key_Up)
            q->stepFocus(key == Qt::Key_Down);
        else
            return false;
        return true;
    }
    // Esc is consumed here, so it closes only the box (through its focus-out) and not the dialog.
    if (w == EditCalc) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            base::guarded([this] { EditCalcEnter(); });
        else if (key == Qt::Key_Escape)
            focusField(EditValor);
        else
            return false;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the dialog

TFormFinEdit::TFormFinEdit(data::TDM &dm, Session &session, accounts::TFormCtaView *ctaView,
                           accounts::TFormHstoView *hstoView, QWidget *parent)
    : QDialog(parent), d(std::make_unique<Private>(this, dm, session, ctaView, hstoView))
{
    // build must run before connectAll, which installs filters on the fields build created and
    // finds the picker buttons by name.
    d->build();
    d->connectAll();
}

TFormFinEdit::~TFormFinEdit() = default;

void TFormFinEdit::setEditable(bool editable)
{
    d->PanelDados->setEnabled(editable);
    d->BtOk->setText(editable ? "&Gravar" : "&OK");
}

bool TFormFinEdit::isEditable() const
{
    return d->PanelDados->isEnabled();
}

int TFormFinEdit::okTag() const
{
    return d->okTag;
}

void TFormFinEdit::setHistoryList(const QStringList &items)
{
    d->historyPopup->setItems(items);
}

void TFormFinEdit::setHistorySource(std::function<QStringList()> source)
{
    d->historyPopup->setItemsSource(std::move(source));
}

QStringList TFormFinEdit::historyList() const
{
    return d->historyPopup->items();
}

void TFormFinEdit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only shows made by the program reload the record. A window the system restores keeps what
    // the user has typed.
    if (!e->spontaneous())
        base::guarded([this] { d->opening(); });
}

bool TFormFinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return d->keyPress(watched, static_cast<QKeyEvent *>(event));
    if (event->type() != QEvent::FocusOut)
        return false;
    // Of all focus-outs, only EditCalc's matters: it hides the arithmetic box.
    if (watched == d->EditCalc) {
        d->EditCalc->hide();
        return false;
    }
    return false;
}

void TFormFinEdit::BtOkClick()
{
    // A view-only entry closes as Cancel does.
    if (!isEditable())
        return d->viewOnlyOk();
    // The focused field's check runs again first, since OK pressed through its shortcut may not
    // have moved the focus out of that field.
    if (!d->leave.checkFocused(d->BtOk))
        return;
    // posted becomes true only when the body has run through the post. A refusal, or a failure
    // inside guarded, keeps the dialog open with the record still pending.
    bool posted = false;
    QString hsto;
    base::guarded([&] {
        if (const auto problem = checkEntry(d->input(), {true, fechadoAte(d->dm.tbUser())})) {
            base::Mensagem(problem->message, 0);
            d->focusField(d->editOf(problem->field));
            return;
        }
        d->storeRecord();
        // As stored; read before the post, after which another entry is current when the list
        // leaves this one out ("Só o período").
        hsto = d->dm.tbFin().asString("Hsto");
        d->session.balances().postEntry();
        posted = true;
    });
    if (!posted)
        return;
    // The history goes on top of the F3 list only after a successful post.
    d->historyPopup->prepend(hsto);
    d->okTag = 1;
    QDialog::accept();
}

void TFormFinEdit::reject()
{
    // Cancels the pending insert or edit, then resets okTag and hides the arithmetic box before
    // closing.
    base::guarded([this] { d->dm.tbFin().cancel(); });
    d->okTag = 0;
    d->EditCalc->hide();
    QDialog::reject();
}

} // namespace entries
