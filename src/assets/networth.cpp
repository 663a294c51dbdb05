/*
 * Computes net worth as cash plus the asset register's value, for one period and month by month,
 * and turns the monthly figures into a line chart. periodNetWorth hands the page's asset totals to
 * the ledger's own computation. assetsAtMonthEnds rebuilds the assets' value at each month end
 * from two opening sums and two grouped passes over the period. netWorthByMonth pairs that value
 * with the ledger's cash per month, and netWorthChart draws the totals.
 */
#include "networth.h"

#include "assetrules.h"

#include <base/dates.h>
#include <data/table.h>
#include <ledger/trialbalance.h>

#include <map>

namespace assets {

using base::Money;

ledger::NetWorth periodNetWorth(const ledger::Book &book, QDate dtIni, QDate dtFim,
                                const AssetTotals &totals)
{
    return ledger::netWorthOf(ledger::BalView(book, dtIni, dtFim), dtFim, totals.SlAntBens,
                              totals.SlAtuBens);
}

std::vector<Money> assetsAtMonthEnds(const Register &r, QDate last, int months)
{
    std::vector<Money> out;
    // A non-positive count or an invalid date gives an empty result without touching the database.
    if (months <= 0 || !last.isValid())
        return out;
    // The window starts on the first of the month `months - 1` before `last`. For example, last
    // 2026-03-05 with 6 months gives from 2025-10-01 to 2026-03-31.
    const QDate first = QDate(last.year(), last.month(), 1).addMonths(-(months - 1));
    // Dates are compared as ISO strings, which works because yyyy-MM-dd sorts in date order.
    const QString from = first.toString(Qt::ISODate);
    const QString to = QDate(last.year(), last.month(), last.daysInMonth()).toString(Qt::ISODate);
    // Before the first month: one sum per table (over the date indexes, no grouping). Within the
    // months: the acquisitions and the changes by day (and kind), told apart by month here.
    data::Statement ob = r.db.prepare("SELECT COALESCE(SUM(VlrAquisicao), 0) FROM " +
                                      r.bens.sqlName() + " WHERE DtAquisicao<?1");
    ob.bind(1, from);
    ob.step();
    // Kind 0 adds its value, kinds 1 and 2 subtract it, and any other kind counts nothing.
    // COALESCE turns an empty table into 0.
    data::Statement ov =
        r.db.prepare("SELECT COALESCE(SUM(CASE TipoVlr WHEN 0 THEN Valor WHEN 1 THEN -Valor "
                     "WHEN 2 THEN -Valor ELSE 0 END), 0) FROM " +
                     r.vlr.sqlName() + " WHERE Data<?1");
    ov.bind(1, from);
    ov.step();
    Money running = Money::fromCentavos(ob.column(0).toLongLong()) +
                    Money::fromCentavos(ov.column(0).toLongLong());

    // Months are keyed by the first seven characters of the ISO date, so 2025-12-31 adds to
    // "2025-12".
    std::map<QString, Money> byMonth; // "yyyy-MM" -> what the month adds
    data::Statement b =
        r.db.prepare("SELECT DtAquisicao, SUM(VlrAquisicao) FROM " + r.bens.sqlName() +
                     " WHERE DtAquisicao>=?1 AND DtAquisicao<=?2 GROUP BY DtAquisicao");
    b.bindAll({from, to});
    while (b.step())
        byMonth[b.column(0).toString().left(7)] += Money::fromCentavos(b.column(1).toLongLong());
    // By day and kind over the covering index IdxDataTipo, as the page's totals read them.
    data::Statement v = r.db.prepare("SELECT Data, TipoVlr, SUM(Valor) FROM " + r.vlr.sqlName() +
                                     " WHERE Data>=?1 AND Data<=?2 GROUP BY Data, TipoVlr");
    v.bindAll({from, to});
    while (v.step()) {
        const int sign = kindSign(v.column(1).toLongLong());
        // Kinds with sign 0 are skipped, so changes of an unknown kind never move a month.
        if (sign == 0)
            continue;
        const Money sum = Money::fromCentavos(v.column(2).toLongLong());
        byMonth[v.column(0).toString().left(7)] += sign > 0 ? sum : -sum;
    }
    for (int i = 0; i < months; ++i) {
        // operator[] yields zero for a month with no rows, so the running value carries over. For
        // example, opening 0, October adds 10000 and November nothing: 10000, then 10000.
        running += byMonth[first.addMonths(i).toString("yyyy-MM")];
        out.push_back(running);
    }
    return out;
}

std::vector<WorthPoint> netWorthByMonth(const ledger::Book &book, const Register &r,
                                        QDate lastMonth, int months)
{
    std::vector<WorthPoint> out;
    if (months <= 0 || !lastMonth.isValid())
        return out;
    const std::vector<Money> cash = ledger::cashAtMonthEnds(book, lastMonth, months);
    const std::vector<Money> held = assetsAtMonthEnds(r, lastMonth, months);
    const QDate first = QDate(lastMonth.year(), lastMonth.month(), 1).addMonths(-(months - 1));
    // The indexing expects cashAtMonthEnds to give one value per month, like assetsAtMonthEnds.
    for (int i = 0; i < months; ++i) {
        WorthPoint p;
        const QDate m = first.addMonths(i);
        // Each point is dated on its month's last day, whatever day lastMonth carries.
        p.date = QDate(m.year(), m.month(), m.daysInMonth());
        p.cash = cash[size_t(i)];
        p.assets = held[size_t(i)];
        p.total = p.cash + p.assets;
        out.push_back(p);
    }
    return out;
}

charts::Chart netWorthChart(const std::vector<WorthPoint> &points)
{
    charts::Chart c;
    c.title = "Evolução do Patrimônio";
    c.kind = charts::Kind::Lines;
    charts::Series s;
    s.name = "Patrimônio";
    s.tone = charts::Tone::Worth;
    for (const WorthPoint &p : points) {
        c.categories << base::formatDate(p.date, "MMM/yy");
        // The chart takes only the total, as a double; cash and assets are not drawn.
        s.values.push_back(p.total.toDouble());
    }
    c.series.push_back(std::move(s));
    // With no points the period text stays empty.
    if (!points.empty())
        c.period = base::formatDate(points.front().date, "MMM/yyyy") + " a " +
                   base::formatDate(points.back().date, "MMM/yyyy");
    return c;
}

charts::Chart netWorthChart(const ledger::Book &book, const Register &r, QDate lastMonth,
                            int months)
{
    return netWorthChart(netWorthByMonth(book, r, lastMonth, months));
}

} // namespace assets
