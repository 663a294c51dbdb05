// The texts a chart carries: the value axis' Brazilian amounts, the ticks they sit on, each
// bar's share, and the chart told as text and as a table of figures.
#include <charts/chartdata.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row of the table-driven axis test: an amount and the exact text the axis must show for it.
struct AxisCase
{
    double value;
    const char *text;
};

class AxisMoney : public testing::TestWithParam<AxisCase>
{
};

// Each AxisCase runs as its own test instance; the formatted amount is turned into a std::string
// so it compares directly with the expected C string.
TEST_P(AxisMoney, ReadsAsABrazilianAmount)
{
    EXPECT_EQ(charts::axisMoney(GetParam().value).toStdString(), GetParam().text);
}

// The cases pin the rounding and the unit steps: 999.4 stays "R$ 999" but 999.6 rounds into "R$ 1
// mil"; 1250 keeps one decimal and rounds up to "1,3 mil"; 999999 climbs to "R$ 1 mi". A tiny
// negative such as -0.4 loses its sign because it rounds to zero, while a real negative puts the
// minus ahead of "R$".
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisMoney,
    testing::Values(AxisCase{0, "R$ 0"}, AxisCase{0.4, "R$ 0"}, AxisCase{-0.4, "R$ 0"},
                    AxisCase{950, "R$ 950"}, AxisCase{999.4, "R$ 999"}, AxisCase{999.6, "R$ 1 mil"},
                    AxisCase{1000, "R$ 1 mil"}, AxisCase{1200, "R$ 1,2 mil"},
                    AxisCase{1250, "R$ 1,3 mil"}, AxisCase{12000, "R$ 12 mil"},
                    AxisCase{250000, "R$ 250 mil"}, AxisCase{999999, "R$ 1 mi"},
                    AxisCase{3400000, "R$ 3,4 mi"}, AxisCase{1.5e9, "R$ 1,5 bi"},
                    AxisCase{-1200, "-R$ 1,2 mil"}, AxisCase{-3.46e6, "-R$ 3,5 mi"}));

TEST(AxisTicks, CoverTheFiguresAndZeroWithRoundSteps)
{
    struct Case
    {
        double low, high;
    };
    // Each range must give two to eight ticks that reach from min(low, 0) up to max(high, 0). So
    // zero is always inside: {-9000, -100} must still climb to 0, and {120, 130} must still start
    // at 0.
    for (const Case c : {Case{0, 1234.56}, Case{-500, 2600}, Case{-9000, -100}, Case{0, 0.01},
                         Case{0, 3.4e6}, Case{120, 130}}) {
        const std::vector<double> t = charts::axisTicks(c.low, c.high);
        ASSERT_GE(t.size(), 2u) << c.low << " " << c.high;
        EXPECT_LE(t.size(), 8u);
        EXPECT_LE(t.front(), std::min(c.low, 0.0));
        EXPECT_GE(t.back(), std::max(c.high, 0.0));
        const double step = t[1] - t[0];
        // The step divided by its own power of ten, for example 500 / 10^2 = 5. Only 1, 2, 2.5 and
        // 5 are accepted, with a 1e-9 allowance for floating-point error.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 2.5) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
            << step;
        // An exact match with 0.0, so the zero tick must be exactly zero and not merely close to
        // it.
        EXPECT_NE(std::find(t.begin(), t.end(), 0.0), t.end()) << "zero is a tick";
    }
    // A range with no width still yields two ticks, 0 and 1.
    EXPECT_EQ(charts::axisTicks(0, 0), (std::vector<double>{0.0, 1.0}));
}

// Three amounts that add up to 1000, so each share comes out as a round percentage.
charts::Chart expenses()
{
    charts::Chart c;
    c.title = "Despesas por conta";
    c.period = "Fevereiro/2007";
    c.kind = charts::Kind::HorizontalBars;
    c.shares = true;
    c.categories = {"Moradia", "Alimentação", "Transporte"};
    c.series = {{"Despesas", charts::Tone::Expense, {600, 300, 100}, false, {}}};
    return c;
}

TEST(ChartText, SharesLabelsAndDescriptionCarryEveryFigure)
{
    const charts::Chart c = expenses();
    EXPECT_EQ(charts::shareText(300, 1000), "30,0%");
    // A zero total gives "-" instead of a division.
    EXPECT_EQ(charts::shareText(1, 0), "-");
    EXPECT_EQ(charts::categoryLabel(c, 1), "Alimentação  300,00 (30,0%)");
    EXPECT_EQ(charts::describe(c), "Despesas por conta — Fevereiro/2007\n"
                                   "Moradia: 600,00 (60,0%)\n"
                                   "Alimentação: 300,00 (30,0%)\n"
                                   "Transporte: 100,00 (10,0%)\n"
                                   "Total: 1.000,00");
    // For three categories the expected rows are the header, three category rows and a Total row
    // with 100,0%. The header's first cell is the caption passed in, followed by the series names
    // and "%".
    const auto rows = charts::figureRows(c, "Conta");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{"Conta", "Despesas", "%"}));
    EXPECT_EQ(rows[1], (QStringList{"Moradia", "600,00", "60,0%"}));
    EXPECT_EQ(rows[4], (QStringList{"Total", "1.000,00", "100,0%"}));
}

TEST(ChartText, SeveralSeriesAreNamedAndOverBudgetIsSaid)
{
    charts::Chart c;
    c.title = "Orçado x Realizado";
    c.period = "Março/2026";
    c.categories = {"Luz", "Água"};
    // The last field flags Luz as over budget, and describe appends "(acima do orçado)" to that
    // figure.
    c.series = {{"Orçado", charts::Tone::Budget, {100, 50}, false, {}},
                {"Realizado", charts::Tone::Income, {120.5, 40}, false, {true, false}}};
    EXPECT_TRUE(c.needsLegend());
    EXPECT_EQ(charts::describe(c), "Orçado x Realizado — Março/2026\n"
                                   "Luz: Orçado 100,00; Realizado 120,50 (acima do orçado)\n"
                                   "Água: Orçado 50,00; Realizado 40,00");
    // With every value zeroed the chart counts as empty, and describe replaces all category lines
    // with a single message.
    c.series[0].values = {0, 0};
    c.series[1].values = {0, 0};
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(charts::describe(c), "Orçado x Realizado — Março/2026\nNenhum valor no período.");
}

} // namespace
