/*
 * Pairs a data module's ledger book with the budget table's file name.
 */
#include "budgetbook.h"

#include <data/UDM.h>
#include <data/table.h>

namespace budget {

BudgetBook BudgetBook::of(data::TDM &dm)
{
    return {ledger::Book::of(dm), dm.tbOrc().fileName()};
}

} // namespace budget
