/*
 * Computes the dates of a repetition and checks them, writes one entry per date, and finds and
 * deletes the later unconfirmed entries that carry the same mark. repeatDates turns a RepeatPlan
 * into dates. checkRepeat runs the editor's rules on the first occurrence before anything is
 * written. createRepeats inserts every occurrence in one transaction, taking the mark from the
 * first inserted code and storing it in each entry's Obs. laterRepeats uses that mark to collect
 * an entry and the later unconfirmed ones, which removeEntries then deletes in one transaction.
 */
#include "repeat.h"

#include "entrylist.h"
#include "entryrules.h"
#include "lookups.h"
#include "period.h"
#include "placeholders.h"

#include <base/dates.h>
#include <base/error.h>
#include <base/format.h>
#include <data/database.h>
#include <data/table.h>

#include <QRegularExpression>

namespace entries {

// Weekly returns 0 because occurrence counts weekly steps in days and never calls this for it.
static int stepMonths(RepeatKind kind, int months)
{
    switch (kind) {
    case RepeatKind::Monthly:
        return 1;
    case RepeatKind::EveryNMonths:
        // A count of months below 1 is treated as 1.
        return std::max(1, months);
    case RepeatKind::Yearly:
        return 12;
    case RepeatKind::Weekly:
        break;
    }
    return 0;
}

QDate occurrence(RepeatKind kind, int months, const QDate &first, int i)
{
    if (kind == RepeatKind::Weekly)
        return first.addDays(7 * qint64(i));
    // QDate::addMonths keeps the day, or takes the month's last day when the month is shorter;
    // counting from the first date every time keeps 31/01 -> 29/02 -> 31/03.
    return first.addMonths(stepMonths(kind, months) * i);
}

QDate defaultFirstDate(RepeatKind kind, int months, const QDate &entryDate)
{
    if (!entryDate.isValid())
        return {};
    // Occurrence 1 is one step past the entry's date: monthly from 31/01 gives the last day of
    // February.
    return occurrence(kind, months, entryDate, 1);
}

RepeatDates repeatDates(const RepeatPlan &plan)
{
    RepeatDates out;
    if (!plan.first.isValid()) {
        out.problem = "Digite a \"Primeira data\" da repetição!";
        return out;
    }
    // The checks run in order, so the first failing one sets the message and the field.
    if (plan.kind == RepeatKind::EveryNMonths && plan.months < 1) {
        out.problem = "O intervalo de meses deve ser maior que zero!";
        out.field = RepeatField::Months;
        return out;
    }
    if (plan.byCount) {
        // Count is the field for the two count errors; on success field is set back to First.
        out.field = RepeatField::Count;
        if (plan.count < 1) {
            out.problem = "O \"Número de vezes\" deve ser maior que zero!";
            return out;
        }
        if (plan.count > kMaxRepeats) {
            out.problem = QString("São permitidas no máximo %1 repetições!").arg(kMaxRepeats);
            return out;
        }
        out.field = RepeatField::First;
        for (int i = 0; i < plan.count; ++i)
            out.dates.push_back(occurrence(plan.kind, plan.months, plan.first, i));
        return out;
    }
    out.field = RepeatField::Until;
    if (!plan.until.isValid()) {
        out.problem = "Digite a \"Data final\" da repetição!";
        return out;
    }
    if (plan.until < plan.first) {
        out.problem = "A \"Data final\" deve ser maior ou igual\r\nà \"Primeira data\". Por favor, "
                      "verifique!";
        return out;
    }
    // `i` counts the dates already accepted, and the end-date test comes first. Exactly
    // kMaxRepeats dates still succeed; the error fires only when a 121st date would also fall on
    // or before `until`.
    for (int i = 0;; ++i) {
        const QDate d = occurrence(plan.kind, plan.months, plan.first, i);
        if (d > plan.until)
            break;
        if (i == kMaxRepeats) {
            // Dates gathered before the limit was reached are dropped, so a plan gives either all
            // of its dates or a problem.
            out.dates.clear();
            out.problem = QString("Até a data final seriam mais de %1 lançamentos.\r\n"
                                  "São permitidas no máximo %1 repetições!")
                              .arg(kMaxRepeats);
            return out;
        }
        out.dates.push_back(d);
    }
    out.field = RepeatField::First;
    return out;
}

QString historyTemplate(const QString &hsto, const QDate &data)
{
    if (!data.isValid())
        return hsto;
    QString t = hsto;
    const QString month = monthTag(data);
    int at = t.indexOf(month, 0, Qt::CaseInsensitive);
    // Only the first tag is replaced. When the entry's own month is found, the previous month is
    // not looked for.
    if (at >= 0)
        return t.replace(at, month.size(), "<M>");
    // Subtracting the day number gives the last day of the previous month: any day in March gives
    // the end of February, and a day in January gives 31 December of the year before.
    const QString prior = monthTag(data.addDays(-data.day()));
    at = t.indexOf(prior, 0, Qt::CaseInsensitive);
    if (at >= 0)
        t.replace(at, prior.size(), "<MA>");
    return t;
}

QString occurrenceHistory(const QString &templ, const QDate &data,
                          const std::optional<QString> &destName,
                          const std::optional<QString> &origName)
{
    return expandPlaceholders(templ, {data, destName, origName}).text.trimmed();
}

QString repeatMarkOf(qint64 firstCodigo)
{
    // A code of 123 gives "[REP000123]".
    return "[REP" + base::formatNumber(firstCodigo, "000000") + "]";
}

static const QRegularExpression &markPattern()
{
    static const QRegularExpression re("\\[REP\\d{6}\\]");
    return re;
}

QString repeatMarkIn(const QString &obs)
{
    // With no match, captured(0) is an empty text.
    return markPattern().match(obs).captured(0);
}

QString repeatObs(const QString &mark, const QString &sourceObs)
{
    QString rest = cleanObs(sourceObs);
    // Every mark in the note is removed, not only the first, so a copied entry cannot carry two
    // marks.
    rest.remove(markPattern());
    rest = rest.simplified();
    // simplified collapses inner runs of blanks. The cut to 120 characters comes after the mark is
    // joined, so the mark always stays at the start.
    return (rest.isEmpty() ? mark : mark + ' ' + rest).left(120);
}

static std::optional<QString> accountName(data::Database &db, const data::Table &tbCta, qint64 c)
{
    if (const auto a = findAccount(db, tbCta, c))
        return accountHistoryName(a->descParaHsto, a->descricao);
    return std::nullopt;
}

std::optional<QString> checkRepeat(data::Database &db, const data::Table &tbCta,
                                   const RepeatSource &src, const std::vector<QDate> &dates,
                                   const QDate &fechadoAte)
{
    // The checks run in order: no dates, then any closed date, then the editor's rules on the
    // first date only.
    if (dates.empty())
        return "Nenhuma data para criar!";
    for (const QDate &d : dates)
        if (entryClosed(d, fechadoAte))
            return closedDateMessage(fechadoAte);
    EntryInput in;
    in.dataText = base::formatDate(dates.front());
    in.ctaDeb = src.ctaDeb;
    in.ctaCred = src.ctaCred;
    // An unknown account is passed to checkEntry as a flag, so the editor's own message is the one
    // reported.
    in.ctaDebKnown = findAccount(db, tbCta, src.ctaDeb).has_value();
    in.ctaCredKnown = findAccount(db, tbCta, src.ctaCred).has_value();
    in.valorText = base::formatMoney(src.valor);
    // The first occurrence's history is expanded without account names, as the editor would see
    // it.
    in.hsto = occurrenceHistory(src.hsto, dates.front());
    if (const auto p = checkEntry(in, EntryContext{true, fechadoAte}))
        return p->message;
    return std::nullopt;
}

// CHAR columns keep no trailing blanks and store an empty text as NULL.
static QVariant charValue(const QString &text, int size)
{
    // Cut to the column size, then trailing blanks removed: "abc  " becomes "abc", and a text of
    // only blanks becomes NULL.
    QString t = text.left(size);
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

RepeatResult createRepeats(data::Database &db, data::Table &tbFin, const data::Table &tbCta,
                           const RepeatSource &src, const std::vector<QDate> &dates,
                           const QDate &today, const QDate &fechadoAte,
                           const std::function<void(int)> &beforeRow)
{
    // Both account names are looked up once, before the transaction, and reused for every row.
    const std::optional<QString> dest = accountName(db, tbCta, src.ctaDeb);
    const std::optional<QString> orig = accountName(db, tbCta, src.ctaCred);
    const QVariant numDoc = charValue(cleanNumDoc(src.numDoc), 15);
    RepeatResult result;
    QString obs; // the note of every entry, known once the first has its code
    {
        data::Transaction tx(db);
        data::Statement ins =
            db.prepare("INSERT INTO " + tbFin.sqlName() +
                       " (Data, CtaDeb, CtaCred, Valor, Hsto, NumDoc, Confirmado, Obs, DataLog)"
                       " VALUES (?,?,?,?,?,?,0,?,?)");
        for (size_t i = 0; i < dates.size(); ++i) {
            const QDate &d = dates[i];
            // Throwing here leaves the transaction uncommitted, so rows already inserted in this
            // call are not kept.
            if (entryClosed(d, fechadoAte))
                QUORVILA_THROW(base::Error, closedDateMessage(fechadoAte));
            if (beforeRow)
                beforeRow(int(i));
            // One prepared statement serves every row; reset makes it ready for the next set of
            // values.
            ins.reset();
            // Valor is stored in centavos, and dates as yyyy-MM-dd text. The first row's Obs is
            // NULL because its own code, and so the mark, is unknown until it is inserted.
            ins.bindAll({d.toString("yyyy-MM-dd"), src.ctaDeb, src.ctaCred, src.valor.centavos(),
                         charValue(occurrenceHistory(src.hsto, d, dest, orig), 80), numDoc,
                         result.count == 0 ? QVariant() : QVariant(obs),
                         today.toString("yyyy-MM-dd")});
            ins.step();
            if (result.count == 0) {
                result.firstCodigo = ins.lastInsertRowId();
                result.mark = repeatMarkOf(result.firstCodigo);
                obs = repeatObs(result.mark, src.obs);
                // The first row gets its note afterwards; every later row is inserted with it
                // directly.
                db.exec("UPDATE " + tbFin.sqlName() + " SET Obs=? WHERE Codigo=?",
                        {obs, result.firstCodigo});
            }
            ++result.count;
        }
        tx.commit();
    }
    // The table is re-read only after the transaction block has ended.
    tbFin.refresh();
    return result;
}

std::vector<qint64> laterRepeats(data::Database &db, const data::Table &tbFin, const QString &mark,
                                 qint64 codigo, const QDate &data)
{
    // The chosen entry always comes first, even when it has no mark.
    std::vector<qint64> out{codigo};
    if (mark.isEmpty())
        return out;
    data::Statement st = db.prepare(
        "SELECT Codigo FROM " + tbFin.sqlName() +
        " WHERE instr(Obs, ?) > 0 AND COALESCE(Confirmado, 0) = 0 AND Data > ? AND Codigo <> ?"
        " ORDER BY Data, Codigo");
    st.bindAll({mark, data.toString("yyyy-MM-dd"), codigo});
    while (st.step())
        out.push_back(st.column(0).toLongLong());
    return out;
}

void removeEntries(data::Database &db, data::Table &tbFin, const std::vector<qint64> &codigos)
{
    {
        data::Transaction tx(db);
        // Each code is deleted by its own statement, all inside the one transaction.
        for (const qint64 c : codigos)
            db.exec("DELETE FROM " + tbFin.sqlName() + " WHERE Codigo=?", {c});
        tx.commit();
    }
    // The table is re-read after the transaction block has ended.
    tbFin.refresh();
}

} // namespace entries
