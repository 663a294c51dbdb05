// The net worth: what the household has in its cash accounts (group 0) plus what its assets are
// worth, on a day. The cash part is the trial balance's own group-0 figure (or, month by month,
// the same sums from the kept totals); the assets' value comes from the register, which lives
// above this folder, so callers pass it in.
#pragma once

#include "book.h"
#include "trialbalance.h"

#include <base/money.h>

#include <QDate>
#include <QString>

#include <vector>

namespace ledger {

struct NetWorth
{
    QDate date;               // the period's last day
    base::Money cash, assets; // on `date`
    base::Money total;        // cash + assets
    base::Money variation;    // total minus the same figure on the day before the period
    base::Money cashBefore, assetsBefore;
};

// From the trial balance of a period (its row "0": the cash accounts' opening and closing
// balances) and the assets' value on the day before the period and on its last day.
NetWorth netWorthOf(const TrialBalance &tb, const QDate &dtFim, base::Money assetsBefore,
                    base::Money assetsAtEnd);

// "Patrimônio em 31/12/2026"
QString netWorthCaption(const QDate &d);
// "Patrimônio em 31/12/2026: 12.345,67 (variação no período: -1.234,56)", the line the prints
// carry.
QString netWorthLine(const NetWorth &w);

// The cash accounts' balance at the end of each of `months` months, the last being `last`'s
// month (the first value is the oldest month), from the kept totals when the book has them (one
// grouped read, whatever the book's size) and from the entries otherwise. Equal to the trial
// balance's row "0" closing balance at each month's end. Throws base::StorageError.
std::vector<base::Money> cashAtMonthEnds(const Book &book, const QDate &last, int months);

} // namespace ledger
