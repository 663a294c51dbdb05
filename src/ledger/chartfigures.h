// The balance screen's charts as plain figures, made from the rows its tables already show (the
// trial balance of the period and the year maps), never from a computation of their own: the
// expenses or the income of the period by title account (level 2) with a drill to the accounts
// (level 3), and the year month by month. Nothing here draws; charts/chartpanel.h does.
#pragma once

#include "trialbalance.h"
#include "yearmap.h"

#include <charts/chartdata.h>

#include <QString>
#include <QStringList>

namespace ledger {

// Which side of the period the accounts chart shows: group 2 (expenses, as positive amounts)
// or group 1 (income).
enum class ChartSide { Expenses, Income };

// The title accounts of one side: the chart and, beside each bar, the code it stands for
// ("2.02"; missingBarCode() for the accounts the chart of accounts lacks), so a drill knows
// which rows to open.
struct AccountsChart
{
    charts::Chart chart;
    QStringList codes;
};

// "2.??": the bar that gathers the side's accounts missing from the chart of accounts ("G.??.??"
// rows, counted in their group but in no title), so that the bars add up to the group's figure.
QString missingBarCode(ChartSide side);

// The side's level-2 rows of `tb` with their movement in the period (VariacaoSaldo; expenses
// turned positive), plus the bar of the missing accounts, as horizontal bars with their shares,
// largest first; rows without movement are left out. Title "Despesas por conta" or "Receitas por
// conta", `period` as given (the screen's period caption). Every bar drills.
AccountsChart accountsChart(const TrialBalance &tb, ChartSide side, const QString &period);

// The level-3 rows below the bar of code `code` (a title "2.02" or missingBarCode()), the same
// way; title "Despesas por conta: " + the title's name. No bar drills further.
AccountsChart accountsDrill(const TrialBalance &tb, ChartSide side, const QString &code,
                            const QString &period);

// The year of `map` month by month: "Receitas" (row "1": Mov), "Despesas" (row "2": -Mov) as
// bars and "Resultado" (income minus expenses) as a line, with "Resultado " + the previous year
// as a dashed line when `previous` has rows. Categories "Jan/26" ... "Dez/26"; title "O ano mês
// a mês", period "Ano 2026".
charts::Chart yearChart(const YearMap &map, const YearMap *previous);

} // namespace ledger
