/*
 * Builds chart data for the balance screen from trial balance and year map rows that are already
 * computed. The accounts chart and its drill both gather Bar values from the rows of one group and
 * pass them through toChart. toChart drops zero bars, orders the rest and keeps a list of codes
 * parallel to the categories, so a clicked bar can be mapped back to its row. The year chart reads
 * the movements of the group rows "1" and "2" from one map and, optionally, from a previous one.
 */
#include "chartfigures.h"

#include "accountlevels.h"

#include <base/dates.h>
#include <base/format.h>

#include <QSet>

#include <algorithm>
#include <map>

namespace ledger {

namespace {

struct Bar
{
    QString code;
    QString name;
    base::Money value;
};

QChar groupDigit(ChartSide side)
{
    return side == ChartSide::Expenses ? QChar('2') : QChar('1');
}

// The period's figure of a row on the chart: income as it stands, expenses turned positive.
base::Money sideValue(const BcteRow &r, ChartSide side)
{
    // Example: an expense row whose VariacaoSaldo is -150.00 yields a bar of 150.00.
    return side == ChartSide::Expenses ? -r.VariacaoSaldo : r.VariacaoSaldo;
}

QString sideTitle(ChartSide side)
{
    return side == ChartSide::Expenses ? "Despesas por conta" : "Receitas por conta";
}

// Largest first (a refund larger than the spending gives a negative bar, at the end); bars
// without movement are left out. Category names must differ (the axis keys them by text).
AccountsChart toChart(std::vector<Bar> bars, ChartSide side, const QString &title,
                      const QString &period, bool drillable)
{
    bars.erase(
        std::remove_if(bars.begin(), bars.end(), [](const Bar &b) { return b.value.isZero(); }),
        bars.end());
    // The stable sort keeps bars of equal value in the order of the trial balance rows.
    std::stable_sort(bars.begin(), bars.end(),
                     [](const Bar &a, const Bar &b) { return a.value > b.value; });
    AccountsChart out;
    charts::Chart &c = out.chart;
    c.title = title;
    c.period = period;
    c.kind = charts::Kind::HorizontalBars;
    c.shares = true;
    charts::Series s;
    s.name = side == ChartSide::Expenses ? "Despesas" : "Receitas";
    s.tone = side == ChartSide::Expenses ? charts::Tone::Expense : charts::Tone::Income;
    QSet<QString> used;
    for (const Bar &b : bars) {
        QString name = b.name.trimmed().isEmpty() ? b.code : b.name.trimmed();
        // A repeated name, including an empty one that fell back to its code, is made distinct by
        // appending the code in parentheses.
        if (used.contains(name))
            name += " (" + b.code + ")";
        used << name;
        c.categories << name;
        s.values.push_back(b.value.toDouble());
        c.drillable.push_back(drillable);
        out.codes << b.code;
    }
    c.series.push_back(std::move(s));
    // A chart that does not drill carries an empty drillable list rather than a list of false
    // flags.
    if (!drillable)
        c.drillable.clear();
    return out;
}

bool inSide(const BcteRow &r, ChartSide side)
{
    return r.ExtCta.startsWith(groupDigit(side));
}

} // namespace

QString missingBarCode(ChartSide side)
{
    return QString(groupDigit(side)) + ".??";
}

AccountsChart accountsChart(const TrialBalance &tb, ChartSide side, const QString &period)
{
    std::vector<Bar> bars;
    // This bar is always added, but toChart drops it when the missing accounts sum to zero.
    Bar missing{missingBarCode(side), missingTitle(), {}};
    for (const BcteRow &r : tb.rows) {
        if (!inSide(r, side))
            continue;
        if (r.Nv == 2)
            bars.push_back({r.ExtCta, r.TituloDescr, sideValue(r, side)});
        else if (r.Nv == 3 && r.missingFromChart)
            missing.value += sideValue(r, side);
    }
    bars.push_back(missing);
    return toChart(std::move(bars), side, sideTitle(side), period, true);
}

AccountsChart accountsDrill(const TrialBalance &tb, ChartSide side, const QString &code,
                            const QString &period)
{
    const bool missing = code == missingBarCode(side);
    QString title = sideTitle(side) + ": ";
    if (missing)
        title += missingTitle();
    else if (const BcteRow *t = tb.findExtCta(code))
        title += t->TituloDescr.trimmed().isEmpty() ? code : t->TituloDescr.trimmed();
    else
        title += code;
    std::vector<Bar> bars;
    for (const BcteRow &r : tb.rows) {
        if (r.Nv != 3 || !inSide(r, side))
            continue;
        // The trailing dot keeps code "2.02" from matching a row such as "2.020.01".
        // Missing-account bars also append the reduced code to their name to tell them apart.
        if (missing ? r.missingFromChart : !r.missingFromChart && r.ExtCta.startsWith(code + "."))
            bars.push_back(
                {r.ExtCta,
                 missing ? r.TituloDescr + " (" + QString::number(r.Cta) + ")" : r.TituloDescr,
                 sideValue(r, side)});
    }
    return toChart(std::move(bars), side, title, period, false);
}

charts::Chart yearChart(const YearMap &map, const YearMap *previous)
{
    const auto movements = [](const YearMap &m, const char *group) {
        // A map without the group row gives twelve zero months instead of failing.
        std::array<base::Money, 12> out{};
        if (const MapaRow *r = m.findExtCta(group))
            out = r->Mov;
        return out;
    };
    charts::Chart c;
    c.title = "O ano mês a mês";
    c.period = "Ano " + QString::number(map.AnoMapa);
    c.kind = charts::Kind::Bars;
    const std::array<base::Money, 12> income = movements(map, "1");
    const std::array<base::Money, 12> expenses = movements(map, "2");
    charts::Series in{"Receitas", charts::Tone::Income, {}, false, {}};
    charts::Series out{"Despesas", charts::Tone::Expense, {}, false, {}};
    charts::Series result{"Resultado", charts::Tone::Result, {}, true, {}};
    for (int k = 0; k < 12; ++k) {
        c.categories << base::formatDate(QDate(map.AnoMapa, k + 1, 1), "MMM/yy");
        in.values.push_back(income[size_t(k)].toDouble());
        out.values.push_back((-expenses[size_t(k)]).toDouble());
        // Expense movements are negative in the map, so adding them gives the result. For example,
        // income of 1000 and expenses of -600 give bars of 1000 and 600 and a result of 400.
        result.values.push_back((income[size_t(k)] + expenses[size_t(k)]).toDouble());
    }
    c.series = {in, out, result};
    // The previous year's result is added only when a map is given and has rows; it becomes a
    // fourth series, after the current year's three.
    if (previous && !previous->empty()) {
        const std::array<base::Money, 12> pin = movements(*previous, "1");
        const std::array<base::Money, 12> pout = movements(*previous, "2");
        charts::Series before{"Resultado " + QString::number(previous->AnoMapa),
                              charts::Tone::Previous,
                              {},
                              true,
                              {}};
        for (size_t k = 0; k < 12; ++k)
            before.values.push_back((pin[k] + pout[k]).toDouble());
        c.series.push_back(std::move(before));
    }
    return c;
}

} // namespace ledger
