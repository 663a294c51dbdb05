// Storage failures a user can meet, as the user reads them: a Portuguese text that names the file
// and says what to do, SQLite's own words and the statement kept as the technical detail.
// (The tests run as root, where a chmod stops no write: a read-only file is one SQLite opened
// read-only, a full disk is SQLite's page limit, a locked file is another connection's lock.)
#include "installedbook.h"

#include <data/UDM.h>
#include <data/newuserdata.h>
#include <data/storageerror.h>

#include <base/error.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace data;

namespace {

// Adds to the installed book a helper for expected paths and a helper that posts one entry through
// dm.
struct Installed : InstalledBook
{
    // Expected texts show the path with native separators.
    QString native(const QString &file) const
    {
        return QDir::toNativeSeparators(dir.filePath(file));
    }
    // Posts one entry through the entries table object, as the entry editor does.
    void postEntry()
    {
        Table *t = &dm.tbFin();
        t->append();
        t->setValue("Data", QDate(2026, 12, 11));
        t->setValue("CtaDeb", 11);
        t->setValue("CtaCred", 13);
        t->setValue("Valor", 1234);
        t->setValue("Hsto", "SAQUE");
        // post is where the write happens, so the tests below expect the StorageError from here.
        t->post();
    }
};

// The user's text never carries the engine's English or the statement.
void expectReadable(const base::StorageError &e)
{
    // Each word stands for the engine's English, an SQL keyword or the table name leaking into the
    // user's text.
    for (const char *raw :
         {"database", "attempt", "SELECT", "INSERT", "UPDATE", "Tabela", "disk is"})
        EXPECT_FALSE(e.text().contains(raw)) << raw << " in: " << e.text().toStdString();
    // The raw SQLite message and the statement must still be kept in detail.
    EXPECT_FALSE(e.detail().isEmpty());
}

TEST_F(Installed, AReadOnlyFileNamesTheFileAndSaysWhatToDo)
{
    // Another connection that may only read (the way SQLite opens a write-protected file).
    Database ro(true);
    ro.setDirDados(dir.path());
    AttachGuard fin(ro, "Tb0001Fin.DB");
    try {
        ro.exec("INSERT INTO " + fin.table() +
                " (Data, CtaDeb, CtaCred, Valor, Hsto)"
                " VALUES ('2026-12-11', 11, 13, 100, 'X')");
        FAIL() << "a read-only file was written";
    } catch (const base::StorageError &e) {
        // Masking with 0xff keeps SQLite's primary result code, so extended read-only codes pass
        // too.
        EXPECT_EQ(e.sqliteCode() & 0xff, SQLITE_READONLY);
        // The text opens with a line saying what failed, then the native path on its own line,
        // each ending in CRLF.
        EXPECT_TRUE(e.text().startsWith("Não foi possível gravar no arquivo\r\n" +
                                        native("Tb0001Fin.DB") + "\r\n"))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("somente para leitura"));
        EXPECT_TRUE(e.text().contains("permite gravação"));
        EXPECT_TRUE(e.detail().contains("attempt to write a readonly database"));
        EXPECT_TRUE(e.detail().contains("INSERT INTO"));
        expectReadable(e);
    }
}

TEST_F(Installed, APostIntoAQueryOnlyConnectionIsReadOnlyToo)
{
    // query_only makes every write on this connection fail as read-only.
    dm.db().exec("PRAGMA query_only=1");
    try {
        postEntry();
        FAIL() << "posted through a read-only connection";
    } catch (const base::StorageError &e) {
        EXPECT_EQ(e.sqliteCode() & 0xff, SQLITE_READONLY);
        EXPECT_TRUE(e.text().contains(native("Tb0001Fin.DB"))) << e.text().toStdString();
        // path() holds the canonical path, so it is compared with canonicalFilePath rather than
        // the plain one.
        EXPECT_EQ(e.path(), QFileInfo(dir.filePath("Tb0001Fin.DB")).canonicalFilePath());
        expectReadable(e);
    }
    dm.db().exec("PRAGMA query_only=0");
}

TEST_F(Installed, AFullDiskNamesTheFile)
{
    Database &db = dm.db();
    const QString alias = db.aliasOf("Tb0001Fin.DB");
    const qint64 pages = db.scalar("PRAGMA " + quoteIdent(alias) + ".page_count").toLongLong();
    // Capping max_page_count at the current page count stops the file from growing, which gives
    // SQLITE_FULL without a full disk.
    db.exec("PRAGMA " + quoteIdent(alias) + ".max_page_count=" + QString::number(pages));
    try {
        // 2000 posts bound the attempts; if the cap is never hit, the FAIL below reports it.
        for (int i = 0; i < 2000; ++i)
            postEntry();
        FAIL() << "the page limit was never reached";
    } catch (const base::StorageError &e) {
        // Compared whole, without the mask: a full file gives the plain code.
        EXPECT_EQ(e.sqliteCode(), SQLITE_FULL);
        EXPECT_TRUE(e.text().startsWith("Não há espaço livre no disco para gravar no arquivo\r\n" +
                                        native("Tb0001Fin.DB")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("Libere espaço"));
        EXPECT_TRUE(e.detail().contains("database or disk is full"));
        expectReadable(e);
    }
}

TEST_F(Installed, AFileLockedByAnotherProgramNamesTheFile)
{
    Database &db = dm.db();
    // A 50 ms busy timeout makes the wait for the lock end quickly with SQLITE_BUSY.
    db.setBusyTimeout(50);
    // Another program holds a write lock on the entries file.
    OtherProgramLock other(dir.filePath("Tb0001Fin.DB"), "BEGIN EXCLUSIVE");
    ASSERT_TRUE(other.held());
    try {
        postEntry();
        ADD_FAILURE() << "wrote into a locked file";
    } catch (const base::StorageError &e) {
        EXPECT_EQ(e.sqliteCode() & 0xff, SQLITE_BUSY);
        EXPECT_TRUE(e.text().startsWith("O arquivo\r\n" + native("Tb0001Fin.DB") +
                                        "\r\nestá bloqueado por outro programa."))
            << e.text().toStdString();
        EXPECT_TRUE(e.detail().contains("database is locked"));
        expectReadable(e);
    }
    other.release();
    // The failed append is still pending on the table and is cancelled before posting again.
    dm.tbFin().cancel();
    // Once the other program lets go, the same post goes through.
    postEntry();
    // The installed book holds 5 entries, as the garbage test below shows, so one post makes 6.
    EXPECT_EQ(dm.db().scalar("SELECT count(*) FROM " + dm.tbFin().sqlName()).toInt(), 6);
}

TEST_F(Installed, ACommitBlockedByAReaderNamesTheFileItWrites)
{
    Database &db = dm.db();
    db.setBusyTimeout(50);
    // An open read transaction keeps a lock on the file that the writer's commit cannot get past.
    OtherProgramLock reader(dir.filePath("Tb0001Fin.DB"), "BEGIN; SELECT count(*) FROM Tabela;");
    ASSERT_TRUE(reader.held());
    try {
        Transaction tr(db);
        db.exec("DELETE FROM " + dm.tbFin().sqlName());
        tr.commit(); // "COMMIT" names no file: the one its transaction writes is named
        ADD_FAILURE() << "committed under a reader's lock";
    } catch (const base::StorageError &e) {
        EXPECT_EQ(e.sqliteCode() & 0xff, SQLITE_BUSY);
        EXPECT_TRUE(e.text().contains(native("Tb0001Fin.DB"))) << e.text().toStdString();
        // Only the commit is expected to fail, so the detail must name COMMIT.
        EXPECT_TRUE(e.detail().contains("COMMIT"));
    }
    reader.release();
}

TEST_F(Installed, AFileOfGarbageIsDamagedAndNamed)
{
    // Closing the user files first keeps the connection from holding the file while it is
    // overwritten.
    dm.CloseUserFiles();
    QFile f(dir.filePath("Tb0001Cta.DB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8192 bytes of one repeated value carry no valid header, so SQLite refuses the file as not a
    // database.
    f.write(QByteArray(8192, '\x5a'));
    f.close();
    try {
        dm.tbCta().open();
        FAIL() << "opened a file of garbage";
    } catch (const base::StorageError &e) {
        EXPECT_EQ(e.sqliteCode(), SQLITE_NOTADB);
        EXPECT_TRUE(
            e.text().startsWith("O arquivo\r\n" + native("Tb0001Cta.DB") + "\r\nestá danificado"))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("cópia de segurança"));
        EXPECT_TRUE(e.detail().contains("file is not a database"));
        expectReadable(e);
    }
    // The connection goes on with the other files.
    dm.tbFin().open();
    // The book's 5 entries stay readable after the error on the damaged file.
    EXPECT_EQ(dm.db().scalar("SELECT count(*) FROM " + dm.tbFin().sqlName()).toInt(), 5);
}

TEST_F(Installed, ADamagedPageIsDamagedAndNamed)
{
    dm.CloseUserFiles();
    // Page 1 (the header and the schema) stays; the pages of rows become garbage.
    QFile f(dir.filePath("Tb0001Cta.DB"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // The file must be longer than the first page for there to be pages of rows to damage.
    ASSERT_GT(size, 4096);
    f.seek(4096);
    f.write(QByteArray(int(size - 4096), '\x7f'));
    f.close();
    try {
        dm.tbCta().open();
        // Opening may succeed on the intact first page; summing every Descricao makes SQLite read
        // the damaged pages.
        dm.db().scalar("SELECT sum(length(Descricao)) FROM " + dm.tbCta().sqlName());
        FAIL() << "read a damaged file";
    } catch (const base::StorageError &e) {
        const int primary = e.sqliteCode() & 0xff;
        // Either primary code is accepted for this damage.
        EXPECT_TRUE(primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) << e.sqliteCode();
        EXPECT_TRUE(e.text().contains(native("Tb0001Cta.DB"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("danificado"));
        expectReadable(e);
    }
}

TEST_F(Installed, AnEmptyFileHoldsNoTableAndIsNamed)
{
    dm.CloseUserFiles();
    QFile f(dir.filePath("Tb0001Hsto.DB"));
    // SQLite takes an empty file as a valid empty database, so the open fails on the missing
    // table, which is also worded as damaged.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    try {
        dm.tbHsto().open();
        FAIL() << "opened a file without the table";
    } catch (const base::StorageError &e) {
        EXPECT_TRUE(
            e.text().startsWith("O arquivo\r\n" + native("Tb0001Hsto.DB") + "\r\nestá danificado"))
            << e.text().toStdString();
    }
}

TEST_F(Installed, DomainErrorsKeepTheirTexts)
{
    Table *t = &dm.tbCta();
    t->append();
    t->setValue("CodCta", "0.01.01"); // the chart already has it
    t->setValue("Descricao", "Outra carteira");
    try {
        t->post();
        FAIL() << "a duplicate key was posted";
    } catch (const base::StorageError &e) {
        // A constraint failure gets a fixed text with no file name; the engine's words stay in
        // detail.
        EXPECT_EQ(e.text(), "Violação de chave: já existe um registro com esta chave.");
        EXPECT_TRUE(e.detail().contains("UNIQUE constraint failed"));
    }
    t->cancel();
}

TEST(StorageErrorText, EachKindNamesTheFileInPortuguese)
{
    // An absolute path; each text must show it with native separators.
    const QString file = "/home/ana/Quorvila/Dados/Tb0001Fin.DB";
    struct Case
    {
        int code;
        const char *words;
    };
    // Extended codes are listed to show they get the same wording as their primary code.
    const Case cases[] = {
        {SQLITE_READONLY, "somente para leitura"},
        {SQLITE_READONLY_DIRECTORY, "somente para leitura"},
        {SQLITE_READONLY_DBMOVED, "movido, renomeado ou apagado"},
        {SQLITE_FULL, "espaço livre no disco"},
        {SQLITE_BUSY, "bloqueado por outro programa"},
        {SQLITE_LOCKED_SHAREDCACHE, "bloqueado por outro programa"},
        {SQLITE_CORRUPT, "danificado"},
        {SQLITE_CORRUPT_INDEX, "danificado"},
        {SQLITE_NOTADB, "danificado"},
        {SQLITE_CANTOPEN, "Não foi possível abrir o arquivo"},
        {SQLITE_IOERR_WRITE, "Erro de leitura ou gravação no disco"},
        {SQLITE_IOERR_FSYNC, "Erro de leitura ou gravação no disco"},
        {SQLITE_ERROR, "Não foi possível concluir a operação no arquivo"},
    };
    for (const Case &c : cases) {
        const QString text = sqliteErrorText(c.code, {file});
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << c.code;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.words))) << c.code << text.toStdString();
    }
    // Several files, none known, a staging file shown under its final name.
    EXPECT_TRUE(sqliteErrorText(SQLITE_BUSY, {file, "/d/TbCfg.DB"}).startsWith("Os arquivos\r\n"));
    EXPECT_TRUE(
        sqliteErrorText(SQLITE_FULL, {}, "/d").contains("um arquivo da pasta de dados\r\n/d"));
    EXPECT_TRUE(sqliteErrorText(SQLITE_FULL, {"/d/TbCfg.DB.new"}).contains("/d/TbCfg.DB\r\n"));
}

TEST(StorageErrorText, SystemErrorsOfFilesUseTheSameWords)
{
    // fileError maps errno values to the same wording as SQLite codes: ENOSPC to the full-disk
    // text, EROFS to the read-only one.
    EXPECT_TRUE(fileError(ENOSPC, "/d/TbUser.DB.new", "fsync").text().contains("espaço livre"));
    EXPECT_TRUE(fileError(EROFS, "/d/TbUser.DB", "rename").text().contains("somente para leitura"));
    const base::StorageError e = fileError(EIO, "/d/TbUser.DB", "fsync");
    EXPECT_TRUE(e.text().contains("/d/TbUser.DB"));
    // The name of the failed system call goes to detail.
    EXPECT_TRUE(e.detail().contains("fsync"));
}

} // namespace
