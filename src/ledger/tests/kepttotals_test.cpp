// The trial balance and the year map read with the entries' kept totals against the same read
// from the entries alone, over a few hundred random small books (randombook.h) and random
// periods: whole months, months cut at either end, one day, whole years, periods spanning a year
// end and periods before any entry. Every field of every row must be the same.
#include "randombook.h"

#include <ledger/trialbalance.h>
#include <ledger/yearmap.h>

#include <base/dates.h>
#include <data/tests/installedbook.h>

#include <gtest/gtest.h>

#include <sstream>

using base::Money;

namespace {

void put(std::ostream &out, const QString &s)
{
    out << " [" << s.toStdString() << "]";
}

void put(std::ostream &out, Money m)
{
    out << " " << m.centavos();
}

std::string text(const ledger::TrialBalance &tb)
{
    std::ostringstream out;
    out << "AnoAnt" << (tb.hasEntries ? " entries" : " no entries");
    put(out, tb.DebAnoAnt);
    put(out, tb.CredAnoAnt);
    out << "\n";
    for (const ledger::BcteRow &r : tb.rows) {
        put(out, r.ExtCta);
        out << " " << r.Cta << " " << r.Nv << " " << r.Nv1 << " " << r.Nv2 << " " << r.Nv3 << " "
            << r.missingFromChart;
        for (const Money m : {r.SlAntCred, r.SlAntDeb, r.TtCred, r.TtDeb, r.SaldoAnt,
                              r.VariacaoSaldo, r.SaldoAtual})
            put(out, m);
        for (const QString &s : {r.TituloCta, r.TituloDescr, r.TituloExtrato})
            put(out, s);
        out << "\n";
    }
    return out.str();
}

std::string text(const ledger::YearMap &map)
{
    std::ostringstream out;
    out << "Ano " << map.AnoMapa;
    put(out, map.DebAnoAnt);
    put(out, map.CredAnoAnt);
    out << "\n";
    for (const ledger::MapaRow &r : map.rows) {
        put(out, r.ExtCta);
        out << " " << r.Cta << " " << r.Nv << " " << r.missingFromChart;
        for (const QString &s : {r.Nv1, r.Nv2, r.Nv3, r.TituloCta, r.TituloDescr})
            put(out, s);
        for (const Money m : {r.SlAntCred, r.SlAntDeb, r.Sld0})
            put(out, m);
        for (size_t k = 0; k < 12; ++k)
            for (const Money m : {r.TtCred[k], r.TtDeb[k], r.Mov[k], r.Sld[k]})
                put(out, m);
        out << "\n";
    }
    return out.str();
}

struct Period
{
    QDate ini, fim;
};

QDate lastOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1);
}

// A period of one of the shapes whose months the totals and the entries share differently.
Period randomPeriod(QRandomGenerator &rng)
{
    const QDate d = ledgertest::randomBookDate(rng);
    const QDate first(d.year(), d.month(), 1);
    switch (rng.bounded(9)) {
    case 0: // a whole month
        return {first, lastOfMonth(d)};
    case 1: // whole months
        return {first, lastOfMonth(first.addMonths(rng.bounded(1, 14)))};
    case 2: // cut at both ends, possibly across a year end
        return {d, d.addDays(rng.bounded(400))};
    case 3: // cut within one month
        return {d, std::min(lastOfMonth(d), d.addDays(rng.bounded(20)))};
    case 4: // one day
        return {d, d};
    case 5: // a whole year
        return {QDate(d.year(), 1, 1), QDate(d.year(), 12, 31)};
    case 6: // from a month's first day to a day inside a later month
        return {first, d.addDays(rng.bounded(1, 200))};
    case 7: // from inside a month to a month's last day
        return {d, lastOfMonth(d.addDays(rng.bounded(100)))};
    default: // before any entry, or far after
        return rng.bounded(2) ? Period{{2019, 3, 10}, {2019, 7, 31}}
                              : Period{{2024, 11, 5}, {2025, 2, 20}};
    }
}

class KeptTotals : public InstalledBook
{
protected:
    void SetUp() override
    {
        InstalledBook::SetUp();
        base::AjustarFormatoDatas();
    }
};

} // namespace

TEST_F(KeptTotals, TrialBalanceAndYearMapMatchTheEntriesAlone)
{
    const ledger::Book kept = ledger::Book::of(dm);
    ASSERT_FALSE(kept.totals.isEmpty());
    ledger::Book entriesOnly = kept;
    entriesOnly.totals.clear();
    ledgertest::RandomBook book(kept);
    QRandomGenerator rng(3501);
    for (int b = 0; b < 300; ++b) {
        book.fill(rng);
        for (int p = 0; p < 6; ++p) {
            const Period period = randomPeriod(rng);
            SCOPED_TRACE("book " + std::to_string(b) + ", " +
                         period.ini.toString("yyyy-MM-dd").toStdString() + " .. " +
                         period.fim.toString("yyyy-MM-dd").toStdString());
            ASSERT_EQ(text(ledger::BalView(kept, period.ini, period.fim)),
                      text(ledger::BalView(entriesOnly, period.ini, period.fim)));
        }
        for (int year = 2021; year <= 2025; ++year)
            ASSERT_EQ(text(ledger::BalMapaView(kept, year)),
                      text(ledger::BalMapaView(entriesOnly, year)))
                << "book " << b << ", year " << year;
    }
}
