/*
 * Puts the working-period filter on the entries table and reads where an entry lies regardless of
 * that filter. Also reads and stores the user's SoPeriodo choice.
 */
#include "periodfilter.h"

#include <data/database.h>
#include <data/table.h>

namespace entries {

void filterToPeriod(data::Table &tbFin, const Period *p)
{
    // A missing period, or either bound invalid, clears the filter so every entry is listed.
    if (!p || !p->DtIni.isValid() || !p->DtFim.isValid())
        return tbFin.setFilter({});
    // Both bounds on Data alone, so every read of the list is a range of the Data index.
    tbFin.setFilter("Data >= ? AND Data <= ?", {p->DtIni, p->DtFim});
}

bool inPeriod(const Period &p, const QDate &day)
{
    return day.isValid() && p.DtIni.isValid() && p.DtFim.isValid() && day >= p.DtIni &&
           day <= p.DtFim;
}

std::optional<QDate> entryDateAnywhere(data::Database &db, const data::Table &tbFin, qint64 codigo)
{
    // This queries the table directly, so the filter set on `tbFin` plays no part.
    data::Statement st = db.prepare("SELECT Data FROM " + tbFin.sqlName() + " WHERE Codigo = ?");
    st.bind(1, codigo);
    if (!st.step())
        return std::nullopt;
    // Data is read as ISO text. An entry whose text does not parse gives an invalid QDate, not
    // nullopt.
    return QDate::fromString(st.column(0).toString(), Qt::ISODate);
}

bool periodOnly(const data::Table &tbUser)
{
    return tbUser.asBool("SoPeriodo");
}

void storePeriodOnly(data::Table &tbUser, bool on)
{
    tbUser.edit();
    tbUser.setValue("SoPeriodo", on);
    tbUser.post();
}

} // namespace entries
