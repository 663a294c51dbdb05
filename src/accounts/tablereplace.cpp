/*
 * Rewrites a table's whole contents in one transaction: it deletes every row, then inserts each
 * given row through one prepared statement whose columns follow the table definition. The table
 * object's controls stay disabled meanwhile. A scope guard refreshes the table object, moves it to
 * the first row and re-enables it, whether the commit happened or an exception skipped it.
 */
#include "tablereplace.h"

#include <data/database.h>
#include <data/table.h>

#include <base/error.h>

#include <QScopeGuard>

namespace accounts {

static QString insertStatement(const data::Table &table)
{
    QStringList cols, marks;
    for (const data::FieldDef &f : table.def().fields) {
        // Names are quoted, and this order sets the parameter positions that replaceRows binds.
        cols << data::quoteIdent(f.name);
        marks << "?";
    }
    return "INSERT INTO " + table.sqlName() + " (" + cols.join(", ") + ") VALUES (" +
           marks.join(", ") + ")";
}

void replaceRows(data::Database &db, data::Table &table, const std::vector<QVariantList> &rows)
{
    table.disableControls();
    // Whatever happens, the table object reads the file again: after a rollback its row list
    // must match the rows that are really there.
    const auto resync = qScopeGuard([&table] {
        // noThrow keeps a failing refresh from leaving the guard; during unwinding, a second
        // exception would end the program.
        base::noThrow("replaceRows: refresh", [&table] {
            table.refresh();
            table.first();
        });
        table.enableControls();
    });
    const auto &fields = table.def().fields;
    data::Transaction tr(db);
    db.exec("DELETE FROM " + table.sqlName());
    data::Statement insert = db.prepare(insertStatement(table));
    for (const QVariantList &row : rows) {
        // reset lets the same statement be stepped again for each row.
        insert.reset();
        for (int i = 0; i < int(fields.size()); ++i)
            insert.bind(i + 1, data::storageValue(fields[size_t(i)], row.value(i)));
        insert.step();
    }
    // An exception anywhere above never reaches this commit; the guard then reloads whatever is
    // stored.
    tr.commit();
}

} // namespace accounts
