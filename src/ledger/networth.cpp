/*
 * Computes net worth from the trial balance's row "0" plus asset values given by the caller, and
 * formats its caption and summary line. cashAtMonthEnds() replays cash movement month by month
 * from one grouped query, using either the kept totals table or the entries.
 */
#include "networth.h"

#include <base/format.h>
#include <data/database.h>

#include <map>

namespace ledger {

using base::Money;

NetWorth netWorthOf(const TrialBalance &tb, const QDate &dtFim, Money assetsBefore,
                    Money assetsAtEnd)
{
    NetWorth w;
    w.date = dtFim;
    // Without a row "0", cash and cashBefore keep their default values.
    if (const BcteRow *cash = tb.findExtCta("0")) {
        w.cashBefore = cash->SaldoAnt;
        w.cash = cash->SaldoAtual;
    }
    w.assetsBefore = assetsBefore;
    w.assets = assetsAtEnd;
    w.total = w.cash + w.assets;
    // For example, cash 1000 and assets 5000 before the period, then 1200 and 5100 at its end,
    // give a total of 6300 and a variation of 300.
    w.variation = w.total - (w.cashBefore + w.assetsBefore);
    return w;
}

QString netWorthCaption(const QDate &d)
{
    return "Patrimônio em " + d.toString("dd/MM/yyyy");
}

QString netWorthLine(const NetWorth &w)
{
    return netWorthCaption(w.date) + ": " + base::formatMoney(w.total) +
           " (variação no período: " + base::formatMoney(w.variation) + ")";
}

std::vector<Money> cashAtMonthEnds(const Book &book, const QDate &last, int months)
{
    std::vector<Money> out;
    // Zero or negative `months`, or an invalid `last`, gives an empty vector.
    if (months <= 0 || !last.isValid())
        return out;
    const QDate lastEnd(last.year(), last.month(), last.daysInMonth());
    // With months = 3, the first month starts two months before `last`'s month, and lastEnd is the
    // last day of `last`'s month.
    const QDate firstMonth = QDate(last.year(), last.month(), 1).addMonths(-(months - 1));
    // The cash movement of each month up to the last, as "yyyy-MM" -> debit minus credit; the
    // months before the first are summed into the opening balance.
    const QString sql =
        book.totals.isEmpty()
            ? "SELECT substr(Data, 1, 7) AS Mes, "
              "sum(CASE WHEN CtaDeb > 0 AND CtaDeb < 100 THEN Valor ELSE 0 END) - "
              "sum(CASE WHEN CtaCred > 0 AND CtaCred < 100 THEN Valor ELSE 0 END) FROM " +
                  book.fin + " WHERE Data <= ?1 GROUP BY Mes"
            : "SELECT Mes, sum(Deb) - sum(Cred) FROM " + book.totals +
                  " WHERE Cta > 0 AND Cta < 100 AND Mes <= substr(?1, 1, 7) GROUP BY Mes";
    data::Statement st = book.db.prepare(sql);
    st.bind(1, lastEnd.toString("yyyy-MM-dd"));
    const QString firstKey = firstMonth.toString("yyyy-MM");
    Money opening;
    std::map<QString, Money> byMonth;
    while (st.step()) {
        const QString month = st.column(0).toString();
        const Money v = Money::fromCentavos(st.column(1).toLongLong());
        // "yyyy-MM" keys compare correctly as strings, so older months fold into the opening
        // balance.
        if (month < firstKey)
            opening += v;
        else
            byMonth[month] += v;
    }
    Money running = opening;
    for (int i = 0; i < months; ++i) {
        // Months with no movement read as zero through operator[], so the previous balance carries
        // forward.
        running += byMonth[firstMonth.addMonths(i).toString("yyyy-MM")];
        out.push_back(running);
    }
    return out;
}

} // namespace ledger
