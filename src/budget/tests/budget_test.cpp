// The budget rules over a hand-built month (budget rows for one income and two expense accounts,
// entries for some of them, a reversal, entries on the month's edges and outside it, an account
// with neither), checked row by row against figures worked out by hand; generation as a table of
// cases; the factor and typed-value checks; the CSV file line by line.
#include <budget/budgetchart.h>
#include <budget/budgetcsv.h>
#include <budget/generation.h>
#include <budget/orcview.h>

#include <base/dates.h>
#include <base/error.h>
#include <data/tests/installedbook.h>

#include <QStringDecoder>

#include <gtest/gtest.h>

#include <map>

using base::Money;
using budget::OrcRow;

namespace {

// Shorthand used by every expectation below; all amounts are centavos.
Money c(qint64 centavos)
{
    return Money::fromCentavos(centavos);
}

// Both are first days, the key form under which budget rows are stored.
const QDate kFeb(2026, 2, 1);
const QDate kMar(2026, 3, 1);

class BudgetFixture : public InstalledBook
{
protected:
    void SetUp() override
    {
        InstalledBook::SetUp();
        // Only entries added by each test count toward realised values.
        dm.tbFin().emptyTable();
        base::AjustarFormatoDatas();
    }

    // Credits cred and debits deb, so a realised value rises on the credited account and falls on
    // the debited one.
    void entry(const QDate &d, int deb, int cred, qint64 centavos)
    {
        dm.db().exec("INSERT INTO " + dm.tbFin().sqlName() +
                         " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?, ?, ?, ?, 'H')",
                     {d, deb, cred, centavos});
    }
    // Goes through saveValue, so a zero removes the row instead of storing it.
    void budgetRow(const QDate &month, int codRed, qint64 centavos)
    {
        budget::saveValue(book(), month, codRed, c(centavos));
    }
    // Reads the stored rows directly, including any zero rows that generation writes.
    std::map<int, qint64> budgetOf(const QDate &month)
    {
        data::AttachGuard orc(dm.db(), dm.tbOrc().fileName());
        data::Statement st =
            dm.db().prepare("SELECT CodRed, ValorOrcado FROM " + orc.table() + " WHERE Data = ?");
        st.bindAll({month});
        std::map<int, qint64> out;
        while (st.step())
            out[st.column(0).toInt()] = st.column(1).toLongLong();
        return out;
    }

    // February 2026: salary 3.000,00 budgeted and received on the 1st, 100,00 of it reversed;
    // 195 receives 50,00 unbudgeted; groceries (221) budgeted -500,00 with 450,00 spent on the
    // 28th; fuel (241) budgeted -200,00 with nothing spent; 113 credited and debited 20,00; rent
    // (231) has neither. Groceries of 31 January and 1 March fall outside.
    void addFebruary()
    {
        budgetRow(kFeb, 111, 300000);
        budgetRow(kFeb, 221, -50000);
        budgetRow(kFeb, 241, -20000);
        entry({2026, 2, 1}, 13, 111, 300000);
        // This reversal debits 111 by 100,00, leaving its net at 2.900,00.
        entry({2026, 2, 10}, 111, 13, 10000);
        entry({2026, 2, 15}, 11, 195, 5000);
        entry({2026, 2, 28}, 221, 11, 45000);
        // 113 is moved twice for the same amount, so it nets to zero but still counts as moved.
        entry({2026, 2, 20}, 13, 113, 2000);
        entry({2026, 2, 21}, 113, 13, 2000);
        // These two fall just outside February on either side and must not count.
        entry({2026, 1, 31}, 221, 11, 7000);
        entry({2026, 3, 1}, 221, 11, 9000);
    }

    budget::BudgetBook book() { return budget::BudgetBook::of(dm); }
};

struct Expected
{
    QString ExtCta;
    int CodRed;
    int Nv;
    qint64 orc, real;
    QString perc;
    qint64 saldo;
};

// On a missing row the ASSERT returns from this helper only; the calling test goes on.
void expectRow(const budget::OrcMonth &m, const Expected &e)
{
    const OrcRow *r = m.findExtCta(e.ExtCta);
    ASSERT_NE(r, nullptr) << e.ExtCta.toStdString();
    EXPECT_EQ(r->CodRed, e.CodRed) << e.ExtCta.toStdString();
    EXPECT_EQ(r->Nv, e.Nv) << e.ExtCta.toStdString();
    EXPECT_EQ(r->ValorOrcado.centavos(), e.orc) << e.ExtCta.toStdString();
    EXPECT_EQ(r->Realizado.centavos(), e.real) << e.ExtCta.toStdString();
    EXPECT_EQ(r->PercRealizado(), e.perc) << e.ExtCta.toStdString();
    EXPECT_EQ(r->Saldo().centavos(), e.saldo) << e.ExtCta.toStdString();
}

} // namespace

// Group "1" sums 2.900,00 from 111 and 50,00 from 195 as realised: 295000/300000 gives 98,33%, and
// the balance is -5000. Group "2" has -700,00 budgeted against -450,00 realised: 45000/70000 gives
// 64,29%, and the balance is +25000.
TEST_F(BudgetFixture, MonthIsComparedRowByRow)
{
    addFebruary();
    // A mid-month date must give the same month as its first day.
    const budget::OrcMonth m = budget::OrcView(book(), {2026, 2, 14});
    EXPECT_EQ(m.DtIniOrc, kFeb);
    EXPECT_EQ(m.DtFimOrc, QDate(2026, 2, 28));
    const Expected rows[] = {
        {"1", 0, 1, 300000, 295000, "98,33%", -5000},
        {"1.01", 0, 2, 300000, 290000, "96,67%", -10000},
        {"1.01.01", 111, 3, 300000, 290000, "96,67%", -10000},
        {"1.01.03", 113, 3, 0, 0, "-   ", 0},
        {"1.09.05", 195, 3, 0, 5000, "-   ", 5000},
        {"2", 0, 1, -70000, -45000, "64,29%", 25000},
        {"2.02", 0, 2, -50000, -45000, "90,00%", 5000},
        {"2.02.01", 221, 3, -50000, -45000, "90,00%", 5000},
        {"2.04.01", 231, 3, 0, 0, "-   ", 0},
        {"2.05.01", 241, 3, -20000, 0, "0,00%", 20000},
    };
    for (const Expected &e : rows)
        expectRow(m, e);
    EXPECT_EQ(m.findExtCta("1.01")->Descricao, QString("Remuneração"));
    EXPECT_EQ(m.findExtCta("2.02.01")->Descricao, QString("Supermercado"));

    // Every income and expense account of the chart, once, with its title and group rows; no
    // cash account; each total row right before the rows it sums.
    int leaves = 0;
    for (size_t i = 0; i < m.rows.size(); ++i) {
        const OrcRow &r = m.rows[i];
        EXPECT_TRUE(r.ExtCta.startsWith('1') || r.ExtCta.startsWith('2')) << r.ExtCta.toStdString();
        leaves += r.Nv == 3;
        if (i > 0) {
            // Strictly increasing, so every ExtCta appears once.
            EXPECT_LT(m.rows[i - 1].ExtCta, r.ExtCta);
        }
    }
    // The installed chart's income and expense accounts at level 3, with no missing code in this
    // month.
    EXPECT_EQ(leaves, 43);

    EXPECT_EQ(m.totals.ValorOrcado, c(230000));
    EXPECT_EQ(m.totals.Realizado, c(250000));
    EXPECT_EQ(m.totals.Saldo(), c(20000));
    // 250000/230000 is 108,695…, shown as 108,70%.
    EXPECT_EQ(m.totals.percent(), QString("108,70%"));
    EXPECT_FALSE(m.nothingToCompare());
}

TEST_F(BudgetFixture, ExpenseOverspentAndEmptyMonths)
{
    // An expense budgeted -500,00 with 600,00 spent: 120 %, and 100,00 against the plan.
    budgetRow(kFeb, 221, -50000);
    entry({2026, 2, 3}, 221, 11, 60000);
    const budget::OrcMonth m = budget::OrcView(book(), kFeb);
    // 60000/50000 gives 120%, and the balance is -60000 - (-50000) = -10000.
    expectRow(m, {"2.02.01", 221, 3, -50000, -60000, "120,00%", -10000});
    EXPECT_EQ(m.totals.percent(), QString("120,00%"));

    // March: neither budget nor entries. Every account is still listed at zero.
    const budget::OrcMonth empty = budget::OrcView(book(), kMar);
    EXPECT_TRUE(empty.nothingToCompare());
    expectRow(empty, {"2.02.01", 221, 3, 0, 0, "-   ", 0});
    EXPECT_EQ(empty.totals.percent(), QString("-   "));
    // A budget alone, or entries alone, is something to compare.
    budgetRow(kMar, 241, 0 - 100);
    EXPECT_FALSE(budget::OrcView(book(), kMar).nothingToCompare());
    const budget::OrcMonth april = budget::OrcView(book(), {2026, 4, 1});
    EXPECT_TRUE(april.nothingToCompare());
    // The month's last day falls inside the month.
    entry({2026, 4, 30}, 13, 111, 100);
    EXPECT_FALSE(budget::OrcView(book(), {2026, 4, 1}).nothingToCompare());
}

// A budget row and an entry on 299, which the chart lacks: before, the month could not be built.
// The row is listed as the trial balance lists it, counted in its group but in no title.
TEST_F(BudgetFixture, ReducedCodeMissingFromTheChartIsListedAndCounted)
{
    budgetRow(kFeb, 299, -100000);
    entry({2026, 2, 5}, 299, 11, 1000);
    budgetRow(kFeb, 241, -20000);
    const budget::OrcMonth m = budget::OrcView(book(), kFeb);
    expectRow(m, {"2.??.??", 299, 3, -100000, -1000, "1,00%", 99000});
    EXPECT_EQ(m.findExtCta("2.??.??")->Descricao,
              QString("Conta não cadastrada no Plano de Contas"));
    EXPECT_TRUE(m.findExtCta("2.??.??")->missingFromChart);
    // The missing code counts in group "2": -1.000,00 + -200,00 = -1.200,00 budgeted, and
    // 1000/120000 gives 0,83%.
    expectRow(m, {"2", 0, 1, -120000, -1000, "0,83%", 119000});
    expectRow(m, {"2.05", 0, 2, -20000, 0, "0,00%", 20000});
    EXPECT_EQ(m.rows.back().ExtCta, QString("2.??.??"));
    EXPECT_EQ(m.findCodRed(299)->ExtCta, QString("2.??.??"));
}

// ---------------------------------------------------------------- the chart

namespace {

// The chart's figure of category `i` in series `s` (0 Orçado, 1 Realizado), in centavos.
qint64 bar(const charts::Chart &ch, int s, int i)
{
    // Chart values are in currency units; multiplying by 100 and rounding recovers centavos.
    return qRound64(ch.series[size_t(s)].values[size_t(i)] * 100);
}

} // namespace

// February's expenses and income as the table shows them: each bar is its row's figure (turned
// positive for expenses), titles sorted by the larger figure, the chart lacking 299 on its own;
// the drill shows the title's accounts.
TEST_F(BudgetFixture, ChartBarsAreTheTablesFigures)
{
    addFebruary();
    budgetRow(kFeb, 299, -100000);
    entry({2026, 2, 5}, 299, 11, 1000);
    budgetRow(kFeb, 231, -10000);
    entry({2026, 2, 6}, 231, 13, 25000); // rent: 250,00 against 100,00 budgeted
    const budget::OrcMonth m = budget::OrcView(book(), kFeb);

    const budget::BudgetChart exp =
        budget::budgetChart(m.rows, budget::ChartSide::Despesas, "Fevereiro/2026");
    const charts::Chart &e = exp.chart;
    EXPECT_EQ(e.title, QString("Orçado x Realizado (Despesas)"));
    EXPECT_EQ(e.period, QString("Fevereiro/2026"));
    EXPECT_EQ(e.kind, charts::Kind::HorizontalBars);
    // Sorted by each title's larger figure: missing 1.000,00, groceries 500,00, rent 250,00
    // realised, fuel 200,00.
    EXPECT_EQ(exp.codes, (QStringList{"2.??.??", "2.02", "2.04", "2.05"}));
    ASSERT_EQ(e.series.size(), 2u);
    EXPECT_EQ(e.series[0].name, QString("Orçado"));
    EXPECT_EQ(e.series[0].tone, charts::Tone::Budget);
    EXPECT_EQ(e.series[1].name, QString("Realizado"));
    EXPECT_EQ(e.series[1].tone, charts::Tone::Result); // the marked bars alone are red
    EXPECT_EQ(e.categories.value(0), QString("Conta 299 (não cadastrada)"));
    EXPECT_EQ(e.categories.value(1), m.findExtCta("2.02")->Descricao);
    for (int i = 0; i < exp.codes.size(); ++i) {
        const OrcRow *r = m.findExtCta(exp.codes[i]);
        ASSERT_NE(r, nullptr);
        // Expense figures are stored negative; the bars show them positive.
        EXPECT_EQ(bar(e, 0, i), -r->ValorOrcado.centavos()) << i;
        EXPECT_EQ(bar(e, 1, i), -r->Realizado.centavos()) << i;
    }
    // Over budget: rent only (the missing account and groceries spent less, fuel nothing).
    EXPECT_EQ(e.series[1].marked, (std::vector<bool>{false, false, true, false}));
    // The missing code has no title to open.
    EXPECT_EQ(e.drillable, (std::vector<bool>{false, true, true, true}));

    const budget::BudgetChart inc =
        budget::budgetChart(m.rows, budget::ChartSide::Receitas, "Fevereiro/2026");
    EXPECT_EQ(inc.chart.title, QString("Orçado x Realizado (Receitas)"));
    EXPECT_EQ(inc.codes, (QStringList{"1.01", "1.09"}));
    EXPECT_EQ(inc.chart.series[1].tone, charts::Tone::Income);
    EXPECT_EQ(bar(inc.chart, 0, 0), 300000);
    EXPECT_EQ(bar(inc.chart, 1, 0), 290000);
    EXPECT_EQ(bar(inc.chart, 1, 1), 5000);
    // Income below or above its budget is never marked as over it.
    EXPECT_EQ(inc.chart.series[1].marked, (std::vector<bool>{false, false}));

    // The drill into a title: its accounts with a figure (113 nets to zero and is left out).
    const budget::BudgetChart salary =
        budget::budgetChart(m.rows, budget::ChartSide::Receitas, "Fevereiro/2026", "1.01");
    EXPECT_EQ(salary.chart.title, QString("Orçado x Realizado (Remuneração)"));
    EXPECT_EQ(salary.codes, QStringList{"1.01.01"});
    EXPECT_EQ(salary.chart.categories, QStringList{"Salário"});
    EXPECT_EQ(salary.chart.drillable, std::vector<bool>{false});
    const budget::BudgetChart rent =
        budget::budgetChart(m.rows, budget::ChartSide::Despesas, "Fevereiro/2026", "2.04");
    EXPECT_EQ(rent.codes, QStringList{"2.04.01"});
    EXPECT_EQ(bar(rent.chart, 1, 0), 25000);
    EXPECT_EQ(rent.chart.series[1].marked, std::vector<bool>{true});
}

// January to March: each bar of the year to date is the sum of the three months' rows, and an
// account within its budget every month but over it in one ends over it when the year's sums
// say so.
TEST_F(BudgetFixture, YearToDateIsTheSumOfTheMonths)
{
    // Groceries over the three months: budget 0 - 500,00 - 50,00 = -550,00 and realised -70,00 -
    // 450,00 - 90,00 = -610,00. 61000/55000 gives 110,91%, and the balance is -6000.
    addFebruary(); // with 70,00 of groceries on 31 January and 90,00 on 1 March
    budgetRow(kMar, 221, -5000);
    budgetRow(kMar, 241, -20000);
    entry({2026, 3, 10}, 241, 13, 15000);
    const budget::OrcMonth ytd = budget::yearToDate(book(), {2026, 3, 20});
    EXPECT_EQ(ytd.DtIniOrc, QDate(2026, 1, 1));
    EXPECT_EQ(ytd.DtFimOrc, QDate(2026, 3, 31));
    const budget::OrcMonth months[] = {budget::OrcView(book(), {2026, 1, 1}),
                                       budget::OrcView(book(), kFeb),
                                       budget::OrcView(book(), kMar)};
    ASSERT_FALSE(ytd.rows.empty());
    for (const OrcRow &r : ytd.rows) {
        Money orc, real;
        for (const budget::OrcMonth &m : months)
            for (const OrcRow &o : m.rows)
                if (o.ExtCta == r.ExtCta && o.Nv == r.Nv && o.CodRed == r.CodRed) {
                    orc += o.ValorOrcado;
                    real += o.Realizado;
                }
        EXPECT_EQ(r.ValorOrcado, orc) << r.ExtCta.toStdString();
        EXPECT_EQ(r.Realizado, real) << r.ExtCta.toStdString();
    }
    // Every month lists the same chart, so the year to date has as many rows as March alone.
    EXPECT_EQ(ytd.rows.size(), months[2].rows.size());
    for (size_t i = 1; i < ytd.rows.size(); ++i)
        EXPECT_LT(ytd.rows[i - 1].ExtCta, ytd.rows[i].ExtCta);
    EXPECT_EQ(ytd.totals.Realizado,
              months[0].totals.Realizado + months[1].totals.Realizado + months[2].totals.Realizado);
    expectRow(ytd, {"2.02.01", 221, 3, -55000, -61000, "110,91%", -6000});

    const charts::Chart c = budget::budgetChart(book(), {2026, 3, 1}, budget::ChartSpan::Ano,
                                                budget::ChartSide::Despesas);
    EXPECT_EQ(c.period, QString("Jan a Mar/2026"));
    ASSERT_EQ(c.categories.size(), 2);
    EXPECT_EQ(bar(c, 0, 0), 55000); // groceries' title
    EXPECT_EQ(bar(c, 1, 0), 61000);
    // Fuel is budgeted -200,00 in February and again in March, and realised -150,00 in March only.
    EXPECT_EQ(bar(c, 0, 1), 40000); // fuel's title
    EXPECT_EQ(bar(c, 1, 1), 15000);
    EXPECT_EQ(c.series[1].marked, (std::vector<bool>{true, false}));
    // March alone: groceries 90,00 against 50,00.
    const charts::Chart march =
        budget::budgetChart(book(), kMar, budget::ChartSpan::Mes, budget::ChartSide::Despesas);
    EXPECT_EQ(march.period, QString("Março/2026"));
    // A year span that ends in January shows one month only.
    EXPECT_EQ(budget::chartPeriod({2026, 1, 1}, budget::ChartSpan::Ano), QString("Jan/2026"));
}

// Many titles: the largest fourteen and "Outras" summing the rest, which opens nothing.
TEST(BudgetChart, ManyTitlesEndInOthers)
{
    std::vector<OrcRow> rows;
    // Twenty titles whose figures grow with i, so title 20 is the largest.
    for (int i = 1; i <= 20; ++i) {
        OrcRow r;
        r.ExtCta = QString("2.%1").arg(i, 2, 10, QChar('0'));
        r.Nv = 2;
        r.Nv1 = 2;
        r.Nv2 = i;
        r.Descricao = QString("Título %1").arg(i);
        r.ValorOrcado = c(-i * 1000);
        r.Realizado = c(-i * 1100);
        rows.push_back(r);
    }
    const budget::BudgetChart b = budget::budgetChart(rows, budget::ChartSide::Despesas, "x");
    ASSERT_EQ(b.chart.categories.size(), budget::kMaxBars);
    EXPECT_EQ(b.chart.categories.first(), QString("Título 20"));
    EXPECT_EQ(b.chart.categories.last(), QString("Outras"));
    EXPECT_EQ(b.codes.last(), QString());
    // The six smallest titles, 1 to 6, are summed into "Outras".
    EXPECT_EQ(bar(b.chart, 0, budget::kMaxBars - 1), (1 + 2 + 3 + 4 + 5 + 6) * 1000);
    EXPECT_EQ(bar(b.chart, 1, budget::kMaxBars - 1), (1 + 2 + 3 + 4 + 5 + 6) * 1100);
    EXPECT_FALSE(b.chart.drillable.back());
    double total = 0;
    for (double v : b.chart.series[1].values)
        total += v;
    // The chart keeps the sum of all twenty: (1 + … + 20) × 11,00 = 210 × 11.
    EXPECT_DOUBLE_EQ(total, 210 * 11.0);
}

TEST(BudgetView, ChoosersFilterByGroupAndLevel)
{
    std::vector<OrcRow> all;
    for (const auto &[code, nv] : std::vector<std::pair<QString, int>>{
             {"1", 1}, {"1.01", 2}, {"1.01.01", 3}, {"2", 1}, {"2.05", 2}, {"2.05.01", 3}}) {
        OrcRow r;
        r.ExtCta = code;
        r.Nv = nv;
        all.push_back(r);
    }
    const auto codes = [&](ledger::Nivel n, budget::GrupoOrc g) {
        QStringList out;
        for (const OrcRow &r : budget::MudarVisualizacaoOrcamento(all, n, g))
            out << r.ExtCta;
        return out.join(' ');
    };
    using budget::GrupoOrc;
    using ledger::Nivel;
    EXPECT_EQ(codes(Nivel::Todos, GrupoOrc::Todas), QString("1 1.01 1.01.01 2 2.05 2.05.01"));
    EXPECT_EQ(codes(Nivel::So1, GrupoOrc::Todas), QString("1 2"));
    EXPECT_EQ(codes(Nivel::So1e2, GrupoOrc::Saidas), QString("2 2.05"));
    // Levels 1 and 3 of income only: the group row and the leaf, without the title.
    EXPECT_EQ(codes(Nivel::Nv1e3, GrupoOrc::Entradas), QString("1 1.01.01"));
    EXPECT_EQ(codes(Nivel::So3, GrupoOrc::Saidas), QString("2.05.01"));
    EXPECT_EQ(budget::grupoOrcItems(),
              (QStringList{"Todas", "Entradas/Receita", "Saídas/Despesas"}));
}

TEST(BudgetTitles, MonthCaptionsAndSaldoTitle)
{
    base::AjustarFormatoDatas();
    EXPECT_EQ(budget::monthCaption({2007, 2, 1}), QString("Fevereiro/2007"));
    EXPECT_EQ(budget::PanelOrc({2007, 2, 1}), QString(" Orçamento [Fevereiro/2007]"));
    // Two spaces before the month when the screen opens, one after a change.
    EXPECT_EQ(budget::saldoTitle({2007, 2, 1}, false), QString("Saldo  Fev."));
    EXPECT_EQ(budget::saldoTitle({2007, 3, 1}, true), QString("Saldo Mar."));
    EXPECT_EQ(budget::monthBefore({2007, 1, 1}), QDate(2006, 12, 1));
}

// ---------------------------------------------------------------- generation

struct GenCase
{
    const char *name;
    budget::Source source;
    qint64 delta; // the factor's delta in millionths
    std::map<int, qint64> expected;
};

class Generation : public BudgetFixture, public ::testing::WithParamInterface<GenCase>
{
};

TEST_P(Generation, ReplacesTheMonthWithTheProposal)
{
    addFebruary();
    // The proposal replaces this row entirely; 231 is absent from every source.
    budgetRow(kMar, 231, -120000); // March's old budget goes
    const GenCase &g = GetParam();
    EXPECT_EQ(budget::generateMonth(book(), kMar, g.source, kFeb, budget::Factor{g.delta}),
              budget::Generated::Done);
    EXPECT_EQ(budgetOf(kMar), g.expected);
    // The source month keeps its three rows.
    EXPECT_EQ(budgetOf(kFeb).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Generation,
    ::testing::Values(
        GenCase{"copy", budget::Source::Copy, 0, {{111, 300000}, {221, -50000}, {241, -20000}}},
        GenCase{"copyPlus10",
                budget::Source::Copy,
                100000,
                {{111, 330000}, {221, -55000}, {241, -22000}}},
        GenCase{"copyMinus12_5",
                budget::Source::Copy,
                -125000,
                {{111, 262500}, {221, -43750}, {241, -17500}}},
        // Net realised values; 113's credits and debits cancel out into a row of 0,00.
        GenCase{"realised",
                budget::Source::Realised,
                0,
                {{111, 290000}, {113, 0}, {195, 5000}, {221, -45000}}},
        // 3,3333 %: 2.900,00 x 1,033333 = 2.996,6657 -> 2.996,67 (the reversal netted first,
        // one rounding); 50,00 -> 51,67 (51,666665); 450,00 -> 465,00 (464,99985).
        GenCase{"realisedPlusFourDecimals",
                budget::Source::Realised,
                33333,
                {{111, 299667}, {113, 0}, {195, 5167}, {221, -46500}}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(BudgetFixture, EmptySourceChangesNothing)
{
    addFebruary();
    budgetRow(kMar, 231, -120000);
    // Before, an empty source wiped the month and reported success.
    EXPECT_EQ(budget::generateMonth(book(), kMar, budget::Source::Copy, {2025, 12, 1}, {}),
              budget::Generated::EmptySource);
    EXPECT_EQ(budget::generateMonth(book(), kMar, budget::Source::Realised, {2025, 12, 1}, {}),
              budget::Generated::EmptySource);
    EXPECT_EQ(budgetOf(kMar), (std::map<int, qint64>{{231, -120000}}));
}

TEST_F(BudgetFixture, MonthRaisedFromItself)
{
    addFebruary();
    // The target is also the source. Because the rows are read before the delete, February becomes
    // its own budget raised by 10 %.
    EXPECT_EQ(budget::generateMonth(book(), kFeb, budget::Source::Copy, kFeb, {100000}),
              budget::Generated::Done);
    EXPECT_EQ(budgetOf(kFeb), (std::map<int, qint64>{{111, 330000}, {221, -55000}, {241, -22000}}));
}

// A failure part way (here the third insert, refused by a trigger) leaves the old budget whole.
TEST_F(BudgetFixture, ReplacingAMonthIsOneTransaction)
{
    addFebruary();
    budgetRow(kMar, 231, -120000);
    data::AttachGuard orc(dm.db(), dm.tbOrc().fileName());
    // Rows are inserted in code order 111, 221, 241, so the trigger aborts on the third insert.
    dm.db().exec("CREATE TEMP TRIGGER refuse241 BEFORE INSERT ON " + orc.table() +
                 " WHEN NEW.CodRed = 241 BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    EXPECT_THROW(budget::generateMonth(book(), kMar, budget::Source::Copy, kFeb, {}),
                 base::StorageError);
    EXPECT_EQ(budgetOf(kMar), (std::map<int, qint64>{{231, -120000}}));
    // No transaction is left open after the throw.
    EXPECT_EQ(dm.db().transactionDepth(), 0);
}

TEST_F(BudgetFixture, ValueBeyondTheLargestAmountIsRefusedWhole)
{
    budgetRow(kFeb, 111, base::kMaxAmountCentavos);
    budgetRow(kFeb, 221, -100);
    budgetRow(kMar, 231, -120000);
    // The largest amount raised by 10 % passes the limit, so either apply or the range check
    // throws, before anything is deleted.
    EXPECT_THROW(budget::generateMonth(book(), kMar, budget::Source::Copy, kFeb, {100000}),
                 base::Error);
    EXPECT_EQ(budgetOf(kMar), (std::map<int, qint64>{{231, -120000}}));
}

struct FactorCase
{
    const char *name;
    bool increase;
    QString text;
    std::optional<qint64> delta; // empty: refused with `message`
    QString message;
};

class FactorChecks : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(FactorChecks, FactorOrMessage)
{
    const FactorCase &f = GetParam();
    // The other field's text is a valid "10" with its tick off, so only the tested field decides.
    const budget::FactorCheck r = f.increase ? budget::checkFactor(true, f.text, false, "10")
                                             : budget::checkFactor(false, "10", true, f.text);
    EXPECT_EQ(r.factor.has_value(), f.delta.has_value());
    if (f.delta) {
        EXPECT_EQ(r.factor->delta, *f.delta);
    }
    EXPECT_EQ(r.message, f.message);
    EXPECT_EQ(r.aboutDecrease, !f.increase);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FactorChecks,
    ::testing::Values(
        FactorCase{"increase10", true, "10", 100000, {}},
        FactorCase{"increaseDecimals", true, "2,5", 25000, {}},
        FactorCase{"increaseFourDecimals", true, "0.0001", 1, {}},
        FactorCase{"increaseZero",
                   true,
                   "0",
                   {},
                   "Percentual de acréscimo deve\r\nser maior que zero. Redigite!"},
        FactorCase{"increaseNegative",
                   true,
                   "-5",
                   {},
                   "Percentual de acréscimo deve\r\nser maior que zero. Redigite!"},
        FactorCase{"increaseText", true, "dez", {}, "Percentual de acréscimo inválido. Redigite!"},
        FactorCase{"increaseEmpty", true, "", {}, "Percentual de acréscimo inválido. Redigite!"},
        FactorCase{"increaseThousands",
                   true,
                   "1.000,5",
                   {},
                   "Percentual de acréscimo inválido. Redigite!"},
        FactorCase{"increaseFiveDecimals",
                   true,
                   "1,23456",
                   {},
                   "Percentual de acréscimo inválido. Redigite!"},
        FactorCase{"decrease12_5", false, "12,5", -125000, {}},
        FactorCase{
            "decrease100",
            false,
            "100",
            {},
            "Percentual de acréscimo\r\ndeve ser maior que zero\r\ne menor que 100%. Redigite!"},
        FactorCase{
            "decreaseZero",
            false,
            "0",
            {},
            "Percentual de acréscimo\r\ndeve ser maior que zero\r\ne menor que 100%. Redigite!"},
        FactorCase{
            "decreaseNegative",
            false,
            "-10",
            {},
            "Percentual de acréscimo\r\ndeve ser maior que zero\r\ne menor que 100%. Redigite!"},
        FactorCase{
            "decreaseText", false, "1,2,3", {}, "Percentual de decréscimo inválido. Redigite!"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(FactorChecks, NeitherTickedIsTheFactorOne)
{
    const budget::FactorCheck r = budget::checkFactor(false, "x", false, "y");
    ASSERT_TRUE(r.factor.has_value());
    EXPECT_EQ(r.factor->delta, 0);
    EXPECT_EQ(r.factor->apply(c(-12345)), c(-12345));
    // Half a centavo rounds away from zero on both sides.
    EXPECT_EQ(budget::Factor{5000}.apply(c(100)), c(101)); // 1,005
    EXPECT_EQ(budget::Factor{5000}.apply(c(-100)), c(-101));
    EXPECT_EQ(budget::Factor{-5000}.apply(c(100)), c(100)); // 0,995 -> 0,995 rounds to 1,00
}

// ---------------------------------------------------------------- one account's value

TEST(TypedValue, RefusalsAndSign)
{
    EXPECT_EQ(budget::readTypedValue("250,00").value, c(25000));
    EXPECT_TRUE(budget::readTypedValue("250,00").message.isEmpty());
    EXPECT_TRUE(budget::readTypedValue("0").message.isEmpty());
    EXPECT_EQ(
        budget::readTypedValue("1.250,00").message,
        QString("Valor Inválido!\r\nPor favor, redigite.\r\n\r\nNão use separador de milhar."));
    EXPECT_EQ(
        budget::readTypedValue("12,345").message,
        QString("Valor Inválido!\r\nPor favor, redigite.\r\n\r\nNão use separador de milhar."));
    EXPECT_EQ(
        budget::readTypedValue("").message,
        QString("Valor Inválido!\r\nPor favor, redigite.\r\n\r\nNão use separador de milhar."));
    EXPECT_EQ(budget::readTypedValue("-5").message,
              QString("Por favor, digite um valor\r\nmaior ou igual a zero!"));
    // A number too large for the limit is refused with the same text as generation uses.
    EXPECT_EQ(budget::readTypedValue("1000000000000").message, base::maxAmountText());
    EXPECT_EQ(budget::signedValue(241, c(25000)), c(-25000));
    EXPECT_EQ(budget::signedValue(111, c(25000)), c(25000));
}

TEST_F(BudgetFixture, SavedValueIsWrittenReplacedAndRemovedByZero)
{
    EXPECT_FALSE(budget::storedValue(book(), kFeb, 241).has_value());
    budget::saveValue(book(), kFeb, 241, c(-25000));
    EXPECT_EQ(budget::storedValue(book(), kFeb, 241), c(-25000));
    // A second save for the same account and month replaces the value rather than adding a row.
    budget::saveValue(book(), kFeb, 241, c(-30000));
    EXPECT_EQ(budgetOf(kFeb), (std::map<int, qint64>{{241, -30000}}));
    EXPECT_TRUE(budget::hasBudget(book(), kFeb));
    // Saving zero removes the month's last row, so the month no longer has a budget.
    budget::saveValue(book(), kFeb, 241, Money());
    EXPECT_TRUE(budgetOf(kFeb).empty());
    EXPECT_FALSE(budget::hasBudget(book(), kFeb));
}

// ---------------------------------------------------------------- CSV and print view

TEST(BudgetCsv, LinesAsTheFileLaysThemOut)
{
    OrcRow group, title, leaf;
    group.ExtCta = "2";
    group.Nv = 1;
    group.Descricao = "Saídas/Despesas";
    group.ValorOrcado = c(-123450);
    group.Realizado = c(-60000);
    title.ExtCta = "2.02";
    title.Nv = 2;
    title.Descricao = "Alimentação";
    leaf.ExtCta = "2.02.01";
    leaf.Nv = 3;
    leaf.CodRed = 221;
    leaf.Descricao = "Super \"mercado\"";
    leaf.ValorOrcado = c(-50000);
    leaf.Realizado = c(-45050);
    budget::OrcTotals totals{c(-123450), c(-60000)};
    const base::CsvWriter w =
        budget::budgetCsv({"0001", "Ana", "Recife/PE"}, " Orçamento [Fevereiro/2026]",
                          budget::columnTitles({2026, 2, 1}, false), {group, title, leaf}, totals);
    QStringDecoder dec("windows-1252");
    // The file is written in windows-1252 with CR LF line ends.
    QStringList lines = QString(dec.decode(w.bytes())).split("\r\n");
    ASSERT_EQ(lines.takeLast(), QString()); // the file ends with CR LF
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[3], QString(";;;;;;;"));
    EXPECT_EQ(lines[4], QString("0001  Ana;;;;;;;"));
    // Row cells are quoted and doubled quotes escape quotes within them. The group's balance is
    // -60000 + 123450 = 63450, shown as "634,5", and 60000/123450 gives 48,60%. The result line is
    // unquoted and uses thousands separators with two decimals.
    EXPECT_EQ(lines.mid(7),
              (QStringList{
                  "Orçamento [Fevereiro/2026];;;;;;;",
                  ";;;;;;;",
                  "Conta;Red;Nome da Conta;Valor Orçado;Realizado;% Realiz;Saldo  Fev.;",
                  ";;;;;;;",
                  "\"2.\";\"\";\"Saídas/Despesas\";\"-1234,5\";\"-600\";\"48,60%\";\"634,5\";",
                  "\"2.02\";\"\";\"Alimentação\";\"0\";\"0\";\"-   \";\"0\";",
                  "\"2.02.01\";\"221\";\"Super \"\"mercado\"\"\";\"-500\";\"-450,5\";"
                  "\"90,10%\";\"49,5\";",
                  ";;;;;;;",
                  ";;\"(=) Resultado do Mês\";-1.234,50;-600,00;48,60%;634,50;",
              }));
}

TEST(BudgetPrint, ViewAndTotalsAsTheReportReadsThem)
{
    OrcRow leaf;
    leaf.ExtCta = "2.02.01";
    leaf.Nv = 3;
    leaf.CodRed = 221;
    leaf.ValorOrcado = c(-50000);
    leaf.Realizado = c(-45050);
    const reports::DataView v = budget::orcView({leaf});
    ASSERT_EQ(v.rowCount(), 1);
    EXPECT_EQ(v.number(0, "ValorOrcado"), -500.0);
    // -450,50 - (-500,00) gives 49,5, and 45050/50000 gives 90,10%.
    EXPECT_EQ(v.number(0, "Saldo"), 49.5);
    EXPECT_EQ(v.text(0, "PercRealizado"), QString("90,10%"));
    EXPECT_EQ(v.text(0, "CodRed"), QString("221"));
    // The total parameter uses a dot and always two decimals: 7 centavos give "0.07".
    EXPECT_EQ(budget::totalParameter(c(-123405)), QString("-1234.05"));
    EXPECT_EQ(budget::totalParameter(c(7)), QString("0.07"));
}
