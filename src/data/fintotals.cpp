/*
 * Keeps per-month, per-account totals inside an attached entries file and checks them.
 * createSchema makes the tables Totais and TotaisInfo plus three triggers on the inner table. The
 * trigger bodies are put together from addRow, removeRow, sideAmount and infoUpdate. rebuild drops
 * and recreates all of this, then fills both tables from the current entries in one transaction;
 * drop only removes it. ensure asks inPlace whether all five objects exist at kVersion and
 * matchesEntries whether the header agrees with the totals and the entry count, and it rebuilds
 * when either says no or throws.
 */
#include "fintotals.h"

#include "database.h"

#include <base/error.h>

namespace data::fintotals {

namespace {

// Stored in TotaisInfo.Versao. inPlace and matchesEntries treat any other value as stale, which
// forces a rebuild.
constexpr int kVersion = 1;
const char *const kTriggers[] = {"TotaisIncluir", "TotaisAlterar", "TotaisExcluir"};

// The quoted schema plus a dot: the prefix for every object name in that file.
QString q(const QString &schema)
{
    return quoteIdent(schema) + '.';
}

// The statements that add the row NEW to the totals, or take the row OLD out of them (`sign`
// "+" or "-"). A side counts when the entry has a date and that side an account.
QString addRow()
{
    // An upsert keyed on (Mes, Cta), where Mes is the first seven characters of Data. The first
    // side for a month and account inserts a row, and later ones add to Deb or Cred and raise N by
    // one. When CtaDeb equals CtaCred, both statements hit the same row, so Deb and Cred both grow
    // and N grows by 2.
    return "INSERT INTO Totais (Mes, Cta, Deb, N) SELECT substr(NEW.Data, 1, 7), NEW.CtaDeb,"
           " coalesce(NEW.Valor, 0), 1 WHERE NEW.Data IS NOT NULL AND NEW.CtaDeb IS NOT NULL"
           " ON CONFLICT (Mes, Cta) DO UPDATE SET Deb = Deb + excluded.Deb, N = N + 1;"
           " INSERT INTO Totais (Mes, Cta, Cred, N) SELECT substr(NEW.Data, 1, 7), NEW.CtaCred,"
           " coalesce(NEW.Valor, 0), 1 WHERE NEW.Data IS NOT NULL AND NEW.CtaCred IS NOT NULL"
           " ON CONFLICT (Mes, Cta) DO UPDATE SET Cred = Cred + excluded.Cred, N = N + 1;";
}

QString removeRow()
{
    // Rows whose N falls to 0 stay in Totais with zero amounts; nothing deletes them.
    return "UPDATE Totais SET Deb = Deb - coalesce(OLD.Valor, 0), N = N - 1"
           " WHERE OLD.Data IS NOT NULL AND Mes = substr(OLD.Data, 1, 7) AND Cta = OLD.CtaDeb;"
           " UPDATE Totais SET Cred = Cred - coalesce(OLD.Valor, 0), N = N - 1"
           " WHERE OLD.Data IS NOT NULL AND Mes = substr(OLD.Data, 1, 7) AND Cta = OLD.CtaCred;";
}

// The amount one side of a row adds to SomaDeb or SomaCred.
QString sideAmount(const char *row, const char *cta)
{
    // The amount when the row has a date and that side has an account, else 0. This matches the
    // WHERE clauses of addRow and removeRow, so SomaDeb keeps equal to sum(Deb).
    return QString("CASE WHEN %1.Data IS NOT NULL AND %1.%2 IS NOT NULL THEN coalesce(%1.Valor, 0)"
                   " ELSE 0 END")
        .arg(row, cta);
}

QString infoUpdate(const QString &count, const QString &deb, const QString &cred)
{
    // Each argument is an SQL fragment appended to its column. The count " + 1" gives Lancamentos
    // = Lancamentos + 1, and an empty fragment leaves the column unchanged.
    return "UPDATE TotaisInfo SET Lancamentos = Lancamentos" + count + ", SomaDeb = SomaDeb" + deb +
           ", SomaCred = SomaCred" + cred + ";";
}

void createSchema(Database &db, const QString &schema)
{
    const QString s = q(schema);
    // WITHOUT ROWID keeps the rows keyed by (Mes, Cta) itself, the key every trigger looks up.
    db.exec(
        "CREATE TABLE " + s +
        "Totais (Mes TEXT NOT NULL, Cta INTEGER NOT NULL, Deb INTEGER NOT NULL DEFAULT 0,"
        " Cred INTEGER NOT NULL DEFAULT 0, N INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (Mes, Cta))"
        " WITHOUT ROWID");
    db.exec("CREATE TABLE " + s +
            "TotaisInfo (Versao INTEGER NOT NULL, Lancamentos INTEGER NOT NULL,"
            " SomaDeb INTEGER NOT NULL, SomaCred INTEGER NOT NULL)");
    const QString newDeb = sideAmount("NEW", "CtaDeb"), newCred = sideAmount("NEW", "CtaCred");
    const QString oldDeb = sideAmount("OLD", "CtaDeb"), oldCred = sideAmount("OLD", "CtaCred");
    db.exec("CREATE TRIGGER " + s + "TotaisIncluir AFTER INSERT ON " + kInnerTable + " BEGIN " +
            addRow() + infoUpdate(" + 1", " + " + newDeb, " + " + newCred) + " END");
    // Fires only when a column the totals depend on changes. It takes OLD out and puts NEW in, so
    // a change of account moves the amount between rows while the entry count stays the same.
    db.exec("CREATE TRIGGER " + s +
            "TotaisAlterar AFTER UPDATE OF Data, CtaDeb, CtaCred, Valor ON " + kInnerTable +
            " BEGIN " + removeRow() + addRow() +
            infoUpdate("", " - " + oldDeb + " + " + newDeb, " - " + oldCred + " + " + newCred) +
            " END");
    db.exec("CREATE TRIGGER " + s + "TotaisExcluir AFTER DELETE ON " + kInnerTable + " BEGIN " +
            removeRow() + infoUpdate(" - 1", " - " + oldDeb, " - " + oldCred) + " END");
}

void dropSchema(Database &db, const QString &schema)
{
    const QString s = q(schema);
    // IF EXISTS lets rebuild and drop run on a file that holds any part of the schema, or none of
    // it.
    for (const char *t : kTriggers)
        db.exec("DROP TRIGGER IF EXISTS " + s + t);
    db.exec("DROP TABLE IF EXISTS " + s + "Totais");
    db.exec("DROP TABLE IF EXISTS " + s + "TotaisInfo");
}

// True when the header and the totals agree with each other and with the entries' row count.
bool matchesEntries(Database &db, const QString &schema)
{
    Statement info = db.prepare("SELECT count(*), max(Versao), max(Lancamentos), max(SomaDeb),"
                                " max(SomaCred) FROM " +
                                infoTable(schema));
    // Exactly one header row at kVersion is required. An empty or duplicated TotaisInfo fails
    // here.
    if (!info.step() || info.column(0).toLongLong() != 1 || info.column(1).toLongLong() != kVersion)
        return false;
    const QVariant rows = info.column(2), deb = info.column(3), cred = info.column(4);
    // Naming every column also checks the table's layout: one without them fails to prepare.
    Statement sums = db.prepare("SELECT coalesce(sum(Deb), 0) = ?1 AND coalesce(sum(Cred), 0) = ?2"
                                " AND count(N) = count(Mes) + count(Cta) - count(*) FROM " +
                                totalsTable(schema));
    // SQLite compares the header's sums itself, so a result of 1 means both match.
    sums.bindAll({deb, cred});
    if (!sums.step() || sums.column(0).toLongLong() != 1)
        return false;
    // The only look at the inner table. A file whose entries changed without the triggers fails
    // this count.
    const QVariant count = db.scalar("SELECT count(*) FROM " + q(schema) + kInnerTable);
    return count.toLongLong() == rows.toLongLong();
}

} // namespace

QString totalsTable(const QString &schema)
{
    return q(schema) + "Totais";
}

QString infoTable(const QString &schema)
{
    return q(schema) + "TotaisInfo";
}

bool inPlace(Database &db, const QString &schema)
{
    const QVariant objects = db.scalar(
        "SELECT count(*) FROM " + q(schema) +
            "sqlite_master WHERE (type = 'table' AND name IN ('Totais', 'TotaisInfo')) OR (type = "
            "'trigger' AND tbl_name = ?1 AND name IN ('TotaisIncluir', 'TotaisAlterar', "
            "'TotaisExcluir'))",
        {QString(kInnerTable)});
    // Two tables plus three triggers. A trigger with the right name on another table is not
    // counted.
    if (objects.toLongLong() != 5)
        return false;
    return db.scalar("SELECT Versao FROM " + infoTable(schema)).toLongLong() == kVersion;
}

void rebuild(Database &db, const QString &schema)
{
    const QString s = q(schema);
    // Drop, create and fill all happen in one transaction, so a failure leaves the file's earlier
    // state.
    Transaction tr(db);
    dropSchema(db, schema);
    createSchema(db, schema);
    // Each entry yields up to two rows, one for each side with an account, grouped by month and
    // account. count(*) per group is the number of sides, the same N the triggers keep.
    db.exec("INSERT INTO " + totalsTable(schema) +
            " (Mes, Cta, Deb, Cred, N) SELECT Mes, Cta, sum(Deb), sum(Cred), count(*) FROM ("
            "SELECT substr(Data, 1, 7) AS Mes, CtaDeb AS Cta, coalesce(Valor, 0) AS Deb, 0 AS Cred"
            " FROM " +
            s + kInnerTable +
            " WHERE Data IS NOT NULL AND CtaDeb IS NOT NULL"
            " UNION ALL SELECT substr(Data, 1, 7), CtaCred, 0, coalesce(Valor, 0) FROM " +
            s + kInnerTable + " WHERE Data IS NOT NULL AND CtaCred IS NOT NULL) GROUP BY Mes, Cta");
    // The sums come from the Totais rows just inserted, so the header matches the totals by
    // construction.
    db.exec("INSERT INTO " + infoTable(schema) +
                " (Versao, Lancamentos, SomaDeb, SomaCred) SELECT ?, (SELECT count(*) FROM " + s +
                kInnerTable + "), coalesce(sum(Deb), 0), coalesce(sum(Cred), 0) FROM " +
                totalsTable(schema),
            {kVersion});
    tr.commit();
}

void drop(Database &db, const QString &schema)
{
    Transaction tr(db);
    dropSchema(db, schema);
    tr.commit();
}

Outcome ensure(Database &db, const QString &schema)
{
    bool sound = false;
    try {
        // Short-circuits: matchesEntries runs only when every object is present, since otherwise
        // its statements would fail to prepare.
        sound = inPlace(db, schema) && matchesEntries(db, schema);
    } catch (const base::StorageError &) {
        sound = false; // unreadable totals are built again below
    }
    if (sound)
        return Outcome::Sound;
    rebuild(db, schema);
    return Outcome::Rebuilt;
}

} // namespace data::fintotals
