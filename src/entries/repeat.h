// Entries that repeat: the kinds of repetition, the dates a repetition gives (each computed from
// the first date, a day a month lacks falling on its last day), the mark in Obs that ties the
// created entries together, their creation in one transaction and the later unconfirmed ones a
// deletion may take along. Plain values and the data module's connection; the dialog that asks
// for a repetition is UFinRepetir.h's.
#pragma once

#include <base/money.h>

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace data {
class Database;
class Table;
} // namespace data

namespace entries {

enum class RepeatKind { Monthly, EveryNMonths, Weekly, Yearly };

// At most this many entries come from one repetition.
constexpr int kMaxRepeats = 120;

// What the user asks for: the kind, the first date, and either a count or an end date.
struct RepeatPlan
{
    RepeatKind kind = RepeatKind::Monthly;
    int months = 2; // the N of EveryNMonths; the other kinds ignore it
    QDate first;
    bool byCount = true;
    int count = 12;
    QDate until; // the last day an occurrence may fall on, when !byCount
};

// Occurrence `i` (0 is `first`), always from `first`: monthly from 31/01 gives 29/02 (or 28/02),
// then 31/03, 30/04; yearly from 29/02 gives 28/02 in common years and 29/02 in leap years.
QDate occurrence(RepeatKind kind, int months, const QDate &first, int i);

// The default first date: one period after the entry's date.
QDate defaultFirstDate(RepeatKind kind, int months, const QDate &entryDate);

// The dates of a plan, or the Portuguese message of what is wrong with it: no first date, a
// count below 1, an end date before the first date, more than kMaxRepeats occurrences.
enum class RepeatField { First, Months, Count, Until };
struct RepeatDates
{
    std::vector<QDate> dates;
    QString problem;                        // empty when the dates may be created
    RepeatField field = RepeatField::First; // the field the problem sends the user back to
};
RepeatDates repeatDates(const RepeatPlan &plan);

// The history a repetition starts from: in `hsto` of an entry dated `data`, the first month tag
// of that date ("DEZ/26") becomes "<M>" and, failing that, the first tag of the month before
// becomes "<MA>", so each occurrence names its own month.
QString historyTemplate(const QString &hsto, const QDate &data);

// The history of the occurrence dated `data`: the placeholders of `templ` expanded for its
// month and the two account names, blanks at the ends removed.
QString occurrenceHistory(const QString &templ, const QDate &data,
                          const std::optional<QString> &destName = {},
                          const std::optional<QString> &origName = {});

// "[REP000123]": the mark of the entries of one repetition, from the first one's code.
QString repeatMarkOf(qint64 firstCodigo);
// The first "[REP" + six digits + "]" in `obs`, or an empty text.
QString repeatMarkIn(const QString &obs);
// The note of a created entry: the mark, then the source's note without its import or
// repetition marks, cut to the field's 120 characters.
QString repeatObs(const QString &mark, const QString &sourceObs);

// The entry a repetition copies.
struct RepeatSource
{
    qint64 ctaDeb = 0, ctaCred = 0;
    base::Money valor;
    QString hsto; // the template: placeholders are expanded per occurrence
    QString numDoc;
    QString obs;
};

// What stops a repetition before anything is written, with the editor's messages: a date on or
// before `fechadoAte` (the closed-period message), then the editor's account and amount checks
// on the first occurrence, and an empty history. `tbCta` is the signed-in user's chart.
std::optional<QString> checkRepeat(data::Database &db, const data::Table &tbCta,
                                   const RepeatSource &src, const std::vector<QDate> &dates,
                                   const QDate &fechadoAte);

struct RepeatResult
{
    int count = 0;
    qint64 firstCodigo = 0;
    QString mark;
};

// Inserts one unconfirmed entry per date into the entries table object `tbFin` (accounts,
// amount, the history of its month, the cleaned document number, Obs from repeatObs, DataLog
// `today`), in one transaction, then re-reads `tbFin` keeping its current entry. A date on or
// before `fechadoAte` throws base::Error with the closed-period message; `beforeRow(i)` runs
// before row i is written (tests inject failures there). On any throw nothing is written.
RepeatResult createRepeats(data::Database &db, data::Table &tbFin, const data::Table &tbCta,
                           const RepeatSource &src, const std::vector<QDate> &dates,
                           const QDate &today, const QDate &fechadoAte,
                           const std::function<void(int)> &beforeRow = {});

// The entries "this one and the later ones" deletes: the chosen one (`codigo`, dated `data`)
// and every unconfirmed entry carrying `mark` dated after it, codes in date order. Confirmed
// entries and those on or before the chosen date are never taken.
std::vector<qint64> laterRepeats(data::Database &db, const data::Table &tbFin, const QString &mark,
                                 qint64 codigo, const QDate &data);

// Deletes the entries `codigos` of `tbFin` in one transaction and re-reads the table, on the
// entry that follows the first deleted one in the current order when there is one. Throws
// base::StorageError with nothing deleted.
void removeEntries(data::Database &db, data::Table &tbFin, const std::vector<qint64> &codigos);

} // namespace entries
