// Backups of an installation and their restores: both kinds round trip with identical table
// contents; a refused backup, a failing swap and an interrupted one leave the data folder with
// either the old files or the new ones, whole.
#include "restorefixture.h"

#include <users/backup.h>
#include <users/restore.h>

#include <QDir>
#include <QFile>

using namespace users;

namespace {

// Thrown from the step hook to stop a restore partway through its renames; the test catches it by
// type and then hands the half-swapped folder to recoverInterruptedRestore.
struct Killed
{
}; // not a std::exception: passes the swap's own handling like a killed process would

// Opens a connection of its own on each call, so the statements run apart from the fixture's open
// tables. A failed open stops only this helper through ASSERT_EQ. A failing statement is reported
// with SQLite's error text, and the test goes on.
void execSql(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql.constData() << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Returns the first column of the first row as text. It returns an empty string when the open, the
// prepare or the step fails, when there is no row, or when the value is NULL. changeBehindIndex
// relies on that empty result to tell that an index was not found.
QString firstValue(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;
    QString out;
    // The && chain stops at the first failure, so st stays null when prepare is never reached;
    // sqlite3_finalize is a no-op on a null statement.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Runs `change` on the entries file `path` while SQLite does not know its index `index`, so that
// the index keeps its pages whole but no longer holds one entry per row.
void changeBehindIndex(const QString &path, const QString &index, const char *change)
{
    // Makes an SQL string literal by doubling each single quote, so it's becomes 'it''s'.
    const auto quoted = [](QString s) {
        return "'" + s.replace('\'', "''") + "'";
    };
    const QByteArray where = ("FROM sqlite_master WHERE name = " + quoted(index)).toUtf8();
    // The rootpage is kept so that the schema row put back later points at the same index pages,
    // which the change below leaves stale.
    const QString root = firstValue(path, "SELECT rootpage " + where);
    const QString sql = firstValue(path, "SELECT sql " + where);
    // An empty root means sqlite_master has no object of that name; the helper stops here before
    // it touches the schema.
    ASSERT_FALSE(root.isEmpty());
    // writable_schema lets the DELETE remove the index's own row from sqlite_master. Every execSql
    // opens a fresh connection, so the change in the next step sees a table with no such index and
    // writes only the table's pages.
    execSql(path, "PRAGMA writable_schema = ON; DELETE " + where);
    execSql(path, change);
    // Putting back the same type, name, rootpage and sql brings the index back over its old pages.
    // quick_check, which does not compare index entries with table rows, still passes, while
    // integrity_check does not.
    execSql(path, "PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES ('index', " +
                      quoted(index).toUtf8() + ", 'Tabela', " + root.toUtf8() + ", " +
                      quoted(sql).toUtf8() + ")");
}

} // namespace

// A general backup holds users 0001 and 0002. Restoring it after user 0003 and an entry were added
// must give back, file by file, the row digests taken at backup time.
TEST_F(RestoreFixture, GeneralBackupRoundTripsEveryTableAndDropsUsersMadeSince)
{
    addUser(2, "Maria");
    addEntry("0002", 777);
    // The snapshot is taken after Maria and the 777 entry are added, so both must survive the
    // restore.
    const auto before = folderContents();
    const QString kbf = dir.filePath("geral.KBF");
    makeGeneralBackup(dm, kbf, QDateTime(QDate(2026, 12, 10), QTime(21, 5, 9)));
    // Two users: 0001 from the first-run install, plus Maria.
    EXPECT_EQ(readBackupHeader(kbf).userCount, 2);

    // Both changes come after the backup, so the restore must undo them: Pedro's files must go,
    // and so must the 5-centavo entry.
    addUser(3, "Pedro");
    addEntry("0001", 5);
    restoreGeneral(dm, kbf);
    EXPECT_EQ(folderContents(), before);
    // Tb0003Fin.DB belongs to a user the backup does not know, so the restore deletes it instead
    // of leaving it behind.
    EXPECT_FALSE(QFile::exists(dm.db().pathOf("Tb0003Fin.DB")));
    // Neither working folder may remain inside the data folder once a restore has ended.
    EXPECT_FALSE(QDir(dm.DirDados() + '/' + kStagingFolder).exists());
    EXPECT_FALSE(QDir(dm.DirDados() + '/' + kSafetyFolder).exists());
}

// A backup of user 0001 is restored while 0002 is signed in. The tables land in the Tb0002 files,
// and the TbUser row keeps Maria's name but takes the backed-up settings.
TEST_F(RestoreFixture, UserBackupLandsOnTheSignedInUserKeepingTheName)
{
    addEntry("0001", 4242);
    dm.tbUser().locate("Cod", 1);
    dm.tbUser().edit();
    dm.tbUser().setValue("FechadoAte", QDate(2026, 10, 31));
    // One OFX field is set to null and the other to 13, so the restore is seen to carry over both
    // a null and a value.
    dm.tbUser().setValue("Cta1OFX", QVariant());
    dm.tbUser().setValue("Cta0OFX", 13);
    dm.tbUser().post();
    const QString kbf = dir.filePath("user.KBF");
    makeUserBackup(dm, kbf, QDateTime::currentDateTime());

    addUser(2, "Maria");
    // Signing in as 0002 points the user tables at that user, and that is where restoreUser
    // writes.
    signIn("0002");
    restoreUser(dm, kbf);
    // User 0001's own files still hold the 4242 entry, so they serve as the expected contents.
    EXPECT_EQ(tableContents("Tb0002Fin.DB"), tableContents("Tb0001Fin.DB"));
    EXPECT_EQ(tableContents("Tb0002Cta.DB"), tableContents("Tb0001Cta.DB"));
    ASSERT_TRUE(dm.tbUser().locate("Cod", 2));
    EXPECT_EQ(dm.tbUser().asString("Nome"), "Maria");
    EXPECT_EQ(dm.tbUser().asDate("FechadoAte"), QDate(2026, 10, 31));
    EXPECT_TRUE(dm.tbUser().isNull("DtMin"));
    EXPECT_TRUE(dm.tbUser().isNull("Cta1OFX"));
    EXPECT_EQ(dm.tbUser().asInt("Cta0OFX"), 13);
}

// The files a backup holds, in the order it stores them.
static QStringList storedOrder(const QString &kbf, int files)
{
    QFile f(kbf);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // The name callback accepts each stored name as it is, and the header callback answers with
    // `files` whatever the header says. Only the names, in stored order, are kept.
    return checkBackupBytes(
               f.readAll(), [](const QString &n) { return std::optional<QString>(n); },
               [files](const BackupHeader &) { return files; })
        .names;
}

// A backup stores its tables in the format's order: Bens, BensCat, BensVlr, Cta, Fin, Hsto,
// MatFin, Orc for each user (a general backup then TbCfg and TbUser); one written in the order
// of earlier versions (Fin, Cta, Hsto, Orc, MatFin, Bens, BensVlr, BensCat) still restores.
TEST_F(RestoreFixture, BackupsStoreTheirTablesInTheFormatsOrderAndReadAnyOrder)
{
    // The format's order for user 0001: eight files.
    const QStringList order = {"Tb0001Bens.DB",   "Tb0001BensCat.DB", "Tb0001BensVlr.DB",
                               "Tb0001Cta.DB",    "Tb0001Fin.DB",     "Tb0001Hsto.DB",
                               "Tb0001MatFin.DB", "Tb0001Orc.DB"};
    const QString user = dir.filePath("user.KBF");
    makeUserBackup(dm, user, QDateTime::currentDateTime());
    EXPECT_EQ(storedOrder(user, 8), order);
    const QString general = dir.filePath("geral.KBF");
    makeGeneralBackup(dm, general, QDateTime::currentDateTime());
    // A general backup adds TbCfg and TbUser after the user's files, ten in all.
    EXPECT_EQ(storedOrder(general, 10), (order + QStringList{"TbCfg.DB", "TbUser.DB"}));

    addEntry("0001", 4242);
    // The old-order backup below is written from the live files at this moment, so restoring it
    // must bring back exactly these rows.
    const auto withEntry = tableContents("Tb0001Fin.DB");
    std::vector<BackupItem> earlier;
    for (const char *suffix :
         {"Fin", "Cta", "Hsto", "Orc", "MatFin", "Bens", "BensVlr", "BensCat"}) {
        const QString n = QString("Tb0001%1.DB").arg(suffix);
        earlier.push_back({n, dm.db().pathOf(n)});
    }
    const QString old = dir.filePath("old.KBF");
    // Reusing the real user backup's header gives the old-order file the kind "0001" that
    // restoreUser expects.
    writeBackup(old, readBackupHeader(user), earlier);
    // This entry is added after the old backup was written, so a correct restore removes it again.
    addEntry("0001", 5);
    restoreUser(dm, old);
    EXPECT_EQ(tableContents("Tb0001Fin.DB"), withEntry);
}

// A restore given the other kind of backup must throw. Its message must end with the menu path of
// the right command, and no file may change.
TEST_F(RestoreFixture, WrongKindOfBackupNamesTheOtherCommand)
{
    const QString geral = dir.filePath("g.KBF"), user = dir.filePath("u.KBF");
    makeGeneralBackup(dm, geral, QDateTime::currentDateTime());
    makeUserBackup(dm, user, QDateTime::currentDateTime());
    const auto before = folderContents();
    try {
        restoreUser(dm, geral);
        FAIL();
    } catch (const BackupError &e) {
        EXPECT_TRUE(e.text().endsWith("Usuários/Gerenciar Usuários/Backup Geral!"));
    }
    try {
        restoreGeneral(dm, user);
        FAIL();
    } catch (const BackupError &e) {
        EXPECT_TRUE(e.text().endsWith("Usuários/Backup e Reindexação dos Dados!"));
    }
    EXPECT_EQ(folderContents(), before);
}

TEST_F(RestoreFixture, BackupThatIsWellFormedButHoldsNoDatabaseChangesNothing)
{
    // Right names, sizes and marks, but one table's bytes are not a database; and a general
    // backup whose TbUser lists a user that has no files in it.
    const QString bad = dir.filePath("bad.KBF");
    // Text that cannot open as a database. It is stored under the Fin table's name, with the sizes
    // and marks a real file would get.
    QFile junk(dir.filePath("junk"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all");
    junk.close();
    BackupHeader h;
    h.kind = "0001";
    h.date = "01/01/2026";
    h.time = "00:00:00";
    std::vector<BackupItem> items;
    for (const QString &n : userBackupNames("0001"))
        items.push_back({n, n.endsWith("Fin.DB") ? junk.fileName() : dm.db().pathOf(n)});
    writeBackup(bad, h, items);

    const QString lying = dir.filePath("lying.KBF");
    BackupHeader g;
    // A user count of 1 and the general names for 0001. The renames below then leave TbUser
    // listing 0001 with no Tb0001 file present.
    g.userCount = 1;
    g.date = h.date;
    g.time = h.time;
    std::vector<BackupItem> general;
    for (const QString &n : generalBackupNames({"0001"}))
        general.push_back({n, dm.db().pathOf(n)});
    // mid(6) drops the "Tb0001" prefix. Together with the loop this renames items 0 to size-3;
    // with 10 items, items 0 to 7 become Tb0009 and TbCfg and TbUser keep their names.
    general[0].name = "Tb0009" + general[0].name.mid(6);
    for (size_t i = 1; i < general.size() - 2; ++i)
        general[i].name = "Tb0009" + general[i].name.mid(6);
    writeBackup(lying, g, general);

    const auto before = folderContents();
    // Both restores must fail before they touch the data folder.
    EXPECT_THROW(restoreUser(dm, bad), BackupError);
    EXPECT_THROW(restoreGeneral(dm, lying), BackupError);
    EXPECT_EQ(folderContents(), before);
    EXPECT_FALSE(QDir(dm.DirDados() + '/' + kStagingFolder).exists());
}

TEST_F(RestoreFixture, BackupWhoseIndexMissesOrAddsEntriesChangesNothing)
{
    // The entries file's pages are whole (quick_check passes), but one index misses rows
    // added behind it, or still holds rows deleted behind it. IdxSaldos is not the entries'
    // smallest index, the one a count of the rows would walk.
    const struct
    {
        // name labels the trace and the copied files. index is the index hidden while behind runs.
        // before runs with the index still known.
        const char *name, *index, *before, *behind;
    } cases[] = {
        {"missing", "IdxSaldos", "SELECT 1",
         "INSERT INTO Tabela (Data, Valor) VALUES ('2026-12-02', 5)"},
        {"surplus", "IdxData", "INSERT INTO Tabela (Data, Valor) VALUES ('2026-12-02', 5)",
         "DELETE FROM Tabela"},
    };
    const auto before = folderContents();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString fin = dir.filePath(QString(c.name) + ".DB");
        // The damage is made on a copy placed in the temporary folder rather than in the data
        // folder, so folderContents never lists it.
        ASSERT_TRUE(QFile::copy(dm.db().pathOf("Tb0001Fin.DB"), fin));
        execSql(fin, c.before);
        changeBehindIndex(fin, c.index, c.behind);
        // Both checks are asserted, so the case really is whole pages with a mismatched index. The
        // restore has to detect that on its own.
        ASSERT_EQ(firstValue(fin, "PRAGMA quick_check"), "ok");
        ASSERT_NE(firstValue(fin, "PRAGMA integrity_check"), "ok");

        BackupHeader h;
        h.kind = "0001";
        h.date = "01/01/2026";
        h.time = "00:00:00";
        std::vector<BackupItem> items;
        for (const QString &n : userBackupNames("0001"))
            items.push_back({n, n == "Tb0001Fin.DB" ? fin : dm.db().pathOf(n)});
        const QString kbf = dir.filePath(QString(c.name) + ".KBF");
        writeBackup(kbf, h, items);
        EXPECT_THROW(restoreUser(dm, kbf), BackupError);
        // The snapshot is taken once before the loop, so each case must also leave the data folder
        // as the previous case found it.
        EXPECT_EQ(folderContents(), before);
        EXPECT_FALSE(QDir(dm.DirDados() + '/' + kStagingFolder).exists());
    }
}

TEST_F(RestoreFixture, SwapFailingAtAnyRenameBringsTheOldFilesBack)
{
    addUser(2, "Maria");
    const QString kbf = dir.filePath("geral.KBF");
    makeGeneralBackup(dm, kbf, QDateTime::currentDateTime());
    addEntry("0001", 99);
    const auto old = folderContents();
    // Fails the swap at steps 0, 5, 10 and so on. The loop ends at the first k the restore never
    // reaches; that run then completes, and nothing is checked for it.
    for (int k = 0;; k += 5) {
        bool hit = false;
        // The hook is called with each step number of the swap; throwing at step k mimics a
        // failing rename there.
        setRestoreStepHook([&](int step) {
            if (step == k) {
                hit = true;
                throw std::runtime_error("disk gone");
            }
        });
        // A std::runtime_error goes through the restore's own handling, which must roll back
        // before it lets the error out.
        try {
            restoreGeneral(dm, kbf);
        } catch (const std::runtime_error &) {
        }
        setRestoreStepHook({});
        if (!hit)
            break;
        // After each failure, every table must hold its old rows and the safety folder must be
        // gone.
        EXPECT_EQ(folderContents(), old) << "failing at rename " << k;
        EXPECT_FALSE(QDir(dm.DirDados() + '/' + kSafetyFolder).exists());
        // The tables are reopened because the failed restore can leave them closed.
        reopen();
    }
}

// Killed skips the restore's rollback, leaving the folder as a killed process would.
// recoverInterruptedRestore must then finish the swap to the backup's contents.
TEST_F(RestoreFixture, RestoreInterruptedAtAnyRenameIsFinishedAtTheNextStart)
{
    addUser(2, "Maria");
    const QString kbf = dir.filePath("geral.KBF");
    makeGeneralBackup(dm, kbf, QDateTime::currentDateTime());
    // The backup's contents: what both a finished restore and a recovered one must show.
    const auto backedUp = folderContents();
    addUser(3, "Pedro");
    addEntry("0001", 99);
    const QString saved = dir.filePath("saved");
    // A copy of the folder with Pedro and the 99 entry, used to reset the data folder before each
    // round.
    copyFolder(dm.DirDados(), saved);
    // Unlike the failure test, this one steps by one, so every rename is interrupted once.
    for (int k = 0;; ++k) {
        bool hit = false;
        setRestoreStepHook([&](int step) {
            if (step == k) {
                hit = true;
                throw Killed();
            }
        });
        try {
            restoreGeneral(dm, kbf);
        } catch (const Killed &) {
        }
        setRestoreStepHook({});
        // After a kill there is something to finish, so recovery must report true. On the final
        // round nothing was killed, and its result is not checked.
        EXPECT_TRUE(recoverInterruptedRestore(dm.DirDados()) || !hit);
        // Holds both after a recovered kill and after the final, uninterrupted restore.
        EXPECT_EQ(folderContents(), backedUp) << "killed at rename " << k;
        if (!hit)
            break;
        // The tables are closed first so their files can be removed. The folder is then replaced
        // by the saved copy and reopened as at the start.
        closeAll();
        QDir(dm.DirDados()).removeRecursively();
        copyFolder(saved, dm.DirDados());
        reopen();
    }
}
