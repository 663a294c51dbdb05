#include "decimalkeys.h"

#include <base/keyfilters.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace budget {

DecimalKeys::DecimalKeys(QLineEdit *edit, base::AmountKeyRule rule) : QObject(edit), m_edit(edit)
{
    edit->setValidator(new base::CharsetValidator("0-9.,\\-", edit));
    edit->installEventFilter(this);
    // Installed last, so it takes the digits and separators before the refusal below.
    new base::AmountKeys(edit, rule);
}

bool DecimalKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const QString t = k->text();
    // Keys without a printable character (moves, Backspace, Enter, Esc, shortcuts such as the
    // paste) keep their usual meaning.
    if (t.size() != 1 || !t[0].isPrint() || (k->modifiers() & Qt::ControlModifier))
        return false;
    QApplication::beep();
    return true;
}

} // namespace budget
