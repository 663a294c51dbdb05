/*
 * Reads the chart, the standard histories and the entries through prepared statements with bound
 * values, plus one update that confirms every entry. findAccount and findStandardHistory attach
 * the table's file for the call and query it under the guard's name; the other functions use the
 * table's own sqlName. historyCodeFromText reads only the text it is given.
 */
#include "lookups.h"

#include <data/database.h>
#include <data/table.h>

#include <QRegularExpression>

namespace entries {

std::optional<AccountRef> findAccount(data::Database &db, const data::Table &tbCta, qint64 codRed)
{
    // A code of zero or below returns before the database is touched.
    if (codRed <= 0)
        return std::nullopt;
    data::AttachGuard cta(db, tbCta.fileName());
    // When several accounts share a reduced code, ORDER BY with LIMIT 1 makes the lowest CodCta
    // win.
    data::Statement st = db.prepare("SELECT CodCta, Descricao, DescParaHsto FROM " + cta.table() +
                                    " WHERE CodRed=? ORDER BY CodCta LIMIT 1");
    st.bind(1, codRed);
    if (!st.step())
        return std::nullopt;
    return AccountRef{st.column(0).toString(), st.column(1).toString(), st.column(2).toString()};
}

std::optional<QString> findStandardHistory(data::Database &db, const data::Table &tbHsto,
                                           qint64 codigo)
{
    data::AttachGuard hsto(db, tbHsto.fileName());
    data::Statement st = db.prepare("SELECT Descricao FROM " + hsto.table() + " WHERE Codigo=?");
    st.bind(1, codigo);
    if (!st.step())
        return std::nullopt;
    return st.column(0).toString();
}

void markAllConfirmed(data::Database &db, const data::Table &tbFin)
{
    db.exec("UPDATE " + tbFin.sqlName() + " SET Confirmado = 1");
}

StartingAccounts startingAccounts(data::Database &db, const data::Table &tbCta)
{
    const QString first = "SELECT CodCta FROM " + tbCta.sqlName() + " WHERE CodRed>0";
    // CodCta is compared as text, so ">='1'" keeps codes that sort at or after "1": "0.01.01" is
    // left out and "1.01" is kept.
    return {db.scalar(first + " ORDER BY CodCta LIMIT 1").toString(),
            db.scalar(first + " AND CodCta>='1' ORDER BY CodCta LIMIT 1").toString()};
}

std::optional<qint64> historyCodeFromText(const QString &text)
{
    QString t = text;
    // Every whitespace character goes, not just the ends: " 12 3 " becomes "123".
    t.remove(QRegularExpression("\\s"));
    // At most 18 digits, so toLongLong cannot overflow qint64, whose largest value has 19 digits.
    static const QRegularExpression whole("^[-+]?\\d{1,18}$");
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

} // namespace entries
