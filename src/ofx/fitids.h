// The bank's transaction ids (FITID) of imported statement rows, kept so that a statement read
// again shows its rows already in the book as "Já importado" and starts them left out.
//
// They live in the user's entries file, beside Tabela and its kept totals, as the table
// ImportadosOFX: one row per imported transaction that had an id, with the statement's bank
// (BANKID as shown, "0341") and account (ACCTID), the id, the date and the amount the bank gave
// (not the entry's, which the user may edit later), and the Codigo of the entry it became. Being
// in the entries file, the ids are the user's own, are written in the import's transaction, and
// travel with the file through every backup, restore and packing. A file that never received an
// import has no such table and reads as holding no id; the first import creates it.
//
// A transaction counts as imported when its bank, account, id, date and amount all match a kept
// row whose entry is still in the book: a bank that reuses an id for another date or amount, and
// a transaction whose entry the user deleted, are not.
#pragma once

#include <data/database.h>

#include <QString>

#include <optional>
#include <vector>

namespace data {
class Table;
} // namespace data

namespace ofx {

struct ImportRow;

// Where a statement's rows come from: the bank and account of its header.
struct StatementAccount
{
    QString bankId;
    QString accountId;
};

// "alias".ImportadosOFX of the entries table object `tbFin` (which must be open).
QString keptIdsTable(data::Database &db, const data::Table &tbFin);

// True when the entries file of `tbFin` holds the table of kept ids.
bool hasKeptIds(data::Database &db, const data::Table &tbFin);

// Sets ImportRow::importedCodigo of every row (0 for a row without id or not imported before),
// in place, and nothing else. Throws base::StorageError when the file cannot be read.
void markImported(data::Database &db, const data::Table &tbFin, const StatementAccount &account,
                  std::vector<ImportRow> &rows);

// Inside the caller's transaction: creates the table when the file has none and keeps the id
// of `row` (when it has one) as imported into the entry `codigo`.
class KeptIdWriter
{
public:
    KeptIdWriter(data::Database &db, const data::Table &tbFin, const StatementAccount &account);
    void keep(const ImportRow &row, qint64 codigo);

private:
    data::Database &m_db;
    QString m_table;
    StatementAccount m_account;
    std::optional<data::Statement> m_insert; // prepared at the first id kept
};

} // namespace ofx
