// The typing rule of the budget's number fields (the value of one account, the two percentages):
// digits, Backspace and one decimal comma typed by the amount rule of base/amounttyping.h (a typed
// "." becomes the comma, at most `rule.decimals` digits after the comma when the caret is after
// it, and in the value field a "." followed by a third digit was a thousands separator); any other
// key, "+" and "-" beep and are dropped. Pasted text keeps digits, separators and signs, so a
// pasted "1.250,00" or "-5" reaches the dialog's check and is refused there with its message
// instead of vanishing.
#pragma once

#include <base/amounttyping.h>

#include <QObject>

class QLineEdit;

namespace budget {

class DecimalKeys : public QObject
{
public:
    DecimalKeys(QLineEdit *edit, base::AmountKeyRule rule);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
};

} // namespace budget
