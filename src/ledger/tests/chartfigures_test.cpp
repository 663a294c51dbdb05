// The balance screen's charts against the tables they are drawn beside, on the hand-built book:
// the bars of expenses and income are the trial balance's title rows of the period, largest
// first, with the accounts the chart of accounts lacks in a bar of their own so that the bars
// add up to the group's row; a drill gives the accounts of one title; the year chart's months are
// the map's movements of rows "1" and "2", and its dashed line the previous map's result.
#include <ledger/chartfigures.h>
#include <ledger/trialbalance.h>
#include <ledger/yearmap.h>

#include "handbuiltbook.h"

#include <gtest/gtest.h>

#include <vector>

using ledger::ChartSide;

namespace {

struct BarsCase
{
    const char *name;
    QDate ini, fim;
    ChartSide side;
    QStringList codes;            // expected, in the order drawn
    std::vector<qint64> centavos; // the bars' values
};

class AccountBars : public BookFixture, public ::testing::WithParamInterface<BarsCase>
{
};

qint64 cents(double v)
{
    return qRound64(v * 100);
}

// The period's figure the table shows for a row, on the chart's side of the sign.
qint64 tableFigure(const ledger::BcteRow &r, ChartSide side)
{
    return side == ChartSide::Expenses ? -r.VariacaoSaldo.centavos() : r.VariacaoSaldo.centavos();
}

} // namespace

TEST_P(AccountBars, AreTheTitleRowsOfTheTableAndAddUpToTheGroup)
{
    const BarsCase &k = GetParam();
    addHandBuiltBook();
    const ledger::TrialBalance tb = ledger::BalView(book(), k.ini, k.fim);
    const ledger::AccountsChart a = ledger::accountsChart(tb, k.side, "Período");
    const charts::Chart &chart = a.chart;
    EXPECT_EQ(a.codes, k.codes);
    ASSERT_EQ(chart.series.size(), 1u);
    std::vector<qint64> values;
    for (double v : chart.series[0].values)
        values.push_back(cents(v));
    EXPECT_EQ(values, k.centavos);

    // Each bar is its title row's figure (the missing accounts' bar, their rows' sum), and the
    // bars add up to the group's row.
    const QString group = k.side == ChartSide::Expenses ? "2" : "1";
    qint64 sum = 0;
    for (int i = 0; i < a.codes.size(); ++i) {
        qint64 expected = 0;
        if (a.codes[i] == ledger::missingBarCode(k.side)) {
            for (const ledger::BcteRow &r : tb.rows)
                if (r.missingFromChart && r.ExtCta.startsWith(group))
                    expected += tableFigure(r, k.side);
            EXPECT_EQ(chart.categories[i], "Conta não cadastrada no Plano de Contas");
        } else {
            const ledger::BcteRow *row = tb.findExtCta(a.codes[i]);
            ASSERT_NE(row, nullptr) << a.codes[i].toStdString();
            EXPECT_EQ(row->Nv, 2);
            expected = tableFigure(*row, k.side);
            EXPECT_EQ(chart.categories[i], row->TituloDescr);
        }
        EXPECT_EQ(values[size_t(i)], expected) << a.codes[i].toStdString();
        sum += values[size_t(i)];
    }
    ASSERT_NE(tb.findExtCta(group), nullptr);
    EXPECT_EQ(sum, tableFigure(*tb.findExtCta(group), k.side));

    EXPECT_EQ(chart.kind, charts::Kind::HorizontalBars);
    EXPECT_TRUE(chart.shares);
    EXPECT_EQ(chart.drillable, std::vector<bool>(size_t(a.codes.size()), true));
    EXPECT_EQ(chart.period, "Período");
    if (k.side == ChartSide::Expenses) {
        EXPECT_EQ(chart.title, "Despesas por conta");
        EXPECT_EQ(chart.series[0].tone, charts::Tone::Expense);
    } else {
        EXPECT_EQ(chart.title, "Receitas por conta");
        EXPECT_EQ(chart.series[0].tone, charts::Tone::Income);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HandBuiltBook, AccountBars,
    ::testing::Values(BarsCase{"expensesOfTheYearLargestFirst",
                               {2024, 1, 1},
                               {2024, 12, 31},
                               ChartSide::Expenses,
                               {"2.04", "2.02", "2.??"},
                               {160000, 4530, 1000}},
                      // Rent has no movement in July: its title is left out.
                      BarsCase{"expensesOfJulyWithTheMissingAccount",
                               {2024, 7, 1},
                               {2024, 7, 31},
                               ChartSide::Expenses,
                               {"2.02", "2.??"},
                               {4530, 1000}},
                      BarsCase{"incomeOfTheYear",
                               {2024, 1, 1},
                               {2024, 12, 31},
                               ChartSide::Income,
                               {"1.01", "1.09"},
                               {400000, 2550}},
                      // The period crosses the year: income counts from the period's start.
                      BarsCase{"incomeAcrossTheYearBoundary",
                               {2023, 8, 1},
                               {2024, 2, 29},
                               ChartSide::Income,
                               {"1.01"},
                               {205000}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(BookFixture, DrillGivesTheAccountsOfOneTitle)
{
    addHandBuiltBook();
    add({2024, 7, 5}, 222, 11, 12000, "Almoço");
    const ledger::TrialBalance tb = ledger::BalView(book(), {2024, 7, 1}, {2024, 7, 31});
    const ledger::AccountsChart groups = ledger::accountsChart(tb, ChartSide::Expenses, "Julho");
    EXPECT_EQ(groups.codes, (QStringList{"2.02", "2.??"}));
    EXPECT_EQ(cents(groups.chart.series[0].values[0]), 16530);

    const ledger::AccountsChart food =
        ledger::accountsDrill(tb, ChartSide::Expenses, "2.02", "Julho");
    EXPECT_EQ(food.chart.title, "Despesas por conta: Alimentação");
    EXPECT_EQ(food.codes, (QStringList{"2.02.02", "2.02.01"}));
    EXPECT_EQ(food.chart.categories, (QStringList{"Lanches e Refeições", "Supermercado"}));
    std::vector<qint64> values;
    qint64 sum = 0;
    for (double v : food.chart.series[0].values) {
        values.push_back(cents(v));
        sum += cents(v);
    }
    EXPECT_EQ(values, (std::vector<qint64>{-tb.findExtCta("2.02.02")->VariacaoSaldo.centavos(),
                                           -tb.findExtCta("2.02.01")->VariacaoSaldo.centavos()}));
    EXPECT_EQ(sum, -tb.findExtCta("2.02")->VariacaoSaldo.centavos());
    EXPECT_TRUE(food.chart.drillable.empty());
    EXPECT_TRUE(food.chart.shares);

    const ledger::AccountsChart missing = ledger::accountsDrill(
        tb, ChartSide::Expenses, ledger::missingBarCode(ChartSide::Expenses), "Julho");
    EXPECT_EQ(missing.chart.categories,
              QStringList{"Conta não cadastrada no Plano de Contas (299)"});
    EXPECT_EQ(cents(missing.chart.series[0].values[0]), 1000);
}

TEST_F(BookFixture, AccountsChartOfAPeriodWithoutMovementIsEmpty)
{
    addHandBuiltBook();
    // September 2024: nothing moves; the titles still carry their year-to-date balances.
    const ledger::TrialBalance tb = ledger::BalView(book(), {2024, 9, 1}, {2024, 9, 30});
    ASSERT_FALSE(tb.empty());
    const ledger::AccountsChart a = ledger::accountsChart(tb, ChartSide::Expenses, "Setembro");
    EXPECT_TRUE(a.codes.isEmpty());
    EXPECT_TRUE(a.chart.empty());
}

TEST_F(BookFixture, YearChartIsTheMapsMovementsBesideThePreviousYear)
{
    addHandBuiltBook();
    const ledger::YearMap map = ledger::BalMapaView(book(), 2024);
    const ledger::YearMap before = ledger::BalMapaView(book(), 2023);
    const charts::Chart chart = ledger::yearChart(map, &before);
    EXPECT_EQ(chart.title, "O ano mês a mês");
    EXPECT_EQ(chart.period, "Ano 2024");
    EXPECT_EQ(chart.kind, charts::Kind::Bars);
    ASSERT_EQ(chart.categories.size(), 12);
    EXPECT_EQ(chart.categories.front(), "Jan/24");
    EXPECT_EQ(chart.categories[1], "Fev/24");
    EXPECT_EQ(chart.categories.back(), "Dez/24");
    ASSERT_EQ(chart.series.size(), 4u);
    EXPECT_EQ(chart.series[0].name, "Receitas");
    EXPECT_EQ(chart.series[0].tone, charts::Tone::Income);
    EXPECT_EQ(chart.series[1].name, "Despesas");
    EXPECT_EQ(chart.series[1].tone, charts::Tone::Expense);
    EXPECT_EQ(chart.series[2].name, "Resultado");
    EXPECT_TRUE(chart.series[2].asLine);
    EXPECT_EQ(chart.series[3].name, "Resultado 2023");
    EXPECT_EQ(chart.series[3].tone, charts::Tone::Previous);
    EXPECT_TRUE(chart.series[3].asLine);

    const ledger::MapaRow *income = map.findExtCta("1"), *spent = map.findExtCta("2");
    const ledger::MapaRow *pIncome = before.findExtCta("1"), *pSpent = before.findExtCta("2");
    ASSERT_TRUE(income && spent && pIncome && pSpent);
    for (size_t k = 0; k < 12; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(cents(chart.series[0].values[k]), income->Mov[k].centavos());
        EXPECT_EQ(cents(chart.series[1].values[k]), -spent->Mov[k].centavos());
        EXPECT_EQ(cents(chart.series[2].values[k]),
                  income->Mov[k].centavos() + spent->Mov[k].centavos());
        EXPECT_EQ(cents(chart.series[3].values[k]),
                  pIncome->Mov[k].centavos() + pSpent->Mov[k].centavos());
    }
    // By hand: July's salary 2000,00 against 45,30 of groceries (and 10,00 to the missing code
    // when the map counts it); March's rent; 2023's August: 50,00 in and 50,00 out.
    EXPECT_EQ(cents(chart.series[0].values[6]), 200000);
    EXPECT_EQ(cents(chart.series[1].values[2]), 80000);
    EXPECT_EQ(cents(chart.series[2].values[2]), -80000);
    EXPECT_EQ(cents(chart.series[3].values[2]), 100000);
    EXPECT_EQ(cents(chart.series[3].values[7]), 0);

    // The first year has no year before it: no dashed line.
    const ledger::YearMap none = ledger::BalMapaView(book(), 2022);
    EXPECT_EQ(ledger::yearChart(before, &none).series.size(), 3u);
    EXPECT_EQ(ledger::yearChart(before, nullptr).series.size(), 3u);
}
