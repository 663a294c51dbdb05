// The net worth seen from the asset register: the cash accounts' balance (group 0 of the trial
// balance) plus the assets' value, on the working period's last day and at the end of each of
// the last months. The assets' value is the one the page's totals show (SlAtuBens of
// CalcularValorDosBens: every acquisition and every change by its kind's sign up to the day);
// month by month it is read in one grouped pass per table, whatever the number of months.
#pragma once

#include "assetstore.h"
#include "valuation.h"

#include <charts/chartdata.h>
#include <ledger/book.h>
#include <ledger/networth.h>

#include <base/money.h>

#include <QDate>

#include <vector>

namespace assets {

// The net worth of the period dtIni..dtFim: the trial balance's cash row and the page's totals
// (SlAntBens on the day before dtIni, SlAtuBens on dtFim). Throws base::StorageError.
ledger::NetWorth periodNetWorth(const ledger::Book &book, QDate dtIni, QDate dtFim,
                                const AssetTotals &totals);

// Every asset's value summed at the end of each of `months` months, the last being `last`'s
// month, oldest first: equal to CalcularValorDosBens(...).SlAtuBens with that month's last day
// as DtFim. Throws base::StorageError.
std::vector<base::Money> assetsAtMonthEnds(const Register &r, QDate last, int months);

struct WorthPoint
{
    QDate date; // the month's last day
    base::Money cash, assets, total;
};

// The net worth at the end of each of `months` months, the last being `lastMonth`'s month, oldest
// first: cash from ledger::cashAtMonthEnds, assets from assetsAtMonthEnds. Throws
// base::StorageError.
std::vector<WorthPoint> netWorthByMonth(const ledger::Book &book, const Register &r,
                                        QDate lastMonth, int months);

// The line chart "Evolução do Patrimônio" of the points: categories "Jan/26", one series
// "Patrimônio" in the net worth's colour.
charts::Chart netWorthChart(const std::vector<WorthPoint> &points);
// The same, read from the book and the register.
charts::Chart netWorthChart(const ledger::Book &book, const Register &r, QDate lastMonth,
                            int months);

} // namespace assets
