#include "keyfilters.h"

#include "helptag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

namespace base {

FieldNavigator::FieldNavigator(QWidget *dialog) : QObject(dialog), m_dialog(dialog)
{
    qApp->installEventFilter(this);
}

void FieldNavigator::addException(QWidget *w)
{
    m_except << w;
}

void FieldNavigator::setDefaultButton(QAbstractButton *button)
{
    m_default = button;
}

// A widget the focus may stop at in the dialog.
static bool isStop(const QWidget *dialog, const QWidget *w)
{
    return w->window() == dialog && w->isVisibleTo(dialog) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
           !w->property("navSkip").toBool();
}

// The widgets the navigator moves between (a radio or check box only when it asks to be one).
static bool isNavField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           (qobject_cast<const QAbstractButton *>(w) && w->property("navField").toBool()) ||
           qobject_cast<const QComboBox *>(w);
}

// Moves the focus along the dialog's tab chain to the next (or previous) widget that takes focus;
// a help control is passed over when `skipHelp` is set.
static void moveFocus(QWidget *dialog, QWidget *from, bool forward, bool skipHelp = false)
{
    QWidget *w = from;
    for (int guard = 0; guard < 500; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (isStop(dialog, w) && !(skipHelp && isHelpControl(w))) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Whether something the user fills in follows `from` in the tab chain before the chain comes
// back round to the dialog: anything but a push or tool button, or a list (an asset's value
// changes), which the user does not type into.
static bool fieldFollows(QWidget *dialog, QWidget *from)
{
    QWidget *w = from;
    for (int guard = 0; guard < 500; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == from || w == dialog)
            return false;
        if (!isStop(dialog, w) || qobject_cast<QAbstractItemView *>(w))
            continue;
        const bool button = qobject_cast<QAbstractButton *>(w) && !isNavField(w) &&
                            !w->inherits("QCheckBox") && !w->inherits("QRadioButton");
        if (!button)
            return true;
    }
    return false;
}

QAbstractButton *FieldNavigator::defaultButton() const
{
    const auto usable = [this](QAbstractButton *b) {
        return b && b->window() == m_dialog && b->isVisibleTo(m_dialog) && b->isEnabled() &&
               !isHelpControl(b);
    };
    if (usable(m_default))
        return m_default;
    // Qt makes the first auto-default button after the focus the default one when a dialog
    // shows, which may be the help button: the dialog's own "BtOk" comes first.
    QPushButton *marked = nullptr;
    for (QPushButton *b : m_dialog->findChildren<QPushButton *>()) {
        if (!usable(b))
            continue;
        if (b->objectName() == QLatin1String("BtOk"))
            return b;
        if (!marked && b->isDefault())
            marked = b;
    }
    return marked;
}

bool FieldNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != m_dialog || m_except.contains(w) || !isNavField(w))
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view()->isVisible())
        return false;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!fieldFollows(m_dialog, w)) {
            if (QAbstractButton *b = defaultButton())
                b->click();
            else
                moveFocus(m_dialog, w, true, true);
            return true;
        }
        moveFocus(m_dialog, w, true);
        return true;
    case Qt::Key_Down:
        moveFocus(m_dialog, w, true);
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
    const QRegularExpression bad("[^" + m_class + "]");
    if (!input.contains(bad))
        return Acceptable;
    // Drop what is not allowed (typed or pasted) and beep once.
    const int before = input.size();
    QString kept;
    int newPos = pos;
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
    return Acceptable;
}

CharsetValidator *lettersAndDigits(QObject *parent)
{
    return new CharsetValidator("A-Za-z0-9", parent);
}

CharsetValidator *numericChars(QObject *parent)
{
    return new CharsetValidator("0-9,.\\-+", parent);
}

AmountKeys::AmountKeys(QLineEdit *edit, AmountKeyRule rule)
    : QObject(edit), m_edit(edit), m_rule(rule)
{
    edit->installEventFilter(this);
}

void AmountKeys::setActive(bool active)
{
    m_active = active;
    m_dotText.clear();
}

bool AmountKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_active || watched != m_edit || event->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier) || k->text().size() != 1)
        return false;
    const QChar key = k->text()[0];
    if (!(key >= '0' && key <= '9') && key != ',' && key != '.')
        return false;
    AmountTyping field;
    field.text = m_edit->text();
    field.selStart =
        m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
    field.selLength = int(m_edit->selectedText().size());
    field.commaFromDot = !m_dotText.isNull() && field.text == m_dotText && field.selLength == 0 &&
                         field.selStart == m_dotCaret;
    const std::optional<AmountTyping> typed = typeAmountKey(field, key, m_rule);
    if (!typed) {
        QApplication::beep();
        return true;
    }
    // One edit for the whole change, so the field's validator and undo see it as typed.
    m_edit->selectAll();
    m_edit->insert(typed->text);
    m_edit->setCursorPosition(typed->selStart);
    const bool kept = typed->commaFromDot && m_edit->text() == typed->text;
    m_dotText = kept ? typed->text : QString();
    m_dotCaret = kept ? typed->selStart : -1;
    return true;
}

} // namespace base
