// The date edit of every screen. Qt's date edit reads typing section by section, so a whole date
// typed over its selected text came out as another date ("15/11/2026" gave 01/11/2026). Here a
// digit typed over the whole text, or over the day as a "dd/MM/yyyy" field is entered, starts a
// typed date: the keys replace the text and are shown as typed, and the text becomes the date
// once it is as long as the display format, or when the field is left or Enter is pressed. A day
// alone or a day and month are of the date the field held ("15" then Tab sets the day). A text
// that is no date gets the program's "Data '…' inválida. Verifique!" message and the field keeps
// the focus with its text selected; Esc drops the typed text. Arrows, the wheel, the other
// sections and the calendar keep Qt's behaviour.
#pragma once

#include <QDateEdit>

namespace base {

class DateEdit : public QDateEdit
{
public:
    explicit DateEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    // Takes the typed text as the date. An empty text gives the date back unchanged; a text that
    // is no date shows the message, keeps the text selected and returns false.
    bool finishTyping();
    // Drops the typed text and shows the date again.
    void stopTyping();
    // Whether a digit typed now starts a typed date.
    bool startsTypedDate() const;
    QDate readTyped(const QString &text) const;

    bool m_typing = false;
};

} // namespace base
