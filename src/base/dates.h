// The Brazilian date vocabulary of the program (day and month names of our own, since Qt's pt_BR
// names are lower case) and date formatting with it. The vocabulary is fixed: one constant for
// the process. "Today" is the process's one clock, which tests may fix.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace base {

struct DateVocabulary
{
    QStringList shortDayNames;   // "Dom" .. "Sáb", Sunday first
    QStringList longDayNames;    // "Domingo" .. "Sábado"
    QStringList shortMonthNames; // "Jan" .. "Dez"
    QStringList longMonthNames;  // "Janeiro" .. "Dezembro"
    QChar dateSeparator = '/';
    QString shortDateFormat = "dd/MM/yyyy";
};

// Makes the vocabulary ready before a screen formats its first date (the screens' start-up step);
// the vocabulary never changes, so calling it again does nothing more.
void AjustarFormatoDatas();
// The Brazilian names, built on first use and constant afterwards.
const DateVocabulary &dateVocabulary();

// Formats with "d", "dd", "ddd", "dddd", "M", "MM", "MMM", "MMMM", "yy", "yyyy", "/" and literal
// text in single quotes; names come from the vocabulary above.
QString formatDate(const QDate &d, const QString &pattern = "dd/MM/yyyy");
// Reads "dd/MM/yyyy" (also d/M/yy; two-digit years are 20yy); invalid QDate when it does not parse.
QDate parseDate(const QString &text);
// The message for a text that is no date: "Data '<text>' inválida. Verifique!", the text trimmed.
QString invalidDateText(const QString &text);

// Today's date: the system's, unless a test fixed it.
QDate today();
// Fixes the process's clock for the whole process until it is called again; an invalid date
// restores the system clock. For tests and the benchmark only: the program never calls it, and
// a test that fixes the date restores it when it ends.
void setTodayForTests(const QDate &d);

} // namespace base
