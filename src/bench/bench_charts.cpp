// The charts' timings on the generated book: each chart as its screen opens it, from the
// computation its table shows (the trial balance or the year maps) to the drawn QChart. Each
// chart is one case of the list below; add a screen's charts as more cases.
#include "bench.h"
#include "bookgen.h"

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
    const QDate end(2026, 12, 31);
    const QString dir = o.workDir + "/bookCharts";
    QDir().mkpath(dir);
    generateBook(dir, o.entries, o.years, end);

    data::TDM dm;
    dm.DataModuleCreate(dir);
    dm.pointUserTables("0001");
    dm.OpenUserFiles();
    const ledger::Book book = ledger::Book::of(dm);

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
