// The budget against its realised values as a chart, built from the very rows the budget screen's
// table shows (OrcView): for the expenses or the income, one pair of horizontal bars per account,
// "Orçado" (grey) and "Realizado" (income blue; expenses dark, those over their budget marked and
// drawn red), sorted by the larger of the two. The first view has the level-2 titles (and any
// account the chart lacks), each opening its level-3 accounts; at most kMaxBars categories, the
// smallest summed into "Outras". The year to date sums the months from January, account by account,
// with the same rows.
#pragma once

#include "orcview.h"

#include <charts/chartdata.h>

#include <QDate>
#include <QStringList>

#include <vector>

namespace budget {

enum class ChartSide { Despesas, Receitas };
enum class ChartSpan { Mes, Ano }; // the month, or January to the month

inline constexpr int kMaxBars = 15;

// The months January..dtIniOrc's month of its year, each read by OrcView and summed row by row
// (by code, level and reduced code); DtIniOrc is January's first day and DtFimOrc the month's
// last. Throws base::StorageError.
OrcMonth yearToDate(const BudgetBook &b, const QDate &dtIniOrc);

// "Março/2026" for the month; "Jan a Mar/2026" for the year to date ("Jan/2026" in January).
QString chartPeriod(const QDate &dtIniOrc, ChartSpan span);

struct BudgetChart
{
    charts::Chart chart;
    // The ExtCta each category stands for ("2.02", "2.02.01"); empty for "Outras".
    QStringList codes;
};

// The chart of `rows` (an OrcMonth's rows) for one side: the level-2 titles when `group` is
// empty, else the level-3 accounts under the title `group` ("2.02"). Accounts and titles with
// neither budget nor realised value are left out. Values are positive for what was budgeted or
// realised in the side's own direction (an expense refund beyond the spending is negative).
BudgetChart budgetChart(const std::vector<OrcRow> &rows, ChartSide side, const QString &period,
                        const QString &group = {});

// The chart of the month (or the year to date) read from the book: the first view.
charts::Chart budgetChart(const BudgetBook &b, const QDate &dtIniOrc, ChartSpan span,
                          ChartSide side);

} // namespace budget
