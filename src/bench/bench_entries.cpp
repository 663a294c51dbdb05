// Balance timings on a ten-year book: the five figures for a month from the kept totals, an entry
// posted and the figures recomputed, and the plain one-query-per-figure sums the kept totals
// replace, for comparison; and the entry editor's list of earlier histories.
#include "bench.h"
#include "bookgen.h"

#include <entries/historylist.h>
#include <entries/session.h>

#include <base/dates.h>
#include <data/UDM.h>

#include <QDir>

namespace bench {

// The period becomes the whole month CalcularMes returns for d.
static void setMonth(entries::Session &s, const QDate &d)
{
    const entries::DateRange m = entries::CalcularMes(d);
    s.period() = {m.ini, m.fim};
}

// Recomputes the balances for whatever period the session holds now.
static void recompute(entries::Session &s)
{
    s.balances().CalcularSaldos(s.period());
}

// The figures straight from the entries, six sums: what the kept totals are checked against.
static qint64 plainSums(data::TDM &dm, const entries::Period &p)
{
    const QString t = dm.tbFin().sqlName();
    const QString ini = p.DtIni.toString("yyyy-MM-dd");
    const QString fim = p.DtFim.toString("yyyy-MM-dd");
    const QString hoje = base::today().toString("yyyy-MM-dd");
    const auto sum = [&](const QString &cond, const QVariantList &values) {
        return dm.db()
            .scalar("SELECT sum(Valor) FROM " + t + " WHERE " + cond, values)
            .toLongLong();
    };
    // Accounts below 100: debits less credits up to today, plus the same before the period's
    // start; accounts above 100: credits less debits inside the period. Account 100 falls in
    // neither. Dates are compared as yyyy-MM-dd text, which sorts in date order.
    return sum("CtaDeb<100 AND Data<=?", {hoje}) - sum("CtaCred<100 AND Data<=?", {hoje}) +
           sum("CtaDeb<100 AND Data<?", {ini}) - sum("CtaCred<100 AND Data<?", {ini}) +
           sum("CtaCred>100 AND Data>=? AND Data<=?", {ini, fim}) -
           sum("CtaDeb>100 AND Data>=? AND Data<=?", {ini, fim});
}

// Leaves the record appended but not posted; each caller chooses how to post it.
static void newEntry(data::Table *fin, const QDate &d)
{
    fin->append();
    fin->setValue("Data", d);
    fin->setValue("CtaDeb", 221);
    fin->setValue("CtaCred", 13);
    fin->setValue("Valor", 12345);
    fin->setValue("Hsto", "SUPERMERCADO");
}

static void coldAndPlain(data::TDM &dm, entries::Session &s, const Options &o,
                         const QString &suffix)
{
    report("CalcularSaldos from the kept totals" + suffix,
           medianMs(o.repetitions,
                    [&] {
                        // Invalidated before every run, so each recompute starts cold from the
                        // kept totals.
                        s.balances().invalidate();
                        recompute(s);
                    }),
           o.repetitions);
    qint64 sink = 0;
    // sink only keeps each run's sums in use.
    report("six plain sum queries over the entries (no kept totals)" + suffix,
           medianMs(o.repetitions, [&] { sink += plainSums(dm, s.period()); }), o.repetitions);
}

void runEntriesBench(const Options &o)
{
    const QDate end(2026, 12, 31);
    const QString dir = o.workDir + "/bookEntries";
    QDir().mkpath(dir);
    // Builds its own book in bookEntries rather than reusing the data bench's.
    generateBook(dir, o.entries, o.years, end);
    // Today is pinned so the sums up to today give the same figures each run; it is cleared with a
    // null date at the end.
    base::setTodayForTests(QDate(2026, 12, 10));

    data::TDM dm;
    dm.DataModuleCreate(dir);
    dm.pointUserTables("0001");
    dm.OpenUserFiles();
    data::Table *fin = &dm.tbFin();
    fin->setIndexName("IdxData"); // the main window lists entries by date
    entries::Session session(dm.db(), *fin);
    setMonth(session, QDate(2021, 6, 1));

    coldAndPlain(dm, session, o, "");
    int m = 0;
    report("CalcularSaldos for another month",
           medianMs(o.repetitions,
                    [&] {
                        // Months cycle over the 120 from January 2017: m = 119 gives December
                        // 2026, m = 120 wraps to January 2017.
                        setMonth(session, QDate(2017, 1, 1).addMonths(m++ % 120));
                        recompute(session);
                    }),
           o.repetitions);

    // December 2026 is computed once before timing, so the first timed run does not pay for a cold
    // start.
    setMonth(session, QDate(2026, 12, 1));
    recompute(session);
    // i is shared by the next three timings, so their dates keep cycling instead of restarting at
    // end.
    int i = 0;
    report("post a new entry + CalcularSaldos",
           medianMs(o.repetitions,
                    [&] {
                        newEntry(fin, end.addDays(-(i++ % 300)));
                        // Posted through the balances object, set against the plain fin->post
                        // timing below.
                        session.balances().postEntry();
                        recompute(session);
                    }),
           o.repetitions);
    report("change an entry's date + CalcularSaldos",
           medianMs(o.repetitions,
                    [&] {
                        // Edits the record left current by the previous timing and moves its date
                        // within the same 300-day cycle.
                        fin->edit();
                        fin->setValue("Data", end.addDays(-(i++ % 300)));
                        session.balances().postEntry();
                        recompute(session);
                    }),
           o.repetitions);
    report("post through the table object alone + CalcularSaldos",
           medianMs(o.repetitions,
                    [&] {
                        newEntry(fin, end.addDays(-(i++ % 300)));
                        fin->post();
                        recompute(session);
                    }),
           o.repetitions);

    // Repetitions are capped at five for this one.
    report("the editor's list of earlier histories (F3, first opening; every entry's history)",
           medianMs(std::min(o.repetitions, 5), [&] { entries::earlierHistories(dm.db(), *fin); }),
           std::min(o.repetitions, 5));

    // Clears the pinned date.
    base::setTodayForTests(QDate());
}

} // namespace bench
