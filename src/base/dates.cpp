/*
 * Builds the fixed Brazilian day and month names once, and formats a date by walking its pattern
 * in runs of one repeated letter, each run turned into a number, a zero-padded number or a name.
 * Parsing goes the other way only for day/month/year text with slashes. today() answers from the
 * date a test set while that date is valid, else from the system clock.
 */
#include "dates.h"

#include <QRegularExpression>

namespace base {

// The program's clock as tests fix it; invalid while the system clock rules.
static QDate s_today;

// Day lists start on Sunday, which dayPart's modulo relies on; month lists start in January and
// are indexed by month minus one.
static DateVocabulary brazilianVocabulary()
{
    DateVocabulary v;
    v.shortDayNames = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    v.longDayNames = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    v.shortMonthNames = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                         "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    v.longMonthNames = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return v;
}

void AjustarFormatoDatas()
{
    // Only forces the function-local static in dateVocabulary() to be built; the returned
    // reference is dropped.
    dateVocabulary();
}

const DateVocabulary &dateVocabulary()
{
    // Built on the first call only; C++ makes that first initialisation happen once even across
    // threads.
    static const DateVocabulary vocabulary = brazilianVocabulary();
    return vocabulary;
}

// The length of the run of the character at i, at least 1: in "ddd/MM", i = 0 gives 3.
static int runLength(const QString &p, int i)
{
    int n = 1;
    while (i + n < p.size() && p[i + n] == p[i])
        ++n;
    return n;
}

static QString dayPart(const QDate &d, int n)
{
    const DateVocabulary &v = dateVocabulary();
    // Sunday is 7, and 7 % 7 = 0 picks "Dom"; Monday 1 picks "Seg".
    const int dow = d.dayOfWeek() % 7; // Qt: Monday 1 .. Sunday 7; the names start on Sunday
    if (n == 1)
        return QString::number(d.day());
    if (n == 2)
        return QString("%1").arg(d.day(), 2, 10, QChar('0'));
    if (n == 3)
        return v.shortDayNames[dow];
    // The caller caps n at 4, so any run of four or more letters gets the long name.
    return v.longDayNames[dow];
}

static QString monthPart(const QDate &d, int n)
{
    const DateVocabulary &v = dateVocabulary();
    if (n == 1)
        return QString::number(d.month());
    if (n == 2)
        return QString("%1").arg(d.month(), 2, 10, QChar('0'));
    if (n == 3)
        return v.shortMonthNames[d.month() - 1];
    return v.longMonthNames[d.month() - 1];
}

QString formatDate(const QDate &d, const QString &pattern)
{
    if (!d.isValid())
        return QString();
    QString out;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const int n = runLength(pattern, i);
        if (c == '\'') {
            // A quote with no closing one makes the rest of the pattern literal text.
            const int end = pattern.indexOf('\'', i + 1);
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        // For 5 March 2026, "d 'de' MMMM" gives "5 de Março".
        if (c == 'd')
            out += dayPart(d, std::min(n, 4));
        else if (c == 'M')
            out += monthPart(d, std::min(n, 4));
        else if (c == 'y')
            out += n <= 2 ? QString("%1").arg(d.year() % 100, 2, 10, QChar('0'))
                          : QString("%1").arg(d.year(), 4, 10, QChar('0'));
        else if (c == '/')
            out += QString(n, dateVocabulary().dateSeparator);
        else
            out += QString(n, c);
        // Skips the whole run, so "dddd" is read as one part and not as four days.
        i += n;
    }
    return out;
}

QDate parseDate(const QString &text)
{
    // "5/3/26" gives 5 March 2026; an impossible day or month such as 31/02 makes the QDate
    // constructor return an invalid date.
    static const QRegularExpression re("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$");
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    int y = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        y += 2000;
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QDate today()
{
    // s_today starts as a default QDate, which is invalid, so the system clock rules until a test
    // sets a date.
    return s_today.isValid() ? s_today : QDate::currentDate();
}

void setTodayForTests(const QDate &d)
{
    s_today = d;
}

QString invalidDateText(const QString &text)
{
    return QString("Data '%1' inválida. Verifique!").arg(text.trimmed());
}

} // namespace base
