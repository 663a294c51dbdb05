// A chart as plain figures: its title, period, categories and series, each value the very figure
// the screen's table shows beside it (the screens build a Chart from the rows they already
// computed, never from a second computation). The texts a chart carries are made here too: the
// Brazilian amounts of its value axis ("R$ 1,2 mil", "R$ 3,4 mi"), each bar's share, and the
// whole chart as text for a screen reader and for the figures printed under it.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace charts {

// How a chart is drawn: vertical bars by category (months, accounts), horizontal bars sorted by
// size (an account's share of the total), or lines over the categories (months).
enum class Kind { Bars, HorizontalBars, Lines };

// A series' colour by what it means; the screens and the printed page draw each the same way.
enum class Tone {
    Income,   // blue, as income figures are everywhere in the program
    Expense,  // red
    Result,   // black: income minus expenses
    Previous, // grey and dashed: the year before, for comparison
    Budget,   // grey bars: what was budgeted
    Worth     // dark blue: the net worth
};

struct Series
{
    QString name;
    Tone tone = Tone::Result;
    std::vector<double> values; // one per category
    bool asLine = false;        // a line over the bars of a Bars chart
    // Bars drawn in the expense colour whatever the tone (over budget); empty or one per value.
    std::vector<bool> marked;
};

struct Chart
{
    QString title;  // "Despesas por conta"
    QString period; // "Fevereiro/2007", "Ano 2026", "01/01/2026 a 31/12/2026"
    Kind kind = Kind::Bars;
    QStringList categories;
    std::vector<Series> series;
    // Horizontal bars: each category is labelled with its value and its share of the total.
    bool shares = false;
    // Categories that open a finer chart on a double click (the account groups of a drill);
    // empty when none does.
    std::vector<bool> drillable;

    bool empty() const;
    // A legend is drawn only when there is more than one series to tell apart.
    bool needsLegend() const { return series.size() > 1; }
    // The sum of the first series (the total the shares are of).
    double total() const;
};

// The value axis' text for an amount: "R$ 0", "R$ 950", "R$ 1,2 mil", "R$ 12 mil",
// "R$ 3,4 mi", "R$ 1,5 bi", negatives with a leading "-" ("-R$ 1,2 mil"). At most one decimal,
// dropped when it is 0.
QString axisMoney(double value);
// "23,4%" of `total`; "-" when the total is 0.
QString shareText(double value, double total);

// The value axis of figures from `low` to `high`: "nice" ticks (1, 2 or 2.5, 5 times a power of
// ten) covering both and zero, at most `maxTicks` intervals. At least two ticks.
std::vector<double> axisTicks(double low, double high, int maxTicks = 6);

// The label of category `i`: the category, with its full amount and share on a shares chart
// ("Alimentação  1.234,56 (23,4%)").
QString categoryLabel(const Chart &c, int i);

// The chart as text: title and period on the first line, then one line per category with each
// series' full amount ("Jan/26: Receitas 1.234,56; Despesas 987,65"). What a screen reader
// says and what is printed under the chart.
QString describe(const Chart &c);

// The figures as a table of texts: a header row (the category's caption, then each series'
// name, then "%" on a shares chart) and one row per category, amounts as "#,##0.00".
std::vector<QStringList> figureRows(const Chart &c, const QString &categoryCaption);

} // namespace charts
