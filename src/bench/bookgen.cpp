/*
 * Builds the benchmark's book and can keep a copy between runs. generate makes a first-run
 * installation in a folder and inserts the entries in one transaction through a prepared
 * statement. generateBook wraps it with an optional cache folder named by QUORVILA_BENCH_BOOKS: it
 * copies a kept book in when one exists, and otherwise generates the book and saves a copy.
 * openGeneratedBook builds the book under the work folder and opens user 0001's tables in a data
 * module. The random generator has a fixed seed, so a given count, span and end date always yield
 * the same rows, which is what lets a kept copy replace a fresh generation.
 */
#include "bookgen.h"

#include <data/UDM.h>
#include <data/catalogue.h>
#include <data/newuserdata.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace bench {

namespace {

// Declared ahead so that generateBook, defined above it, can call it.
void generate(const QString &dir, int entries, int years, const QDate &end);

// Copies every file of `from` into `to` (both existing folders); false when one fails.
bool copyFiles(const QString &from, const QString &to)
{
    // Only plain files are copied, not subfolders, and QFile::copy refuses to overwrite an
    // existing target, so `to` is expected to lack these names.
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    return true;
}

} // namespace

void generateBook(const QString &dir, int entries, int years, const QDate &end)
{
    const QString cache = qEnvironmentVariable("QUORVILA_BENCH_BOOKS");
    if (cache.isEmpty()) {
        generate(dir, entries, years, end);
        return;
    }
    // The kept folder's name holds the count, the years and the end date, e.g. 100000 entries over
    // 10 years ending 2026-12-31 give <cache>/100000-10-20261231.
    const QString kept =
        QString("%1/%2-%3-%4").arg(cache).arg(entries).arg(years).arg(end.toString("yyyyMMdd"));
    // If there is no kept folder, or one of its files fails to copy, the book is generated
    // instead.
    if (QDir(kept).exists() && copyFiles(kept, dir))
        return;
    generate(dir, entries, years, end);
    // Kept under a passing name first, so a run killed while copying leaves no half a book.
    const QString passing = kept + ".part";
    // Clears a passing folder left by an earlier run before filling it again.
    QDir(passing).removeRecursively();
    if (QDir().mkpath(passing) && copyFiles(dir, passing))
        QDir().rename(passing, kept);
    // Removes the passing folder when mkpath, a copy or the rename failed; after a successful
    // rename nothing by that name is left.
    QDir(passing).removeRecursively();
}

void openGeneratedBook(data::TDM &dm, const Options &o, const QString &name)
{
    const QString dir = o.workDir + "/" + name;
    QDir().mkpath(dir);
    generateBook(dir, o.entries, o.years, kBookEnd);
    dm.DataModuleCreate(dir);
    dm.pointUserTables("0001");
    dm.OpenUserFiles();
}

namespace {

void generate(const QString &dir, int entries, int years, const QDate &end)
{
    data::Database db;
    db.setDirDados(dir);
    data::installFirstRun(db, end);
    data::AttachGuard fin(db, "Tb0001Fin.DB");
    // Typical household movements: salary in, expenses out of the bank and the wallet.
    static const int pairs[][2] = {{13, 111}, {221, 13}, {241, 11}, {231, 13}, {11, 13},
                                   {251, 11}, {233, 13}, {262, 21}, {21, 13},  {131, 31}};
    // Fixed seed, so every generation picks the same pairs and amounts.
    QRandomGenerator rng(42);
    const QDate start = end.addYears(-years);
    const qint64 days = start.daysTo(end);
    data::Transaction tr(db);
    data::Statement st = db.prepare("INSERT INTO " + fin.table() +
                                    " (Data, CtaDeb, CtaCred, Valor, Hsto, Confirmado)"
                                    " VALUES (?, ?, ?, ?, ?, 1)");
    for (int i = 0; i < entries; ++i) {
        // Picks one of the ten pairs; its first code is bound to CtaDeb and its second to CtaCred.
        const auto &p = pairs[rng.bounded(10)];
        // Dates rise evenly because entry i falls days*i/entries days after start, computed in
        // qint64. With 3,652 days and 100,000 entries, entry 50,000 lands on day 1,826. Amounts
        // run from 100 to 499,999.
        st.bindAll({start.addDays(days * i / entries), p[0], p[1],
                    qlonglong(rng.bounded(100, 500000)), QString("LANCAMENTO %1").arg(i)});
        // The statement is reset after each step so that it can be bound and run again for the
        // next entry.
        st.step();
        st.reset();
    }
    // A single commit covers every insert.
    tr.commit();
}

} // namespace

} // namespace bench
