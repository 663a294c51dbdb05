/*
 * Turns the budget screen's rows into bar charts. yearToDate calls OrcView once for each month
 * from January and sums the rows that share a code, level and reduced code. budgetChart keeps one
 * side's rows: either the level-2 titles, or the level-3 accounts under one title. It drops empty
 * rows, sorts the rest, folds the tail into "Outras" and fills the "Orçado" and "Realizado" series
 * in matching order. The book overload reads the month or the year to date and returns only the
 * first view.
 */
#include "budgetchart.h"

#include <base/dates.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace budget {

using base::Money;

OrcMonth yearToDate(const BudgetBook &b, const QDate &dtIniOrc)
{
    // The date is moved to the first of its month so the loop stops exactly on it; 17 Mar 2026
    // reads 1 Jan, 1 Feb and 1 Mar, which is three OrcView calls.
    const QDate last(dtIniOrc.year(), dtIniOrc.month(), 1);
    OrcMonth out;
    out.DtIniOrc = QDate(last.year(), 1, 1);
    // 1 Mar plus one month minus one day gives 31 Mar, the last day of the chosen month.
    out.DtFimOrc = last.addMonths(1).addDays(-1);
    // The map is ordered by its key, so the output rows come out sorted by code, level and reduced
    // code rather than in the order the months listed them.
    std::map<std::tuple<QString, int, int>, OrcRow> sums;
    for (QDate m = out.DtIniOrc; m <= last; m = m.addMonths(1)) {
        const OrcMonth month = OrcView(b, m);
        for (const OrcRow &r : month.rows) {
            // The first month in which a key appears supplies the row's other fields, such as the
            // description and flags; later months only add to the two values.
            const auto [it, added] = sums.try_emplace({r.ExtCta, r.Nv, r.CodRed}, r);
            if (!added) {
                it->second.ValorOrcado += r.ValorOrcado;
                it->second.Realizado += r.Realizado;
            }
        }
        out.totals.ValorOrcado += month.totals.ValorOrcado;
        out.totals.Realizado += month.totals.Realizado;
        // These flags are true if any month in the range has them.
        out.hasBudget = out.hasBudget || month.hasBudget;
        out.hasEntries = out.hasEntries || month.hasEntries;
    }
    out.rows.reserve(sums.size());
    for (auto &[key, row] : sums)
        out.rows.push_back(std::move(row));
    return out;
}

QString chartPeriod(const QDate &dtIniOrc, ChartSpan span)
{
    if (span == ChartSpan::Mes)
        return monthCaption(dtIniOrc);
    const QString year = QString::number(dtIniOrc.year());
    if (dtIniOrc.month() == 1)
        return "Jan/" + year;
    return "Jan a " + base::formatDate(dtIniOrc, "MMM") + "/" + year;
}

namespace {

struct Bar
{
    QString code, label;
    double orc = 0, real = 0;
    bool drillable = false;
};

bool onSide(const OrcRow &r, ChartSide side)
{
    // Nv1 1 is the income side and 2 the expenses side; rows with any other Nv1 appear on neither
    // side.
    return r.Nv1 == (side == ChartSide::Receitas ? 1 : 2);
}

// What was budgeted or realised in the side's own direction: income as it is, expenses turned
// positive.
double sided(Money m, ChartSide side)
{
    // An expense held as -150.00 plots as 150; a refund larger than the spending comes out
    // negative.
    return side == ChartSide::Receitas ? m.toDouble() : -m.toDouble();
}

QString labelOf(const OrcRow &r)
{
    // A row missing from the chart is named by its reduced code, e.g. CodRed 57 gives "Conta 57
    // (não cadastrada)".
    if (r.missingFromChart)
        return "Conta " + QString::number(r.CodRed) + " (não cadastrada)";
    const QString d = r.Descricao.trimmed();
    return d.isEmpty() ? r.ExtCta : d;
}

bool under(const OrcRow &r, const QString &group)
{
    // The trailing full stop keeps the group "2.02" from also matching codes that begin with
    // "2.020".
    return r.Nv == 3 && !r.missingFromChart && r.ExtCta.startsWith(group + ".");
}

} // namespace

BudgetChart budgetChart(const std::vector<OrcRow> &rows, ChartSide side, const QString &period,
                        const QString &group)
{
    std::vector<Bar> bars;
    QString title = side == ChartSide::Receitas ? "Receitas" : "Despesas";
    for (const OrcRow &r : rows) {
        if (!onSide(r, side))
            continue;
        // With a group, the chart title becomes that level-2 row's label; otherwise it stays
        // Receitas or Despesas.
        if (!group.isEmpty() && r.Nv == 2 && r.ExtCta == group)
            title = labelOf(r);
        const bool wanted =
            group.isEmpty() ? r.Nv == 2 || (r.Nv == 3 && r.missingFromChart) : under(r, group);
        if (!wanted || (r.ValorOrcado.isZero() && r.Realizado.isZero()))
            continue;
        Bar b{r.ExtCta, labelOf(r), sided(r.ValorOrcado, side), sided(r.Realizado, side), false};
        // A title can be opened only if at least one account under it has a value, so opening one
        // never shows an empty chart.
        if (group.isEmpty() && r.Nv == 2)
            b.drillable = std::any_of(rows.begin(), rows.end(), [&](const OrcRow &c) {
                return under(c, r.ExtCta) && !(c.ValorOrcado.isZero() && c.Realizado.isZero());
            });
        bars.push_back(b);
    }
    // Bars are sorted in descending order by the larger of their two values; stable_sort keeps
    // ties in row order.
    std::stable_sort(bars.begin(), bars.end(), [](const Bar &a, const Bar &b) {
        return std::max(a.orc, a.real) > std::max(b.orc, b.real);
    });
    // With 20 bars and kMaxBars 15, bars 0 to 13 are kept and the six from index 14 are summed
    // into "Outras", giving 15 categories; "Outras" has an empty code and cannot be opened.
    if (int(bars.size()) > kMaxBars) {
        Bar rest{QString(), "Outras", 0, 0, false};
        for (size_t i = kMaxBars - 1; i < bars.size(); ++i) {
            rest.orc += bars[i].orc;
            rest.real += bars[i].real;
        }
        bars.resize(kMaxBars - 1);
        bars.push_back(rest);
    }

    BudgetChart out;
    charts::Chart &c = out.chart;
    c.title = "Orçado x Realizado (" + title + ")";
    c.period = period;
    c.kind = charts::Kind::HorizontalBars;
    charts::Series orc{"Orçado", charts::Tone::Budget, {}, false, {}};
    // Spending within its budget is drawn dark, so the bars over it stand out in red (in the
    // expense colour they would look alike); income is blue.
    charts::Series real{"Realizado",
                        side == ChartSide::Receitas ? charts::Tone::Income : charts::Tone::Result,
                        {},
                        false,
                        {}};
    for (const Bar &b : bars) {
        c.categories << b.label;
        out.codes << b.code;
        orc.values.push_back(b.orc);
        real.values.push_back(b.real);
        // Spending beyond its budget; income never is "over" it.
        real.marked.push_back(side == ChartSide::Despesas && b.real > b.orc + 0.005);
        c.drillable.push_back(b.drillable);
    }
    c.series = {std::move(orc), std::move(real)};
    return out;
}

charts::Chart budgetChart(const BudgetBook &b, const QDate &dtIniOrc, ChartSpan span,
                          ChartSide side)
{
    // The year to date calls OrcView once for each month up to the chosen one.
    const OrcMonth m = span == ChartSpan::Mes ? OrcView(b, dtIniOrc) : yearToDate(b, dtIniOrc);
    return budgetChart(m.rows, side, chartPeriod(dtIniOrc, span)).chart;
}

} // namespace budget
