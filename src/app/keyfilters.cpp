/*
 * Two keyboard aids for data-entry dialogs. FieldNavigator sees every key press in the application
 * through an event filter. For a line edit, spin box, combo box or navField button in its own
 * dialog, it turns Return, Enter and Down into a move to the next focusable widget of the tab
 * chain, and Up into a move back. It leaves alone keys with Alt or Ctrl, an open combo list and
 * any widget added as an exception. CharsetValidator keeps only the characters of a
 * regular-expression class and drops the rest, whether typed or pasted. lettersAndDigits and
 * numericChars build it for two fixed classes, owned by the given parent.
 */
#include "keyfilters.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

namespace app {

FieldNavigator::FieldNavigator(QWidget *dialog) : QObject(dialog), m_dialog(dialog)
{
    // The filter sits on qApp, so key presses of every child widget pass through eventFilter. The
    // navigator is a child of the dialog and goes with it, and a destroyed filter object stops
    // being called.
    qApp->installEventFilter(this);
}

void FieldNavigator::addException(QWidget *w)
{
    m_except << w;
}

// Moves the focus along the dialog's tab chain to the next (or previous) widget that takes focus.
static void moveFocus(QWidget *dialog, QWidget *from, bool forward)
{
    QWidget *w = from;
    // The 500-step guard bounds the walk. The walk also ends when it comes back to from, and the
    // focus then stays where it was.
    for (int guard = 0; guard < 500; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        // Skips widgets of other windows, hidden or disabled ones, those Tab cannot reach, those
        // that pass focus to a proxy, and those marked navSkip.
        if (w->window() == dialog && w->isVisibleTo(dialog) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            !w->property("navSkip").toBool()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool FieldNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // The filter watches the whole application, so only widgets of this dialog's window that are
    // not exceptions are handled.
    if (!w || w->window() != m_dialog || m_except.contains(w))
        return false;
    const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                       (qobject_cast<QAbstractButton *>(w) && w->property("navField").toBool()) ||
                       qobject_cast<QComboBox *>(w);
    if (!field)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    // Alt and Ctrl combinations are left for shortcuts and mnemonics.
    if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    // While the list is popped up, arrows and Return choose an item.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view()->isVisible())
        return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        moveFocus(m_dialog, w, true);
        // Returning true consumes the key, so Return in a field never reaches the dialog's default
        // button.
        return true;
    case Qt::Key_Up:
        moveFocus(m_dialog, w, false);
        return true;
    default:
        return false;
    }
}

CharsetValidator::CharsetValidator(const QString &allowedClass, QObject *parent)
    : QValidator(parent), m_class(allowedClass)
{
}

QValidator::State CharsetValidator::validate(QString &input, int &pos) const
{
    // m_class goes unescaped inside the brackets, so it must already be valid class syntax, such
    // as "A-Za-z0-9".
    const QRegularExpression bad("[^" + m_class + "]");
    if (!input.contains(bad))
        return Acceptable;
    // Drop what is not allowed (typed or pasted) and beep once.
    const int before = input.size();
    QString kept;
    int newPos = pos;
    // Example: input "a1-b" with pos 4 under lettersAndDigits. The "-" at index 2 lies before pos,
    // so newPos becomes 3 and kept is "a1b".
    for (int i = 0; i < input.size(); ++i) {
        if (bad.match(input.mid(i, 1)).hasMatch()) {
            if (i < pos)
                --newPos;
        } else {
            kept += input[i];
        }
    }
    if (kept.size() != before)
        QApplication::beep();
    input = kept;
    pos = newPos;
    // Always Acceptable: every disallowed character has already been removed.
    return Acceptable;
}

CharsetValidator *lettersAndDigits(QObject *parent)
{
    return new CharsetValidator("A-Za-z0-9", parent);
}

CharsetValidator *numericChars(QObject *parent)
{
    // The escaped hyphen is a literal inside the class, which allows digits, comma, period, minus
    // and plus.
    return new CharsetValidator("0-9,.\\-+", parent);
}

} // namespace app
