// The budget's realised figures read with the entries' kept totals against the same read from
// the entries alone, over a few hundred random small books (ledger/tests/randombook.h) and random
// months: the budget month (every field of every row, the totals and both flags) and the
// proposal generated from realised values must be the same.
#include <budget/generation.h>
#include <budget/orcview.h>

#include <base/dates.h>
#include <data/tests/installedbook.h>
#include <ledger/tests/randombook.h>

#include <gtest/gtest.h>

#include <sstream>

using base::Money;

namespace {

std::string text(const budget::OrcMonth &m)
{
    std::ostringstream out;
    out << m.DtIniOrc.toString("yyyy-MM-dd").toStdString() << " "
        << m.DtFimOrc.toString("yyyy-MM-dd").toStdString() << " " << m.hasBudget << " "
        << m.hasEntries << " " << m.totals.ValorOrcado.centavos() << " "
        << m.totals.Realizado.centavos() << " " << m.totals.percent().toStdString() << "\n";
    for (const budget::OrcRow &r : m.rows)
        out << "[" << r.ExtCta.toStdString() << "] " << r.CodRed << " " << r.Nv << " " << r.Nv1
            << " " << r.Nv2 << " " << r.Nv3 << " [" << r.Descricao.toStdString() << "] "
            << r.missingFromChart << " " << r.ValorOrcado.centavos() << " "
            << r.Realizado.centavos() << " " << r.PercRealizado().toStdString() << "\n";
    return out.str();
}

std::string text(const std::vector<std::pair<int, Money>> &proposal)
{
    std::ostringstream out;
    for (const auto &[cod, value] : proposal)
        out << cod << "=" << value.centavos() << " ";
    return out.str();
}

class RealisedFromTotals : public InstalledBook
{
protected:
    void SetUp() override
    {
        InstalledBook::SetUp();
        base::AjustarFormatoDatas();
    }
};

} // namespace

TEST_F(RealisedFromTotals, BudgetMonthAndProposalMatchTheEntriesAlone)
{
    const budget::BudgetBook kept = budget::BudgetBook::of(dm);
    ASSERT_FALSE(kept.book.totals.isEmpty());
    budget::BudgetBook entriesOnly = kept;
    entriesOnly.book.totals.clear();
    ledgertest::RandomBook book(kept.book);
    QRandomGenerator rng(3551);
    for (int b = 0; b < 300; ++b) {
        book.fill(rng);
        for (int p = 0; p < 6; ++p) {
            const QDate d = p == 0 ? QDate(2019, 5, 1) : ledgertest::randomBookDate(rng);
            const QDate month(d.year(), d.month(), 1);
            const int cod = book.codes()[size_t(rng.bounded(int(book.codes().size())))];
            if (cod > 100 && cod < 300 && rng.bounded(4) == 0) // both sides of a row compared
                budget::saveValue(kept, month, cod,
                                  Money::fromCentavos(rng.bounded(-50000, 50000)));
            SCOPED_TRACE("book " + std::to_string(b) + ", " +
                         month.toString("yyyy-MM").toStdString());
            ASSERT_EQ(text(budget::OrcView(kept, month)),
                      text(budget::OrcView(entriesOnly, month)));
            ASSERT_EQ(text(budget::proposal(kept, budget::Source::Realised, month, {})),
                      text(budget::proposal(entriesOnly, budget::Source::Realised, month, {})));
        }
    }
}
