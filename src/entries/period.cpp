/*
 * Date arithmetic for the working month, the closed-until rule and the interval check, plus the
 * reads and writes of the signed-in user's DtMin and FechadoAte. Every write goes through
 * saveUserFields, one edit and one post per call.
 */
#include "period.h"

#include <base/error.h>
#include <data/table.h>

namespace entries {

DateRange CalcularMes(const QDate &d)
{
    // An invalid date yields both ends invalid.
    if (!d.isValid())
        return {};
    const QDate ini(d.year(), d.month(), 1);
    // daysInMonth covers leap years: any day of February in a leap year gives the 1st to the 29th.
    return {ini, QDate(d.year(), d.month(), d.daysInMonth())};
}

DateRange yearOf(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

bool entryClosed(const QDate &data, const QDate &fechadoAte)
{
    // Equality closes: an entry dated exactly on the closed-until date is closed.
    return data.isValid() && fechadoAte.isValid() && fechadoAte >= data;
}

QDate defaultFechadoAte(const QDate &today)
{
    // Any day of year Y gives 31 December of Y-2.
    return QDate(today.year() - 2, 12, 31);
}

QString intervalProblem(const QDate &ini, const QDate &fim)
{
    // An invalid start or end is not reported; only an end strictly before a valid start is.
    if (ini.isValid() && fim.isValid() && fim < ini)
        return "Data Final deve ser maior ou igual\r\na Data Inicial. Por favor, verifique!";
    return {};
}

QDate fechadoAte(const data::Table &tbUser)
{
    return tbUser.asDate("FechadoAte");
}

// Writes fields of the signed-in user's record and posts them at once.
static void saveUserFields(data::Table &tbUser, const QList<std::pair<QString, QVariant>> &fields)
{
    // Nothing to write means no edit, so the record is not left in edit state.
    if (fields.isEmpty())
        return;
    tbUser.edit();
    for (const auto &[name, value] : fields)
        tbUser.setValue(name, value);
    tbUser.post();
}

void applyUserDefaults(data::Table &tbUser, const QDate &today)
{
    QList<std::pair<QString, QVariant>> fields;
    // Only empty fields are filled, and both are posted together.
    if (tbUser.isNull("DtMin"))
        fields.append({"DtMin", today});
    if (tbUser.isNull("FechadoAte"))
        fields.append({"FechadoAte", defaultFechadoAte(today)});
    saveUserFields(tbUser, fields);
}

Period restoreUserPeriod(const data::Table &tbUser)
{
    // An empty DtMin gives both period ends invalid.
    const DateRange m = CalcularMes(tbUser.asDate("DtMin"));
    return {m.ini, m.fim};
}

void adoptChosenPeriod(Period &p, data::Table &tbUser, const DateRange &month)
{
    // An invalid month returns before anything is saved.
    QUORVILA_SOFT_ASSERT(month.ini.isValid() && month.fim.isValid(), return );
    // The save comes before `p` is assigned, so a throwing post leaves `p` as it was.
    saveUserFields(tbUser, {{"DtMin", month.ini}});
    p = {month.ini, month.fim};
}

} // namespace entries
