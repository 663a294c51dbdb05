#include "dateedit.h"

#include "dates.h"
#include "mensagem.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace base {

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent) {}

bool DateEdit::startsTypedDate() const
{
    const QLineEdit *edit = lineEdit();
    if (edit->text().isEmpty() || !edit->hasSelectedText())
        return false;
    return edit->selectedText() == edit->text() ||
           (displayFormat() == "dd/MM/yyyy" && edit->selectionStart() == 0);
}

QDate DateEdit::readTyped(const QString &text) const
{
    if (displayFormat() != "dd/MM/yyyy") {
        const QDate d = QDate::fromString(text.trimmed(), displayFormat());
        return d >= minimumDate() && d <= maximumDate() ? d : QDate();
    }
    // A day alone, or a day and month, are of the date the field holds.
    QString t = text.trimmed();
    while (t.endsWith('/'))
        t.chop(1);
    const QDate held = date();
    if (t.count('/') == 0)
        t += QString("/%1").arg(held.month());
    if (t.count('/') == 1)
        t += QString("/%1").arg(held.year());
    const QDate d = parseDate(t);
    return d >= minimumDate() && d <= maximumDate() ? d : QDate();
}

void DateEdit::stopTyping()
{
    m_typing = false;
    lineEdit()->setText(textFromDateTime(dateTime()));
}

bool DateEdit::finishTyping()
{
    if (!m_typing)
        return true;
    const QString typed = lineEdit()->text();
    if (typed.trimmed().isEmpty()) {
        stopTyping();
        return true;
    }
    const QDate d = readTyped(typed);
    if (!d.isValid()) {
        Mensagem(invalidDateText(typed), 0);
        lineEdit()->selectAll();
        return false;
    }
    m_typing = false;
    setDate(d);
    lineEdit()->setText(textFromDateTime(dateTime()));
    return true;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const QString t = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool digit = plain && t.size() == 1 && t[0] >= '0' && t[0] <= '9';
    QLineEdit *edit = lineEdit();
    if (!m_typing && digit && startsTypedDate()) {
        m_typing = true;
        const QSignalBlocker quiet(edit);
        edit->selectAll();
    }
    if (!m_typing)
        return QDateEdit::keyPressEvent(event);

    // The line edit's signals are held while it takes a key: they would let the date edit read
    // the half-typed text section by section and write its own date back over it.
    if (digit || (plain && t == "/")) {
        const int full = int(displayFormat().size());
        if (edit->text().size() >= full && !edit->hasSelectedText())
            return; // as long as a date already: Backspace first
        {
            const QSignalBlocker quiet(edit);
            edit->insert(t);
        }
        // A whole date is taken at once; a wrong one waits for leaving or Enter to be told.
        if (edit->text().size() >= full && readTyped(edit->text()).isValid())
            finishTyping();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace: {
        const QSignalBlocker quiet(edit);
        edit->backspace();
        return;
    }
    case Qt::Key_Escape:
        stopTyping(); // the first Esc drops the typed date, the dialog stays
        return;
    default:
        if (plain && t.size() == 1 && t[0].isPrint())
            return; // a letter or sign in a typed date: ignored
        if (!finishTyping())
            return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // Tab after a typed date leaves the field instead of stepping to the date's next section.
    if (!m_typing)
        return QDateEdit::focusNextPrevChild(next);
    if (!finishTyping())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_typing)
        return QDateEdit::focusInEvent(event);
    // Back after a refusal or from another window: the typed text stays, instead of the date
    // edit's own section selection over the date it still holds.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{

    // A message box or the calendar taking the focus is not leaving the field.
    const bool leaving =
        event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (m_typing && !leaving)
        return;
    if (m_typing && !finishTyping()) {
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            lineEdit()->selectAll();
        });
        return;
    }
    QDateEdit::focusOutEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    if (m_typing && !finishTyping())
        return;
    QDateEdit::mousePressEvent(event);
}

void DateEdit::stepBy(int steps)
{
    if (m_typing && !finishTyping())
        return;
    QDateEdit::stepBy(steps);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    // A typed date is shown as typed until it is taken.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

} // namespace base
