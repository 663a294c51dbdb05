// An import of 10,000 statement rows run in a child process and killed (SIGKILL) at random
// moments: the book opened afterwards holds none of the rows or all of them, with their bank
// ids, passes SQLite's integrity check, and its kept totals are those of its entries.
#include <ofx/fitids.h>
#include <ofx/importer.h>

#include <data/UDM.h>
#include <data/database.h>
#include <data/fintotals.h>
#include <data/newuserdata.h>
#include <testsupport/installation.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ofx;

namespace {

constexpr int kRows = 10000;
const StatementAccount kAccount{"0341", "45678-9"};

std::vector<ImportRow> statementRows()
{
    std::vector<ImportRow> rows;
    for (int i = 0; i < kRows; ++i) {
        ImportRow r;
        const bool debit = i % 3 != 0;
        r.row.Data = QDate(2026, 1, 1).addDays(i % 330);
        r.row.CtaDeb = debit ? 211 : 13;
        r.row.CtaCred = debit ? 13 : 111;
        r.row.Valor = base::Money::fromCentavos(100 + i);
        r.row.Hsto = QString("PAGAMENTO %1").arg(i);
        r.row.NumDoc = "[I] ";
        r.row.FitId = QString("F%1").arg(i);
        rows.push_back(r);
    }
    return rows;
}

void copyFolder(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString &f : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(from + '/' + f, to + '/' + f);
}

// In a child: signs in as user 0001 and imports the rows.
[[noreturn]] void importInChild(const QString &dados, const std::vector<ImportRow> &rows)
{
    int code = 0;
    try {
        data::TDM dm;
        dm.DataModuleCreate(dados);
        testsupport::signInFirstUser(dm);
        importRows(dm.db(), dm.tbFin(), rows, QDate(2026, 12, 10), kAccount);
    } catch (...) {
        code = 2;
    }
    _exit(code);
}

// Forks the import and kills it after `delayUs` (never when negative); returns its wait status.
int runChild(const QString &dados, const std::vector<ImportRow> &rows, qint64 delayUs)
{
    const pid_t pid = fork();
    if (pid == 0)
        importInChild(dados, rows);
    if (delayUs >= 0) {
        usleep(useconds_t(delayUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

struct Found
{
    qint64 entries = 0;  // rows of Tabela
    qint64 imported = 0; // entries with the import's history
    qint64 keptIds = 0;  // bank ids kept (0 when the file has no table of them)
    QString integrity;
    bool totalsMatch = false;
};

// The entries file as the next start finds it, read before the sign-in could mend anything:
// attaching it rolls back what a killed transaction left in its journal.
Found inspect(const QString &dados)
{
    Found f;
    data::Database db;
    db.setDirDados(dados);
    const data::AttachGuard g(db, "Tb0001Fin.DB");
    const QString s = data::quoteIdent(g.alias()) + '.';
    f.entries = db.scalar("SELECT count(*) FROM " + g.table()).toLongLong();
    f.imported = db.scalar("SELECT count(*) FROM " + g.table() + " WHERE Hsto LIKE 'PAGAMENTO %'")
                     .toLongLong();
    if (db.scalar("SELECT count(*) FROM " + s + "sqlite_master WHERE name = 'ImportadosOFX'")
            .toLongLong() > 0)
        f.keptIds = db.scalar("SELECT count(*) FROM " + s + "ImportadosOFX").toLongLong();
    f.integrity =
        db.scalar("PRAGMA " + data::quoteIdent(g.alias()) + ".integrity_check").toString();
    // Every month and account of the entries against the kept totals, both ways, and the count.
    const QString fromEntries =
        "SELECT Mes, Cta, sum(Deb), sum(Cred), count(*) FROM (SELECT substr(Data, 1, 7) AS Mes,"
        " CtaDeb AS Cta, Valor AS Deb, 0 AS Cred FROM " +
        g.table() + " UNION ALL SELECT substr(Data, 1, 7), CtaCred, 0, Valor FROM " + g.table() +
        ") WHERE Mes IS NOT NULL AND Cta IS NOT NULL GROUP BY Mes, Cta";
    const QString kept = "SELECT Mes, Cta, Deb, Cred, N FROM " + s + "Totais WHERE N > 0";
    const qint64 differ =
        db.scalar("SELECT count(*) FROM (" + fromEntries + " EXCEPT " + kept + ")").toLongLong() +
        db.scalar("SELECT count(*) FROM (" + kept + " EXCEPT " + fromEntries + ")").toLongLong();
    f.totalsMatch =
        differ == 0 && data::fintotals::inPlace(db, g.alias()) &&
        db.scalar("SELECT Lancamentos FROM " + s + "TotaisInfo").toLongLong() == f.entries;
    return f;
}

} // namespace

TEST(KilledImport, LeavesNoneOrAllOfTheRowsWithTheirIds)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath("saved"), dados = dir.filePath("Dados");
    {
        data::TDM dm;
        testsupport::installAndSignIn(dm, saved, {.installedOn = QDate(2026, 12, 10)});
    }
    const std::vector<ImportRow> rows = statementRows();

    copyFolder(saved, dados);
    const Found before = inspect(dados);
    ASSERT_EQ(before.imported, 0);
    QElapsedTimer t;
    t.start();
    const int whole = runChild(dados, rows, -1);
    const qint64 fullUs = t.nsecsElapsed() / 1000;
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0);
    const Found after = inspect(dados);
    ASSERT_EQ(after.imported, kRows);
    ASSERT_EQ(after.entries, before.entries + kRows);
    ASSERT_EQ(after.keptIds, kRows);
    ASSERT_TRUE(after.totalsMatch);

    // Kills anywhere in the run, and more of them about its end, where the commit is.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<qint64> anywhere(0, fullUs),
        nearTheEnd(fullUs * 7 / 10, fullUs * 13 / 10);
    int sawNone = 0, sawAll = 0;
    for (int i = 0; i < 24; ++i) {
        copyFolder(saved, dados);
        const qint64 delay = i % 2 == 0 ? anywhere(random) : nearTheEnd(random);
        runChild(dados, rows, delay);
        const Found now = inspect(dados);
        const bool none = now.imported == 0 && now.keptIds == 0 && now.entries == before.entries;
        const bool all =
            now.imported == kRows && now.keptIds == kRows && now.entries == after.entries;
        EXPECT_TRUE(none || all) << "killed after " << delay << " us: " << now.imported << " rows, "
                                 << now.keptIds << " ids";
        EXPECT_EQ(now.integrity, "ok") << "killed after " << delay << " us";
        EXPECT_TRUE(now.totalsMatch) << "killed after " << delay << " us";
        sawNone += none;
        sawAll += all;
    }
    std::printf("killed imports: %d found none of the rows, %d all of them (full run %lld us)\n",
                sawNone, sawAll, static_cast<long long>(fullUs));
}
