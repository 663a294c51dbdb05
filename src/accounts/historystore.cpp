/*
 * Reads, checks and replaces the standard histories through SQL on TbHsto's table rather than
 * through the table object, so its filter and current record play no part. rows and codeTaken
 * query the database directly. replace turns each HstoRow into a value list in field order and
 * hands it to replaceRows, which does the delete and inserts in one transaction.
 */
#include "historystore.h"

#include "tablereplace.h"

#include <data/UDM.h>

namespace accounts {

HistoryStore::HistoryStore(data::TDM &dm) : m_dm(dm) {}

std::vector<HstoRow> HistoryStore::rows() const
{
    // rowid as the second key gives rows that share a code a stable order.
    data::Statement st = m_dm.db().prepare("SELECT Codigo, Descricao, Tipo FROM " +
                                           m_dm.tbHsto().sqlName() + " ORDER BY Codigo, rowid");
    std::vector<HstoRow> out;
    while (st.step())
        out.push_back(
            {st.column(0).toLongLong(), st.column(1).toString(), st.column(2).toString()});
    return out;
}

bool HistoryStore::codeTaken(qint64 codigo, qint64 exceptRowId) const
{
    // LIMIT 1 because existence is enough; the result is valid only when some row matched, which
    // isValid turns into the answer.
    return m_dm.db()
        .scalar("SELECT 1 FROM " + m_dm.tbHsto().sqlName() +
                    " WHERE Codigo = ? AND rowid <> ? LIMIT 1",
                {qlonglong(codigo), qlonglong(exceptRowId)})
        .isValid();
}

void HistoryStore::replace(const std::vector<HstoRow> &rows)
{
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    // The order Codigo, Descricao, Tipo must follow TbHsto's field definition, since replaceRows
    // binds each value by its position.
    for (const HstoRow &r : rows)
        values.push_back({qlonglong(r.codigo), r.descricao, r.tipo});
    replaceRows(m_dm.db(), m_dm.tbHsto(), values);
}

} // namespace accounts
