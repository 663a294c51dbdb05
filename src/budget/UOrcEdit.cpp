/*
 * Builds the "Orçar Conta" dialog: a bold line with the account, a right-aligned value field
 * limited by DecimalKeys, and the Gravar and Cancelar buttons. An event filter on the field
 * removes thousands separators when the field gains focus, and rewrites any text that parses as
 * "0.00" when it loses focus. accept checks the text with readTypedValue. A message keeps the
 * dialog open with the field selected; a valid value goes to the caller's save, and the dialog
 * closes only once that save has returned.
 */
#include "UOrcEdit.h"

#include "decimalkeys.h"
#include "generation.h"

#include <base/application.h>
#include <base/format.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/windowhints.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace budget {

TFormOrcEdit::TFormOrcEdit(const QString &account, const QString &value,
                           std::function<void(base::Money)> save, QWidget *parent)
    : QDialog(parent), m_save(std::move(save))
{
    setObjectName("TFormOrcEdit");
    setWindowTitle("Orçar Conta");
    base::withoutCloseBox(this);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Digite o valor orçado para a conta:", this));
    LabelCta = new QLabel(account, this);
    LabelCta->setObjectName("LabelCta");
    // Plain text, so an account description is shown exactly as written even if it looks like
    // rich-text markup.
    LabelCta->setTextFormat(Qt::PlainText);
    QFont bold = LabelCta->font();
    bold.setBold(true);
    LabelCta->setFont(bold);
    lay->addWidget(LabelCta);

    auto *row = new QHBoxLayout;
    auto *caption = new QLabel("Valor Orçado", this);
    EditValor = new QLineEdit(value, this);
    EditValor->setObjectName("EditValor");
    EditValor->setMaxLength(30);
    EditValor->setAlignment(Qt::AlignRight);
    // DecimalKeys is parented to EditValor, so it lives as long as the field does; the rule allows
    // two decimals.
    new DecimalKeys(EditValor, base::AmountKeyRule{2, true});
    // This filter acts only on focus events and always passes them on, so the key filters
    // installed above still receive every key press.
    EditValor->installEventFilter(this);
    caption->setBuddy(EditValor);
    row->addWidget(caption);
    row->addWidget(EditValor, 1);
    lay->addLayout(row);

    auto *buttons = new QHBoxLayout;
    BtOk = new QPushButton("&Gravar", this);
    BtOk->setObjectName("BtOk");
    BtCancel = new QPushButton("&Cancelar", this);
    BtCancel->setObjectName("BtCancel");
    // Neither button becomes the default when it has focus, so Enter in the field does not click
    // one of them.
    for (QPushButton *b : {BtOk, BtCancel})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(BtOk);
    buttons->addWidget(BtCancel);
    lay->addLayout(buttons);
    new base::FieldNavigator(this);
    connect(BtOk, &QPushButton::clicked, this, &TFormOrcEdit::accept);
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The height comes from the layout, the width is at least 360 pixels, and the user cannot
    // resize the dialog.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void TFormOrcEdit::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The dialog is placed against the main window each time it is shown; moving focus to the
    // field then runs the focus-in handling below.
    base::placeDialog(this, base::mainWindow());
    EditValor->setFocus();
}

bool TFormOrcEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditValor && event->type() == QEvent::FocusIn) {
        // A value shown grouped is typed again without its thousands separators.
        EditValor->setText(EditValor->text().remove(base::kThousandSeparator));
        // The selection is deferred to the event loop because QLineEdit sets its own caret while
        // it handles the focus-in after this filter; selecting here would be undone.
        QTimer::singleShot(0, EditValor, [e = EditValor] { e->selectAll(); });
    } else if (watched == EditValor && event->type() == QEvent::FocusOut) {
        // Text that does not parse is left as typed, so that accept's check can report it with its
        // message.
        if (const auto v = base::parseMoney(EditValor->text()))
            EditValor->setText(base::formatMoney(*v, "0.00"));
    }
    return QDialog::eventFilter(watched, event);
}

void TFormOrcEdit::accept()
{
    const TypedValue v = readTypedValue(EditValor->text());
    if (!v.message.isEmpty()) {
        base::Mensagem(v.message, 0);
        EditValor->setFocus();
        EditValor->selectAll();
        return;
    }
    bool saved = false;
    // saved becomes true only after m_save returns. If the save throws, saved stays false and the
    // dialog stays open for another try.
    base::guarded([&] {
        m_save(v.value);
        saved = true;
    });
    if (saved)
        QDialog::accept();
}

} // namespace budget
