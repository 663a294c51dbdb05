// The key rules of the edit dialogs: Enter and Down move to the next field, Up to the previous
// one, and Enter never reaches a control as a character; plus validators for the fields that take
// only some characters, so pasted text obeys the same rules as typed text.
#pragma once

#include "amounttyping.h"

#include <QObject>
#include <QPointer>
#include <QValidator>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace base {

// Install on a dialog: watches every child edit, check box and combo box of it. Widgets listed
// in `except` (multi-line text, grids) keep their own Up/Down. Enter, Down and Up pass over a
// widget whose property "navSkip" is true (a mode switch between two figures): Tab still stops
// there.
// Enter in the dialog's last field (no edit, check box, radio or combo box follows it in the tab
// chain; a grid does not count) does the dialog's default action instead: it presses the default
// button — the one given to setDefaultButton, else the dialog's "BtOk", else its default push
// button; never a help control. A dialog without one moves on to the next control that is not a
// help control, so Enter never opens the help.
class FieldNavigator : public QObject
{
public:
    explicit FieldNavigator(QWidget *dialog);
    void addException(QWidget *w);
    void setDefaultButton(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *defaultButton() const;

    QWidget *m_dialog;
    QList<QWidget *> m_except;
    QPointer<QAbstractButton> m_default;
};

// Accepts only the characters of `allowed` (a regular-expression class body such as "0-9,.-");
// anything else beeps and is dropped.
class CharsetValidator : public QValidator
{
public:
    CharsetValidator(const QString &allowedClass, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    QString m_class;
};

// Letters and digits only: the password fields.
CharsetValidator *lettersAndDigits(QObject *parent);
// Digits, separators and sign: the numeric fields.
CharsetValidator *numericChars(QObject *parent);

// Installed on an amount field: the digit, "," and "." keys are typed through the amount rule
// (amounttyping.h), a refused one beeps. It remembers that the field's comma came from the "."
// key only while the text and the caret stay as the rule left them, so a paste, a Backspace, a
// move or entering the field forgets it. Other keys pass. Install it after the field's other key
// filters so it sees the keys first.
class AmountKeys : public QObject
{
public:
    AmountKeys(QLineEdit *edit, AmountKeyRule rule);
    // An inactive filter lets every key pass (a field that holds an amount or a rate by mode).
    void setActive(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    AmountKeyRule m_rule;
    bool m_active = true;
    QString m_dotText;   // the text the rule left with a comma from the "." key
    int m_dotCaret = -1; // and its caret
};

} // namespace base
