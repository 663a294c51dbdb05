/*
 * A modal dialog that edits one change of an asset's value: a kind chosen from three radio
 * buttons, a date, an amount and a note. editChange loads a change into the fields and runs the
 * dialog. The leave checks refuse an unreadable date or amount as the user leaves its field.
 * BtOkClick gathers the fields into a copy, runs checkChange on it, and only then stores it and
 * accepts. The caller's change is overwritten only when the dialog ends accepted.
 */
#include "UBensVlrEdit.h"

#include "assetfields.h"

#include <accounts/listbuttons.h>
#include <accounts/mnemonicbutton.h>
#include <base/application.h>
#include <base/dates.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace assets {

TFormBensVlrEdit::TFormBensVlrEdit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_leave(this, [this](QWidget *f) { return leaveField(f); })
{
    setObjectName("TFormBensVlrEdit");
    auto *box = new QGroupBox("Motivo ");
    box->setObjectName("RgMotivo");
    Motivo = new QButtonGroup(this);
    auto *boxLayout = new QHBoxLayout(box);
    const char *names[] = {"Valorização", "Desvalorização", "Venda do Bem"};
    // The button ids 0 to 2 follow the order of the names and match the Kind values, so checkedId
    // and button(int) convert directly between a button and tipoVlr.
    for (int i = 0; i < 3; ++i) {
        auto *r = new QRadioButton(names[i]);
        r->setObjectName(QString("RbMotivo%1").arg(i));
        Motivo->addButton(r, i);
        boxLayout->addWidget(r);
        // Filtered so that eventFilter sees Enter on a kind before the radio button does.
        r->installEventFilter(this);
    }
    EditDt = makeDateEdit("EditDt");
    EditValor = makeValorEdit("EditValor");
    EditValor->setMaximumWidth(140);
    EditObs = new QLineEdit;
    EditObs->setObjectName("EditObs");
    EditObs->setMaxLength(255);
    EditObs->setMinimumWidth(380);

    auto *form = new QFormLayout;
    form->addRow(caption("&Data", EditDt), EditDt);
    form->addRow(caption("&Valor", EditValor), EditValor);
    form->addRow(caption("&Anotação/Observação", EditObs), EditObs);

    const accounts::EditorButtons b = accounts::makeEditorButtons(2024);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(box);
    outer->addLayout(form);
    outer->addLayout(b.row);
    connect(b.ok, &QPushButton::clicked, this, [this] { base::guarded([this] { BtOkClick(); }); });
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only the date and the amount are watched and go through leaveField; the note is never
    // checked on leaving.
    m_leave.watch({EditDt, EditValor});
    m_leave.addWayOut(b.cancel);
    new base::FieldNavigator(this);
}

TFormBensVlrEdit::~TFormBensVlrEdit() = default;

// Enter on a kind moves on to the date; the arrows keep choosing among the kinds.
bool TFormBensVlrEdit::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QRadioButton *>(watched)) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_leave.focus(EditDt);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool TFormBensVlrEdit::editChange(ValueChange &c, const QString &title)
{
    // The dialog works on its own copy, and `c` is written back only at the end of an accepted
    // run, so a cancelled edit leaves it untouched.
    m_change = c;
    setWindowTitle(title);
    // An unknown kind read from the file shows no choice, as it has no effect.
    if (QAbstractButton *b = Motivo->button(int(c.tipoVlr)))
        b->setChecked(true);
    // An invalid date or a zero amount shows as an empty field; for example, a new change with
    // valor 0 opens with the amount blank.
    EditDt->setText(c.data.isValid() ? base::formatDate(c.data) : QString());
    EditValor->setText(c.valor.isZero() ? QString() : valorText(c.valor));
    EditObs->setText(c.obs);
    // A refusal left over from an earlier run of the same dialog must not carry into this one.
    m_leave.clearRefusal();
    base::placeDialog(this, base::mainWindow());
    // Focus starts on the chosen kind, or on the first kind when none is chosen.
    if (QAbstractButton *b = Motivo->checkedButton())
        b->setFocus();
    else
        Motivo->button(0)->setFocus();
    if (exec() != QDialog::Accepted)
        return false;
    c = m_change;
    return true;
}

bool TFormBensVlrEdit::leaveField(QWidget *field)
{
    // Fields other than the date and the amount have no check, so p stays empty and leaving is
    // allowed.
    std::optional<QString> p;
    if (field == EditDt)
        p = dateProblem(EditDt->text());
    else if (field == EditValor)
        p = valorProblem(EditValor->text(), "Valor");
    if (p)
        base::Mensagem(*p, 0);
    // false refuses the move, so the user stays in the field after reading the message.
    return !p;
}

void TFormBensVlrEdit::BtOkClick()
{
    // The field still holding focus has not been left, so its leave check runs here, and a refusal
    // stops the save.
    if (!m_leave.checkFocused())
        return;
    ValueChange c = m_change;
    // When no kind is checked (a stored kind such as 5 checks no button), the change keeps its old
    // tipoVlr.
    c.tipoVlr = Motivo->checkedId() >= 0 ? Motivo->checkedId() : c.tipoVlr;
    // An empty date becomes an invalid QDate and an empty or unreadable amount becomes zero;
    // checkChange then refuses either one.
    c.data = dateOf(EditDt->text());
    c.valor = valorOf(EditValor->text());
    c.obs = EditObs->text().trimmed();
    if (const auto r = checkChange(c)) {
        base::Mensagem(r->message, 0);
        // checkChange reports the date as DtAquisicao and the amount as VlrAquisicao, so any field
        // other than the date sends focus to the amount.
        m_leave.focus(r->field == Field::DtAquisicao ? EditDt : EditValor);
        return;
    }
    m_change = c;
    accept();
}

} // namespace assets
