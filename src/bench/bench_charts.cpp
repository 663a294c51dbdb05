// The charts' timings on the generated book: each chart as its screen opens it, from the
// computation its table shows (the trial balance, the year maps, the budget's rows, the net worth
// month by month over a register of 10,000 assets) to the drawn QChart. Each
// chart is one case of the list below; add a screen's charts as more cases.
#include "bench.h"
#include "bookgen.h"

#include <assets/assetstore.h>
#include <assets/networth.h>
#include <budget/budgetbook.h>
#include <budget/budgetchart.h>
#include <budget/generation.h>
#include <charts/chartdraw.h>
#include <ledger/chartfigures.h>
#include <ledger/trialbalance.h>
#include <ledger/yearmap.h>

#include <data/UDM.h>

#include <QChart>
#include <QDir>

#include <memory>
#include <vector>

namespace bench {

namespace {

struct ChartCase
{
    QString name;
    // Builds the chart from the computation its screen shows.
    std::function<charts::Chart()> build;
};

} // namespace

void runChartsBench(const Options &o)
{
    const QDate end = kBookEnd;
    data::TDM dm;
    openGeneratedBook(dm, o, "bookCharts");
    const ledger::Book book = ledger::Book::of(dm);
    // The register of the assets bench and a budget for every month of the last year.
    fillRegister(dm, 10000, 100000);
    const assets::Register reg = assets::Register::of(dm);
    const budget::BudgetBook budgetBook = budget::BudgetBook::of(dm);
    for (QDate m(end.year(), 1, 1); m <= end; m = m.addMonths(1))
        budget::generateMonth(budgetBook, m, budget::Source::Realised, m, {});

    const auto expenses = [&book](QDate ini, QDate fim) {
        const ledger::TrialBalance tb = ledger::BalView(book, ini, fim);
        return ledger::accountsChart(tb, ledger::ChartSide::Expenses, "").chart;
    };
    const std::vector<ChartCase> cases = {
        {"expenses by account of a month (trial balance and chart)",
         [&] {
             return expenses({2026, 6, 1}, {2026, 6, 30});
         }},
        {"expenses by account of a year (trial balance and chart)",
         [&] {
             return expenses({2026, 1, 1}, {2026, 12, 31});
         }},
        {"the year month by month with the previous year (two maps and chart)",
         [&] {
             const ledger::YearMap map = ledger::BalMapaView(book, 2026);
             const ledger::YearMap before = ledger::BalMapaView(book, 2025);
             return ledger::yearChart(map, &before);
         }},
        {"budget against realised of a month (budget screen's rows and chart)",
         [&] {
             return budget::budgetChart(budgetBook, {2026, 6, 1}, budget::ChartSpan::Mes,
                                        budget::ChartSide::Despesas);
         }},
        {"budget against realised of the year to date (twelve months' rows and chart)",
         [&] {
             return budget::budgetChart(budgetBook, {2026, 12, 1}, budget::ChartSpan::Ano,
                                        budget::ChartSide::Despesas);
         }},
        {"net worth of the last 12 months (10,000 assets, 100,000 changes)",
         [&] {
             return assets::netWorthChart(book, reg, {2026, 12, 1}, 12);
         }},
        {"net worth of the last 24 months",
         [&] {
             return assets::netWorthChart(book, reg, {2026, 12, 1}, 24);
         }},
    };
    for (const ChartCase &c : cases) {
        size_t sink = 0;
        report(c.name,
               medianMs(o.repetitions,
                        [&] {
                            const charts::Chart chart = c.build();
                            std::unique_ptr<QChart> drawn(charts::buildChart(chart));
                            sink += size_t(chart.categories.size());
                        }),
               o.repetitions);
        if (sink == 0)
            report("  (no categories: the book is empty there)", 0, 0);
    }
}

} // namespace bench
