// Trial balance, statement, ledger and year map timings on the generated ten-year book: the
// trial balance with its level rows for a month (June), a year and a period that cuts its first
// and last months, one account's statement for a year, the ledger of all accounts for a year (what
// the all-statements print reads), one account's statement as the balance screen shows it from the
// year's ledger it holds, and the year map.
#include "bench.h"
#include "bookgen.h"

#include <ledger/statements.h>
#include <ledger/trialbalance.h>
#include <ledger/yearmap.h>

#include <data/UDM.h>

#include <QDir>

namespace bench {

void runLedgerBench(const Options &o)
{
    data::TDM dm;
    openGeneratedBook(dm, o, "bookLedger");
    const ledger::Book book = ledger::Book::of(dm);

    size_t sink = 0;
    report("trial balance of a month (levels included)",
           medianMs(o.repetitions,
                    [&] {
                        sink += ledger::BalView(book, {2026, 6, 1}, {2026, 6, 30}).rows.size();
                    }),
           o.repetitions);
    report("trial balance of a year (levels included)",
           medianMs(o.repetitions,
                    [&] {
                        sink += ledger::BalView(book, {2026, 1, 1}, {2026, 12, 31}).rows.size();
                    }),
           o.repetitions);
    report("trial balance of a period cut at both ends (15/03 to 20/06)",
           medianMs(o.repetitions,
                    [&] {
                        sink += ledger::BalView(book, {2026, 3, 15}, {2026, 6, 20}).rows.size();
                    }),
           o.repetitions);
    report("statement of one account for a year",
           medianMs(
               o.repetitions,
               [&] {
                   sink += ledger::readStatement(book, 13, {2026, 1, 1}, {2026, 12, 31}, {}).size();
               }),
           o.repetitions);
    report("ledger of all accounts for a year",
           medianMs(
               o.repetitions,
               [&] {
                   sink += ledger::Ledger::build(book, {2026, 1, 1}, {2026, 12, 31}).rows().size();
               }),
           o.repetitions);
    {
        // The balance screen reads the ledger once with the trial balance; choosing an account
        // then only runs its rows from the opening balance and lists them with their day lines.
        const ledger::Ledger year = ledger::Ledger::build(book, {2026, 1, 1}, {2026, 12, 31});
        const ledger::TrialBalance tb = ledger::BalView(book, {2026, 1, 1}, {2026, 12, 31});
        const ledger::BcteRow *account = tb.findCta(13);
        const base::Money saldoAnt = account ? account->SaldoAnt : base::Money();
        report("on-screen statement of one account for a year (from the ledger held)",
               medianMs(o.repetitions,
                        [&] {
                            const std::vector<ledger::LctoRow> rows =
                                ledger::withOpening(year.of(13), saldoAnt);
                            sink += ledger::statementLines(rows, saldoAnt, true).size();
                        }),
               o.repetitions);
    }
    report("year map",
           medianMs(o.repetitions, [&] { sink += ledger::BalMapaView(book, 2026).rows.size(); }),
           o.repetitions);
    if (sink == 0)
        report("(no rows: the book is empty)", 0, 0);
}

} // namespace bench
