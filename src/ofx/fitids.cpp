#include "fitids.h"

#include "importer.h"

#include <data/table.h>

#include <QStringList>

namespace ofx {

namespace {

const char *const kTable = "ImportadosOFX";

QString schemaOf(data::Database &db, const data::Table &tbFin)
{
    return db.aliasOf(tbFin.fileName());
}

} // namespace

QString keptIdsTable(data::Database &db, const data::Table &tbFin)
{
    return data::quoteIdent(schemaOf(db, tbFin)) + '.' + kTable;
}

bool hasKeptIds(data::Database &db, const data::Table &tbFin)
{
    return db.scalar("SELECT count(*) FROM " + data::quoteIdent(schemaOf(db, tbFin)) +
                         ".sqlite_master WHERE type = 'table' AND name = ?",
                     {QString(kTable)})
               .toLongLong() > 0;
}

// One statement per chunk of rows: a VALUES list of (row, id, date, centavos) joined to the kept
// ids over their key (bank, account, id, date, amount), keeping those whose entry still exists.
// CROSS JOIN keeps the rows as the outer loop, so each one is a seek in the key, whatever the
// number of ids kept.
void markImported(data::Database &db, const data::Table &tbFin, const StatementAccount &account,
                  std::vector<ImportRow> &rows)
{
    for (ImportRow &r : rows)
        r.importedCodigo = 0;
    if (!hasKeptIds(db, tbFin))
        return;
    std::vector<size_t> withId;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].row.FitId.isEmpty())
            withId.push_back(i);
    constexpr size_t kChunk = 240; // 4 parameters a row + 2, inside SQLite's 999
    for (size_t start = 0; start < withId.size(); start += kChunk) {
        const size_t end = std::min(withId.size(), start + kChunk);
        QStringList values;
        QVariantList params;
        for (size_t k = start; k < end; ++k) {
            values << "(?,?,?,?)";
            const StagingRow &s = rows[withId[k]].row;
            params << qint64(withId[k]) << s.FitId << s.Data.toString("yyyy-MM-dd")
                   << s.Valor.centavos();
        }
        params << account.bankId << account.accountId; // after the list, as in the text
        data::Statement st =
            db.prepare("WITH r(i, f, d, v) AS (VALUES " + values.join(',') +
                       ") SELECT r.i, max(k.Codigo) FROM r CROSS JOIN " + keptIdsTable(db, tbFin) +
                       " k ON k.Banco = ? AND k.Conta = ? AND k.FitId = r.f AND k.Data = r.d AND"
                       " k.Valor = r.v WHERE EXISTS (SELECT 1 FROM " +
                       tbFin.sqlName() + " e WHERE e.Codigo = k.Codigo) GROUP BY r.i");
        st.bindAll(params);
        while (st.step())
            rows[size_t(st.column(0).toLongLong())].importedCodigo = st.column(1).toLongLong();
    }
}

KeptIdWriter::KeptIdWriter(data::Database &db, const data::Table &tbFin,
                           const StatementAccount &account)
    : m_db(db), m_table(keptIdsTable(db, tbFin)), m_account(account)
{
}

void KeptIdWriter::keep(const ImportRow &row, qint64 codigo)
{
    if (row.row.FitId.isEmpty())
        return;
    if (!m_insert) {
        m_db.exec("CREATE TABLE IF NOT EXISTS " + m_table +
                  " (Banco TEXT NOT NULL, Conta TEXT NOT NULL, FitId TEXT NOT NULL,"
                  " Data TEXT NOT NULL, Valor INTEGER NOT NULL, Codigo INTEGER NOT NULL,"
                  " PRIMARY KEY (Banco, Conta, FitId, Data, Valor, Codigo)) WITHOUT ROWID");
        m_insert.emplace(m_db.prepare("INSERT INTO " + m_table +
                                      " (Banco, Conta, FitId, Data, Valor, Codigo)"
                                      " VALUES (?,?,?,?,?,?)"));
    }
    m_insert->reset();
    m_insert->bindAll({m_account.bankId, m_account.accountId, row.row.FitId,
                       row.row.Data.toString("yyyy-MM-dd"), row.row.Valor.centavos(), codigo});
    m_insert->step();
}

} // namespace ofx
