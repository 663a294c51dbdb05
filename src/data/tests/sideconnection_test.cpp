// A connection of its own to one file: it never creates a file it was not asked to, every failure
// is a StorageError about that file, and a copy through the backup API holds the same rows.
#include <data/sideconnection.h>

#include <base/error.h>

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using data::SideConnection;

namespace {

// Each test gets its own temporary folder, which QTemporaryDir removes along with the fixture.
struct SideConnectionTest : ::testing::Test
{
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(name); }
    void writeFile(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        // A fatal assertion inside a helper returns from the helper only, not from the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void makeTable(const char *name) const
    {
        SideConnection c(path(name), SideConnection::Mode::Create);
        c.exec("CREATE TABLE Tabela (Cod INTEGER, Nome TEXT)");
        // Row 2 has a NULL Nome, which column() returns as an empty string, as the tests expect.
        c.exec("INSERT INTO Tabela VALUES (1, 'Ana'), (2, NULL), (3, 'Zé')");
    }
};

} // namespace

TEST_F(SideConnectionTest, ReadsRowsAndValues)
{
    makeTable("a.db");
    SideConnection c(path("a.db"), SideConnection::Mode::ReadOnly);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM Tabela"), QVariant(qlonglong(3)));
    EXPECT_EQ(c.column("SELECT Nome FROM Tabela ORDER BY Cod"), (QStringList{"Ana", "", "Zé"}));
    // A query that finds no row yields an invalid QVariant.
    EXPECT_FALSE(c.scalar("SELECT Cod FROM Tabela WHERE Cod > 9").isValid());
    EXPECT_THROW(c.exec("INSERT INTO Tabela VALUES (4, 'x')"), base::StorageError);
}

TEST_F(SideConnectionTest, FailuresAreStorageErrorsAboutTheFile)
{
    writeFile("texto.db",
              "this is not a database file, and it is long enough to look like one....");
    // SQLite opens an empty file as an empty database, so for this file the failure comes only
    // from the missing table.
    writeFile("vazio.db", {});
    makeTable("a.db");
    struct Case
    {
        const char *file;
        SideConnection::Mode mode;
        const char *sql;
    };
    // A null sql means opening alone must fail; if the file opens, ASSERT_NE ends the test.
    for (const Case &c : {Case{"falta.db", SideConnection::Mode::ReadOnly, nullptr},
                          Case{"falta.db", SideConnection::Mode::ReadWrite, nullptr},
                          Case{"texto.db", SideConnection::Mode::ReadOnly, "SELECT 1 FROM Tabela"},
                          Case{"vazio.db", SideConnection::Mode::ReadWrite, "SELECT 1 FROM Tabela"},
                          Case{"a.db", SideConnection::Mode::ReadOnly, "SELECT nada FROM Tabela"},
                          Case{"a.db", SideConnection::Mode::ReadWrite, "PRAGMA nada = ("}}) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.sql ? c.sql : "(open)"));
        try {
            SideConnection conn(path(c.file), c.mode);
            ASSERT_NE(c.sql, nullptr) << "opened";
            conn.column(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const base::StorageError &e) {
            // The error carries the path exactly as it was given.
            EXPECT_EQ(e.path(), path(c.file));
            EXPECT_FALSE(e.text().isEmpty());
        }
    }
    // Neither ReadOnly nor ReadWrite may create a missing file.
    EXPECT_FALSE(QFile::exists(path("falta.db")));
}

TEST_F(SideConnectionTest, CopyHoldsTheSameRowsAndProgressTicks)
{
    makeTable("a.db");
    {
        // The block closes both connections before b.db is reopened.
        SideConnection src(path("a.db"), SideConnection::Mode::ReadOnly);
        SideConnection dst(path("b.db"), SideConnection::Mode::Create);
        src.copyTo(dst);
    }
    SideConnection b(path("b.db"), SideConnection::Mode::ReadWrite);
    EXPECT_EQ(b.column("SELECT Nome FROM Tabela ORDER BY Cod"), (QStringList{"Ana", "", "Zé"}));
    int ticks = 0;
    // With interval 1 the callback runs during VACUUM; an empty function removes it, so the second
    // VACUUM counts nothing.
    b.setProgress(1, [&] { ++ticks; });
    b.exec("VACUUM");
    EXPECT_GT(ticks, 0);
    b.setProgress(1, {});
    ticks = 0;
    b.exec("VACUUM");
    EXPECT_EQ(ticks, 0);
}
