#include "realised.h"

#include <data/database.h>

namespace budget {

using base::Money;

namespace {

bool budgeted(int codRed)
{
    return codRed > 100;
}

// One row per account and month of the totals; N counts the entry sides, so an account with N
// above 0 was moved by an entry even when its sums are zero.
void fromTotals(const BudgetBook &b, const QDate &month, Realised &r)
{
    data::Statement st = b.book.db.prepare("SELECT Cta, Deb, Cred FROM " + b.book.totals +
                                           " WHERE Mes = ? AND Cta > 100 AND N > 0");
    st.bindAll({month.toString("yyyy-MM")});
    while (st.step())
        r.net[st.column(0).toInt()] += Money::fromCentavos(st.column(2).toLongLong()) -
                                       Money::fromCentavos(st.column(1).toLongLong());
}

// One range of the covering index, each entry counted on both its sides.
void fromEntries(const BudgetBook &b, const QDate &month, Realised &r)
{
    data::Statement st = b.book.db.prepare("SELECT CtaDeb, CtaCred, Valor FROM " + b.book.fin +
                                           " INDEXED BY IdxSaldos WHERE Data >= ? AND Data <= ?");
    st.bindAll(
        {month.toString("yyyy-MM-dd"), month.addMonths(1).addDays(-1).toString("yyyy-MM-dd")});
    while (st.step()) {
        const int deb = st.column(0).toInt(), cred = st.column(1).toInt();
        const Money v = Money::fromCentavos(st.column(2).toLongLong());
        if (budgeted(cred))
            r.net[cred] += v;
        if (budgeted(deb))
            r.net[deb] -= v;
    }
}

} // namespace

Realised readRealised(const BudgetBook &b, const QDate &month)
{
    const QDate first(month.year(), month.month(), 1);
    Realised r;
    if (b.book.totals.isEmpty())
        fromEntries(b, first, r);
    else
        fromTotals(b, first, r);
    return r;
}

} // namespace budget
