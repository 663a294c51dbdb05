// "Só o período": the main window's list of entries kept to the working month. The filter it
// puts on the entries table object, whether a day lies in the period, where an entry lies
// whatever the list shows, and the signed-in user's choice (TbUser.SoPeriodo). The list's
// screen behaviour (the box, the find panel, the writes) is entrylistcommands.h's.
#pragma once

#include "period.h"

#include <optional>

namespace data {
class Database;
class Table;
} // namespace data

namespace entries {

// Lists only the entries dated DtIni..DtFim of `p` (every entry when `p` is null), through the
// Data index. The row count follows; the first row of the order becomes current.
void filterToPeriod(data::Table &tbFin, const Period *p);
// Whether `day` lies in DtIni..DtFim (false for an invalid day or period).
bool inPeriod(const Period &p, const QDate &day);
// The Data of entry `codigo` (the entries' key) whatever filter the table has; nullopt when the
// book has no such entry.
std::optional<QDate> entryDateAnywhere(data::Database &db, const data::Table &tbFin, qint64 codigo);

// The user's choice: true when the list shows only the period. Empty (a book written before the
// choice existed, a new user) is false.
bool periodOnly(const data::Table &tbUser);
// Stores the choice in the signed-in user's record at once. Throws base::StorageError when the
// post fails, with `tbUser` left in edit state.
void storePeriodOnly(data::Table &tbUser, bool on);

} // namespace entries
