#include "accountsums_internal.h"

#include <data/UDM.h>
#include <data/database.h>
#include <data/fintotals.h>
#include <data/table.h>

namespace ledger {

Book Book::of(data::TDM &dm)
{
    const QString fin = dm.db().aliasOf(dm.tbFin().fileName());
    const bool kept = data::fintotals::inPlace(dm.db(), fin);
    return {dm.db(), dm.tbFin().sqlName(), dm.tbCta().sqlName(),
            kept ? data::fintotals::totalsTable(fin) : QString()};
}

} // namespace ledger

namespace ledger::internal {

namespace {

QString stored(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

bool isCash(int cta)
{
    return cta > 0 && cta < 100;
}

// Reduced codes are below 300; a flat table of them spares a tree look-up per entry side.
constexpr int kDirect = 1000;

struct Accumulator
{
    explicit Accumulator(size_t columnCount) : columns(columnCount), direct(kDirect) {}
    AccountSums &at(int cta)
    {
        AccountSums &a = cta < kDirect ? direct[size_t(cta)] : scan.accounts[cta];
        if (a.cols.size() != columns)
            a.cols.resize(columns);
        return a;
    }
    Scan finish()
    {
        for (int cta = 1; cta < kDirect; ++cta)
            if (!direct[size_t(cta)].cols.empty())
                scan.accounts.emplace(cta, std::move(direct[size_t(cta)]));
        return std::move(scan);
    }
    size_t columns;
    std::vector<AccountSums> direct;
    Scan scan;
};

// Slice -1: before J; 0: J up to the day before D1; 1..n: the columns.
void addSide(Accumulator &acc, int cta, int slice, base::Money v, bool debit)
{
    if (cta <= 0)
        return;
    if (slice == -1 && !isCash(cta))
        return; // income and expenses start every year at zero
    Scan &scan = acc.scan;
    AccountSums &a = acc.at(cta);
    Side &s = slice == -1 ? a.before : slice == 0 ? a.open : a.cols[size_t(slice - 1)];
    (debit ? s.deb : s.cred) += v;
    s.seen = true;
    if (slice == -1)
        (debit ? scan.DebAnoAnt : scan.CredAnoAnt) += v;
}

// The cash accounts' sums of the months before J's month, from the kept totals: what the scan
// would have put in the slice before J for those months.
void addKeptMonths(Accumulator &acc, const Book &book, const QString &beforeMonth)
{
    data::Statement st =
        book.db.prepare("SELECT Cta, sum(Deb), sum(Cred), sum(N) FROM " + book.totals +
                        " WHERE Mes < ? AND Cta > 0 AND Cta < 100 GROUP BY Cta");
    st.bind(1, beforeMonth);
    while (st.step()) {
        const int cta = st.column(0).toInt();
        if (!isCash(cta) || st.column(3).toLongLong() <= 0)
            continue;
        AccountSums &a = acc.at(cta);
        const base::Money deb = base::Money::fromCentavos(st.column(1).toLongLong());
        const base::Money cred = base::Money::fromCentavos(st.column(2).toLongLong());
        a.before.deb += deb;
        a.before.cred += cred;
        a.before.seen = true;
        acc.scan.DebAnoAnt += deb;
        acc.scan.CredAnoAnt += cred;
    }
}

QString monthKey(const QDate &d)
{
    return d.toString("yyyy-MM");
}

// How the months from J's month to D2's month are read. A month that lies wholly in one slice
// (0, or a column) and ends by D2 is read from the kept totals; a month that D1 or D2 cuts is
// read from its entries. Keyed by the totals' month text "yyyy-MM".
struct MonthPlan
{
    QHash<QString, int> wholeSlice; // month -> slice
    QStringList cutMonths;
};

MonthPlan planMonths(const QDate &J, const QDate &D1, const QDate &D2, Columns cols)
{
    MonthPlan plan;
    for (QDate ms(J.year(), J.month(), 1); ms <= D2; ms = ms.addMonths(1)) {
        const QDate me = ms.addMonths(1).addDays(-1);
        const bool cutByD1 = ms < D1 && D1 <= me;
        if (me > D2 || cutByD1)
            plan.cutMonths << monthKey(ms);
        else
            plan.wholeSlice.insert(monthKey(ms), me < D1                   ? 0
                                                 : cols == Columns::Months ? ms.month()
                                                                           : 1);
    }
    return plan;
}

// The whole months of `plan` from the kept totals: the sums and the "seen" of each account, as
// the entries of those months would give them (N counts the entry sides).
void addKeptSlices(Accumulator &acc, const Book &book, const MonthPlan &plan, const QString &from,
                   const QString &to)
{
    if (plan.wholeSlice.isEmpty())
        return;
    data::Statement st = book.db.prepare("SELECT Mes, Cta, Deb, Cred FROM " + book.totals +
                                         " WHERE Mes >= ?1 AND Mes <= ?2 AND Cta > 0 AND N > 0");
    st.bindAll({from, to});
    while (st.step()) {
        const auto slice = plan.wholeSlice.constFind(st.column(0).toString());
        if (slice == plan.wholeSlice.cend())
            continue; // a cut month, read from its entries
        AccountSums &a = acc.at(st.column(1).toInt());
        Side &s = *slice == 0 ? a.open : a.cols[size_t(*slice - 1)];
        s.deb += base::Money::fromCentavos(st.column(2).toLongLong());
        s.cred += base::Money::fromCentavos(st.column(3).toLongLong());
        s.seen = true;
    }
}

// The entries dated up to D2, or only those of the month `month` ("yyyy-MM", compared as the
// stored text so that every entry lands where the totals put it), each counted on both sides.
void addEntries(Accumulator &acc, const Book &book, const QDate &J, const QDate &D1,
                const QDate &D2, Columns cols, const QString &month = QString())
{
    const QString column =
        cols == Columns::Months ? "CAST(substr(Data, 6, 2) AS INTEGER)" : QString("1");
    data::Statement st = book.db.prepare(
        "SELECT CtaDeb, CtaCred, CASE WHEN Data<?1 THEN -1 WHEN Data<?2 THEN 0 ELSE " + column +
        " END, Valor FROM " + book.fin + " INDEXED BY IdxSaldos WHERE Data<=?3" +
        (month.isEmpty() ? "" : " AND Data>=?4 AND Data<?5"));
    st.bindAll({stored(J), stored(D1), stored(D2)});
    if (!month.isEmpty()) {
        st.bind(4, month);
        st.bind(5, monthKey(QDate::fromString(month + "-01", "yyyy-MM-dd").addMonths(1)));
    }
    const int columns = int(acc.columns);
    while (st.step()) {
        const int deb = st.column(0).toInt(), cred = st.column(1).toInt();
        const int slice = st.column(2).toInt();
        if (slice < -1 || slice > columns)
            continue;
        const base::Money v = base::Money::fromCentavos(st.column(3).toLongLong());
        addSide(acc, deb, slice, v, true);
        addSide(acc, cred, slice, v, false);
    }
}

} // namespace

Scan scanBook(const Book &book, const QDate &J, const QDate &D1, const QDate &D2, Columns cols)
{
    // Without kept totals: one pass over the covering index IdxSaldos (Data, CtaDeb, CtaCred,
    // Valor) in date order, each entry counted on both its sides here (a GROUP BY would sort
    // every entry of the book first, which costs more than the scan itself). With them, every
    // whole month comes from the totals (the months before J's month grouped into the carried
    // cash balances) and only the months that D1 or D2 cuts are read from their entries: the
    // cost is that of the totals up to D2 plus at most two months of entries.
    Accumulator acc(cols == Columns::Months ? 12 : 1);
    if (book.totals.isEmpty() || !J.isValid() || D2 < J) {
        addEntries(acc, book, J, D1, D2, cols);
        return acc.finish();
    }
    addKeptMonths(acc, book, monthKey(J));
    const MonthPlan plan = planMonths(J, D1, D2, cols);
    addKeptSlices(acc, book, plan, monthKey(J), monthKey(D2));
    for (const QString &month : plan.cutMonths)
        addEntries(acc, book, J, D1, D2, cols, month);
    return acc.finish();
}

bool settleCarried(int cta, AccountSums &s)
{
    if (isCash(cta) && s.before.deb == s.before.cred)
        s.before = Side{};
    bool listed = s.before.seen || s.open.seen;
    for (const Side &c : s.cols)
        listed = listed || c.seen;
    return listed;
}

} // namespace ledger::internal
