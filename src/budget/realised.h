// The realised values of one month, as the budget compares and generates them: per income and
// expense account (reduced code above 100), its credits minus its debits. Read from the entries'
// kept totals when the file has them, else from the month's entries; both give the same figures.
#pragma once

#include "budgetbook.h"

#include <base/money.h>

#include <QDate>

#include <map>

namespace budget {

struct Realised
{
    // Every account some entry of the month moved, even when its credits and debits cancel out.
    std::map<int, base::Money> net;
    bool any() const { return !net.empty(); }
};

// The month whose first day is `month`. Throws base::StorageError when a table cannot be read.
Realised readRealised(const BudgetBook &b, const QDate &month);

} // namespace budget
