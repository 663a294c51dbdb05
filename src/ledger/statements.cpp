/*
 * Builds ledger rows from the book's entries table. Each entry gives one row under its debit
 * account (Dest) and one under its credit account (Orig), with Valor signed by valorOf() and Saldo
 * accumulated by runFrom(). Ledger::build reads a whole period, sorts by account, and runs each
 * account's balance from zero. readStatement() reads one account and runs its balance from an
 * opening amount, and withOpening() re-runs a copy from one. dailyTotals() and statementLines()
 * derive the day groups and the screen's lines from rows that already carry Saldo.
 */
#include "statements.h"

#include <data/database.h>

#include <algorithm>

namespace ledger {

using base::Money;

namespace {

// Column order matters: entryOf() reads CtaDeb at index 2 and CtaCred at index 3.
const char *const kColumns = "SELECT Codigo, Data, CtaDeb, CtaCred, Hsto, NumDoc, Valor FROM ";

// Aggregate field order (Codigo, Dest, Orig, Data, Hsto, NumDoc, v) must match the braced list in
// entryOf().
struct Entry
{
    int Codigo, Dest, Orig;
    QDate Data;
    QString Hsto, NumDoc;
    Money v;
};

Entry entryOf(const data::Statement &st)
{
    return {st.column(0).toInt(),
            st.column(2).toInt(),
            st.column(3).toInt(),
            QDate::fromString(st.column(1).toString(), "yyyy-MM-dd"),
            st.column(4).toString(),
            st.column(5).toString(),
            Money::fromCentavos(st.column(6).toLongLong())};
}

// The debit side takes Cta = Dest and VlrDeb = v, and the credit side takes Cta = Orig and VlrCred
// = v. The other amount stays at its default.
LctoRow rowOf(const Entry &e, bool debit)
{
    LctoRow r;
    r.Cta = debit ? e.Dest : e.Orig;
    r.Codigo = e.Codigo;
    r.Data = e.Data;
    r.Dest = e.Dest;
    r.Orig = e.Orig;
    r.Hsto = e.Hsto;
    r.NumDoc = e.NumDoc;
    (debit ? r.VlrDeb : r.VlrCred) = e.v;
    r.Valor = valorOf(r.Cta, r.VlrDeb, r.VlrCred);
    return r;
}

// Cumulative sum: start 100 with Valor 20 then -5 gives Saldo values 120 and 115.
void runFrom(std::vector<LctoRow>::iterator b, std::vector<LctoRow>::iterator e, Money start)
{
    for (auto it = b; it != e; ++it) {
        start += it->Valor;
        it->Saldo = start;
    }
}

} // namespace

Money valorOf(int cta, Money vlrDeb, Money vlrCred)
{
    // Below 100, a debit of 50 gives +50 and a credit of 50 gives -50. From 100 up the signs
    // reverse. A non-positive debit selects the credit amount.
    if (cta < 100)
        return vlrDeb.centavos() > 0 ? vlrDeb : -vlrCred;
    return vlrDeb.centavos() > 0 ? -vlrDeb : vlrCred;
}

Ledger Ledger::build(const Book &book, const QDate &dtIni, const QDate &dtFim)
{
    data::Statement st = book.db.prepare(kColumns + book.fin + " WHERE Data>=? AND Data<=?");
    st.bindAll({dtIni.toString("yyyy-MM-dd"), dtFim.toString("yyyy-MM-dd")});
    Ledger l;
    while (st.step()) {
        const Entry e = entryOf(st);
        // Account numbers below 1 get no row. An entry whose Dest equals its Orig gives two rows
        // for that account.
        if (e.Dest >= 1)
            l.m_rows.push_back(rowOf(e, true));
        if (e.Orig >= 1)
            l.m_rows.push_back(rowOf(e, false));
    }
    std::sort(l.m_rows.begin(), l.m_rows.end(), [](const LctoRow &a, const LctoRow &b) {
        if (a.Cta != b.Cta)
            return a.Cta < b.Cta;
        if (a.Data != b.Data)
            return a.Data < b.Data;
        if (a.Codigo != b.Codigo)
            return a.Codigo < b.Codigo;
        // Within one entry, the row with the larger VlrDeb, the debit row, sorts first.
        return a.VlrDeb > b.VlrDeb;
    });
    // Each account's run restarts at zero, so Saldo here is movement since the period's start.
    for (auto b = l.m_rows.begin(); b != l.m_rows.end();) {
        auto e = std::find_if(b, l.m_rows.end(), [&](const LctoRow &r) { return r.Cta != b->Cta; });
        runFrom(b, e, Money());
        b = e;
    }
    return l;
}

Ledger Ledger::fromRows(std::vector<LctoRow> rows)
{
    Ledger l;
    l.m_rows = std::move(rows);
    return l;
}

std::span<const LctoRow> Ledger::of(int cta) const
{
    // Both binary searches rely on rows sorted by Cta, which build() ensures and fromRows()
    // callers must ensure. An absent account gives an empty span.
    const auto b = std::partition_point(m_rows.begin(), m_rows.end(),
                                        [&](const LctoRow &r) { return r.Cta < cta; });
    const auto e =
        std::partition_point(b, m_rows.end(), [&](const LctoRow &r) { return r.Cta == cta; });
    return {m_rows.data() + (b - m_rows.begin()), size_t(e - b)};
}

std::vector<LctoRow> readStatement(const Book &book, int cta, const QDate &dtIni,
                                   const QDate &dtFim, Money saldoAnt)
{
    data::Statement st =
        book.db.prepare(kColumns + book.fin +
                        " WHERE Data>=?1 AND Data<=?2 AND (CtaDeb=?3 OR CtaCred=?3)"
                        " ORDER BY Data, Codigo");
    st.bindAll({dtIni.toString("yyyy-MM-dd"), dtFim.toString("yyyy-MM-dd"), cta});
    std::vector<LctoRow> rows;
    while (st.step()) {
        const Entry e = entryOf(st);
        // When both sides name `cta`, the debit row is pushed before the credit row, matching
        // build()'s order.
        if (e.Dest == cta)
            rows.push_back(rowOf(e, true));
        if (e.Orig == cta)
            rows.push_back(rowOf(e, false));
    }
    runFrom(rows.begin(), rows.end(), saldoAnt);
    return rows;
}

std::vector<LctoRow> withOpening(std::span<const LctoRow> rows, Money saldoAnt)
{
    std::vector<LctoRow> out(rows.begin(), rows.end());
    runFrom(out.begin(), out.end(), saldoAnt);
    return out;
}

std::vector<DayTotal> dailyTotals(std::span<const LctoRow> rows)
{
    std::vector<DayTotal> days;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A new day starts whenever the date changes, so rows out of date order would split one
        // date into several days.
        if (days.empty() || days.back().Data != rows[i].Data)
            days.push_back({rows[i].Data, 0, Money(), Money(), i});
        DayTotal &d = days.back();
        ++d.count;
        d.Movimento += rows[i].Valor;
        d.Saldo = rows[i].Saldo;
        d.lastRow = i;
    }
    return days;
}

std::vector<StatementLine> statementLines(std::span<const LctoRow> rows, Money saldoAnt, bool daily)
{
    std::vector<StatementLine> lines;
    // Without daily totals the list is empty, so `day` starts at end and no Day line is added.
    const std::vector<DayTotal> days = daily ? dailyTotals(rows) : std::vector<DayTotal>();
    lines.reserve(1 + rows.size() + days.size());
    StatementLine opening;
    opening.kind = StatementLine::Kind::Opening;
    opening.Saldo = saldoAnt;
    lines.push_back(opening);
    auto day = days.begin();
    for (size_t i = 0; i < rows.size(); ++i) {
        StatementLine entry;
        entry.row = i;
        entry.Data = rows[i].Data;
        entry.Saldo = rows[i].Saldo;
        lines.push_back(entry);
        // A Day line follows the entry whose index is that day's lastRow, so each day's total
        // comes directly after its last entry.
        if (day != days.end() && day->lastRow == i) {
            StatementLine total;
            total.kind = StatementLine::Kind::Day;
            total.row = i;
            total.Data = day->Data;
            total.count = day->count;
            total.Movimento = day->Movimento;
            total.Saldo = day->Saldo;
            lines.push_back(total);
            ++day;
        }
    }
    return lines;
}

} // namespace ledger
