/*
 * Turns a Chart's figures into the texts drawn and read around it: value-axis amounts, tick
 * positions, share percentages, category labels, a spoken description and a table of rows. Every
 * share is taken against total(), the sum of the first series alone. The functions keep no state,
 * and describe, categoryLabel and figureRows all go through amount and shareText, so an amount
 * reads the same in a label, the spoken text and the printed table.
 */
#include "chartdata.h"

#include <base/format.h>
#include <base/money.h>

#include <algorithm>
#include <cmath>

namespace charts {

namespace {

QString amount(double v)
{
    return base::formatMoney(base::Money::fromDouble(v));
}

// One decimal with a comma, the decimal dropped when it is 0: 1.2 -> "1,2", 12.0 -> "12".
QString oneDecimal(double v)
{
    // Rounds to tenths before the integer test, so the test sees the figure that is shown: 11.96
    // becomes 12.0 and prints "12", while 1.24 becomes 1.2 and prints "1,2".
    const double r = std::round(v * 10.0) / 10.0;
    if (r == std::floor(r))
        return QString::number(qint64(r));
    return QString::number(r, 'f', 1).replace('.', ',');
}

} // namespace

// Also true when there are no series or no values; any nonzero value, negative included, makes the
// chart non-empty.
bool Chart::empty() const
{
    for (const Series &s : series)
        for (double v : s.values)
            if (v != 0)
                return false;
    return true;
}

// Zero when there are no series; the later series never count.
double Chart::total() const
{
    double t = 0;
    if (!series.empty())
        for (double v : series.front().values)
            t += v;
    return t;
}

QString axisMoney(double value)
{
    const double a = std::fabs(value);
    // No sign when the figure rounds to zero: -0.3 shows as "R$ 0", not "-R$ 0".
    const QString sign = value < 0 && a >= 0.5 ? "-" : "";
    // Example: 999,960 passes 999.95e3 and shows "1 mi", because 0.99996 rounds to 1.0, instead of
    // "1000 mil"; 999,400 stays "999,4 mil".
    QString text;
    // The unit changes where the rounded figure would reach 1000 of the smaller one.
    if (a >= 999.95e6)
        text = oneDecimal(a / 1e9) + " bi";
    else if (a >= 999.95e3)
        text = oneDecimal(a / 1e6) + " mi";
    else if (a >= 999.5)
        text = oneDecimal(a / 1e3) + " mil";
    else
        text = QString::number(qint64(std::round(a)));
    return sign + "R$ " + text;
}

QString shareText(double value, double total)
{
    // A zero total gives "-" instead of dividing by zero.
    if (total == 0)
        return "-";
    return base::formatNumber(value / total * 100.0, "#,##0.0") + "%";
}

std::vector<double> axisTicks(double low, double high, int maxTicks)
{
    // Widening both ends to take in zero makes zero a multiple of the step between first and last,
    // so the axis has a tick at 0.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (maxTicks < 1)
        maxTicks = 1;
    // Only when both ends are zero (all values 0, or none): a fixed 0 to 1 axis.
    if (high - low <= 0)
        return {0.0, 1.0};
    // Example: low 0, high 1234, six ticks: raw 205.67 and magnitude 100; 1 and 2 times 100 are
    // too small, so step is 250, first is 0 and last is 1250, giving 0, 250 … 1250.
    const double raw = (high - low) / maxTicks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= f * magnitude) {
            step = f * magnitude;
            break;
        }
    const double first = std::floor(low / step) * step;
    const double last = std::ceil(high / step) * step;
    std::vector<double> ticks;
    // The half-step slack keeps the last tick when repeated additions leave t a little above last.
    for (double t = first; t <= last + step / 2; t += step)
        ticks.push_back(std::fabs(t) < step / 1e6 ? 0.0 : t);
    if (ticks.size() < 2)
        ticks.push_back(ticks.back() + step);
    return ticks;
}

QString categoryLabel(const Chart &c, int i)
{
    const QString name = c.categories.value(i);
    // The plain name unless the chart shows shares and the first series has a value at i;
    // QStringList::value gives an empty name for an out-of-range i.
    if (!c.shares || c.series.empty() || i < 0 || size_t(i) >= c.series.front().values.size())
        return name;
    const double v = c.series.front().values[size_t(i)];
    return name + "  " + amount(v) + " (" + shareText(v, c.total()) + ")";
}

QString describe(const Chart &c)
{
    QStringList lines;
    lines << (c.period.isEmpty() ? c.title : c.title + " — " + c.period);
    // An empty chart gets one fixed line instead of a line per category.
    if (c.empty()) {
        lines << "Nenhum valor no período.";
        return lines.join('\n');
    }
    for (int i = 0; i < c.categories.size(); ++i) {
        QStringList parts;
        for (const Series &s : c.series) {
            // A series shorter than the categories is left out for that category rather than shown
            // as zero.
            if (size_t(i) >= s.values.size())
                continue;
            // The series name comes first only when there are several series to tell apart.
            QString part =
                (c.series.size() > 1 ? s.name + " " : QString()) + amount(s.values[size_t(i)]);
            // marked may be empty or shorter than values; only a true entry adds the over-budget
            // note.
            if (size_t(i) < s.marked.size() && s.marked[size_t(i)])
                part += " (acima do orçado)";
            parts << part;
        }
        QString line = c.categories[i] + ": " + parts.join("; ");
        if (c.shares && !c.series.empty())
            line += " (" + shareText(c.series.front().values[size_t(i)], c.total()) + ")";
        lines << line;
    }
    if (c.shares)
        lines << "Total: " + amount(c.total());
    return lines.join('\n');
}

std::vector<QStringList> figureRows(const Chart &c, const QString &categoryCaption)
{
    std::vector<QStringList> rows;
    QStringList head{categoryCaption};
    for (const Series &s : c.series)
        head << s.name;
    if (c.shares)
        head << "%";
    rows.push_back(head);
    for (int i = 0; i < c.categories.size(); ++i) {
        QStringList row{c.categories[i]};
        for (const Series &s : c.series)
            row << (size_t(i) < s.values.size() ? amount(s.values[size_t(i)]) : QString());
        if (c.shares && !c.series.empty())
            row << shareText(c.series.front().values[size_t(i)], c.total());
        rows.push_back(row);
    }
    if (c.shares && !c.series.empty())
        rows.push_back({"Total", amount(c.total()), "100,0%"});
    return rows;
}

} // namespace charts
