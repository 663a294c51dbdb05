// The import of a small statement file into a first-run book: three rows booked with the mark of
// the first code, the similar rows, the closed-period refusal, rows left out, the account checks
// at import time, and a failure part-way that leaves the entries untouched; the bank ids kept at
// import (a statement read again, reused ids, backup, restore and reindexing); the figures that
// reconcile the statement's balance with the bank account.
#include <ofx/fitids.h>
#include <ofx/importer.h>
#include <ofx/reader.h>
#include <ofx/reconcile.h>

#include <base/error.h>
#include <data/UDM.h>
#include <data/database.h>
#include <data/fintotals.h>
#include <data/newuserdata.h>
#include <users/backup.h>
#include <users/maintenance.h>
#include <users/restore.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <testsupport/installation.h>

using namespace ofx;

namespace {

class Import : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            data::Database db;
            db.setDirDados(m_dir.path());
            data::installFirstRun(db, QDate(2007, 11, 5));
        }
        m_dm.DataModuleCreate(m_dir.path());
        testsupport::signInFirstUser(m_dm);
        const Statement st =
            readStatementFile(QString(OFX_FIXTURE_DIR) + "/three_rows.ofx", m_prefs);
        for (const StagingRow &r : st.rows)
            m_rows.push_back({r});
    }

    int entryCount() { return m_dm.db().scalar("SELECT count(*) FROM " + fin()).toInt(); }
    QString fin() const { return m_dm.tbFin().sqlName(); }
    ImportResult import(const std::function<void(int)> &beforeRow = {})
    {
        return importRows(m_dm.db(), m_dm.tbFin(), m_rows, QDate(2007, 11, 5), m_account,
                          beforeRow);
    }

    QTemporaryDir m_dir;
    data::TDM m_dm;
    Preferences m_prefs{13, 111, 211, true};
    StatementAccount m_account{"0341", "45678-9"};
    std::vector<ImportRow> m_rows;
};

TEST_F(Import, BooksEveryRowWithTheMarkOfTheFirstCode)
{
    ASSERT_EQ(m_rows.size(), 3u);
    const int before = entryCount();
    const ImportResult r = import();
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.mark, "[OFX" + QString("%1").arg(r.firstCodigo, 6, 10, QChar('0')) + "]");
    EXPECT_EQ(entryCount(), before + 3);
    data::Statement st = m_dm.db().prepare(
        "SELECT Data, CtaDeb, CtaCred, Valor, Hsto, NumDoc, Confirmado, Obs, DataLog, Controle "
        "FROM " +
        fin() + " WHERE Codigo>=? ORDER BY Codigo");
    st.bindAll({r.firstCodigo});
    const QStringList expected[] = {
        {"2007-10-31", "211", "13", "15000", "CONTA DE LUZ", "[I] 850011"},
        {"2007-11-01", "13", "111", "250000", "SALARIO", "[I]"},
        {"2007-11-04", "211", "13", "4290", defaultHistory(), "[I]"}};
    for (const QStringList &e : expected) {
        ASSERT_TRUE(st.step());
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(st.column(c).toString(), e[c]) << c;
        EXPECT_EQ(st.column(6).toInt(), 1);
        EXPECT_EQ(st.column(7).toString(), r.mark);
        EXPECT_EQ(st.column(8).toString(), "2007-11-05");
        EXPECT_TRUE(st.column(9).isNull()); // Controle stays in the statement
    }
    EXPECT_FALSE(st.step());
    // The table object is on the first imported entry, in code order.
    EXPECT_EQ(m_dm.tbFin().asInt("Codigo"), r.firstCodigo);
    EXPECT_EQ(m_dm.tbFin().indexName(), QString());
}

TEST_F(Import, RowsLeftOutAreNotImported)
{
    m_rows[0].include = false;
    const int before = entryCount();
    const ImportResult r = import();
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(entryCount(), before + 2);
    EXPECT_EQ(m_dm.db()
                  .scalar("SELECT Hsto FROM " + fin() + " WHERE Codigo=?", {r.firstCodigo})
                  .toString(),
              "SALARIO");
}

TEST_F(Import, FailurePartWayWritesNothingAndARetryImportsOnce)
{
    const int before = entryCount();
    EXPECT_THROW(import([](int i) {
                     if (i == 2)
                         throw base::Error("falha simulada");
                 }),
                 base::Error);
    EXPECT_EQ(entryCount(), before);
    EXPECT_EQ(m_dm.db().scalar("SELECT count(*) FROM " + fin() + " WHERE Obs LIKE '[OFX%'").toInt(),
              0);
    EXPECT_EQ(import().count, 3);
    EXPECT_EQ(entryCount(), before + 3);
}

TEST_F(Import, SimilarRowsHaveTheDateAndExactAmountOfAnEntry)
{
    markSimilar(m_dm.db(), fin(), m_rows);
    for (const ImportRow &r : m_rows)
        EXPECT_FALSE(r.similar);
    // An entry on the second row's day with its amount, on other accounts; and one a centavo off
    // the third row's.
    m_dm.db().exec("INSERT INTO " + fin() +
                       " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?,?,?,?,?), (?,?,?,?,?)",
                   {"2007-11-01", 11, 112, 250000, "x", "2007-11-04", 211, 13, 4291, "y"});
    markSimilar(m_dm.db(), fin(), m_rows);
    EXPECT_FALSE(m_rows[0].similar);
    EXPECT_TRUE(m_rows[1].similar);
    EXPECT_FALSE(m_rows[2].similar);
}

TEST_F(Import, ARowOnTheClosedDateBlocksTheWholeImport)
{
    const QDate fechado(2007, 10, 31);
    const auto p = checkImport(m_dm.db(), m_dm.tbCta(), m_prefs, m_rows, fechado);
    ASSERT_TRUE(p);
    EXPECT_EQ(int(p->kind), int(ImportProblem::Kind::Closed));
    EXPECT_EQ(p->message, closedRowsText(1));
    // Left out, the row blocks nothing; with no date nothing is closed.
    m_rows[0].include = false;
    EXPECT_FALSE(checkImport(m_dm.db(), m_dm.tbCta(), m_prefs, m_rows, fechado));
    m_rows[0].include = true;
    EXPECT_FALSE(checkImport(m_dm.db(), m_dm.tbCta(), m_prefs, m_rows, QDate()));
    // Every row closed: still one message, with the count.
    EXPECT_EQ(checkImport(m_dm.db(), m_dm.tbCta(), m_prefs, m_rows, QDate(2007, 12, 31))->message,
              closedRowsText(3));
}

TEST_F(Import, AccountsAreCheckedAgainAtImport)
{
    struct Case
    {
        Preferences prefs;
        ImportProblem::Kind kind;
        OfxAccount account;
        QString message;
    };
    using K = ImportProblem::Kind;
    const Case cases[] = {
        {{0, 111, 211},
         K::AccountNotFilled,
         OfxAccount::Banco,
         "\"Conta Banco\" deve ser preenchida!"},
        {{13, 0, 211},
         K::AccountNotFilled,
         OfxAccount::Receita,
         notFilledText(OfxAccount::Receita)},
        {{13, 111, 0},
         K::AccountNotFilled,
         OfxAccount::Despesa,
         notFilledText(OfxAccount::Despesa)},
        {{101, 111, 211},
         K::AccountOutOfRange,
         OfxAccount::Banco,
         outOfRangeText(OfxAccount::Banco)},
        {{13, 211, 211},
         K::AccountOutOfRange,
         OfxAccount::Receita,
         "Digite um código de \"Conta de Receita\" (entre 101 e 199)!"},
        {{13, 111, 299},
         K::AccountUnknown,
         OfxAccount::Despesa,
         "Este código de \"Conta de Despesa\"\r\né inexistente. Redigite!"},
    };
    for (const Case &c : cases) {
        const auto p = checkImport(m_dm.db(), m_dm.tbCta(), c.prefs, m_rows, QDate());
        ASSERT_TRUE(p) << c.message.toStdString();
        EXPECT_EQ(int(p->kind), int(c.kind));
        EXPECT_EQ(int(*p->account), int(c.account));
        EXPECT_EQ(p->message, c.message);
    }
    for (ImportRow &r : m_rows)
        r.include = false;
    EXPECT_EQ(int(checkImport(m_dm.db(), m_dm.tbCta(), m_prefs, m_rows, QDate())->kind),
              int(ImportProblem::Kind::NothingToImport));
}

} // namespace

// ---------------------------------------------------------------- bank ids kept at import

namespace {

class KeptIds : public Import
{
protected:
    // The statement read again, each row marked as the import screen marks it.
    std::vector<ImportRow> readAgain(const StatementAccount &account)
    {
        std::vector<ImportRow> rows;
        for (const StagingRow &r :
             readStatementFile(QString(OFX_FIXTURE_DIR) + "/three_rows.ofx", m_prefs).rows)
            rows.push_back({r});
        markImported(m_dm.db(), m_dm.tbFin(), account, rows);
        return rows;
    }
    static std::vector<qint64> codes(const std::vector<ImportRow> &rows)
    {
        std::vector<qint64> c;
        for (const ImportRow &r : rows)
            c.push_back(r.importedCodigo);
        return c;
    }
    int keptCount()
    {
        return m_dm.db()
            .scalar("SELECT count(*) FROM " + keptIdsTable(m_dm.db(), m_dm.tbFin()))
            .toInt();
    }
};

TEST_F(KeptIds, ABookThatNeverImportedHasNoneAndImportsAsBefore)
{
    EXPECT_FALSE(hasKeptIds(m_dm.db(), m_dm.tbFin()));
    EXPECT_EQ(codes(readAgain(m_account)), (std::vector<qint64>{0, 0, 0}));
    // Rows without an id import as always and leave the file without the table.
    for (ImportRow &r : m_rows)
        r.row.FitId.clear();
    EXPECT_EQ(import().count, 3);
    EXPECT_FALSE(hasKeptIds(m_dm.db(), m_dm.tbFin()));
    EXPECT_EQ(codes(readAgain(m_account)), (std::vector<qint64>{0, 0, 0}));
    // The similar rule still finds them.
    std::vector<ImportRow> again = readAgain(m_account);
    markSimilar(m_dm.db(), fin(), again);
    for (const ImportRow &r : again)
        EXPECT_TRUE(r.similar);
}

TEST_F(KeptIds, TheSameStatementReadAgainIsImportedRowByRow)
{
    const ImportResult first = import();
    EXPECT_EQ(keptCount(), 3);
    const std::vector<ImportRow> again = readAgain(m_account);
    EXPECT_EQ(codes(again), (std::vector<qint64>{first.firstCodigo, first.firstCodigo + 1,
                                                 first.firstCodigo + 2}));
    // Left out as the screen leaves them, a second import has nothing to write.
    std::vector<ImportRow> screen = again;
    for (ImportRow &r : screen)
        r.include = !r.imported();
    const int before = entryCount();
    EXPECT_EQ(int(checkImport(m_dm.db(), m_dm.tbCta(), m_prefs, screen, QDate())->kind),
              int(ImportProblem::Kind::NothingToImport));
    EXPECT_EQ(importRows(m_dm.db(), m_dm.tbFin(), screen, QDate(2007, 11, 6), m_account).count, 0);
    EXPECT_EQ(entryCount(), before);
}

// Only the bank, the account, the id, the date and the amount together make a row imported,
// and only while its entry is in the book.
TEST_F(KeptIds, AnIdCountsOnlyWithItsAccountDateAndAmountAndWhileItsEntryLasts)
{
    const ImportResult first = import();
    const qint64 c = first.firstCodigo;
    struct Case
    {
        const char *name;
        std::function<void(std::vector<ImportRow> &, StatementAccount &)> change;
        std::vector<qint64> expected;
    };
    const Case cases[] = {
        {"the same statement", [](auto &, auto &) {}, {c, c + 1, c + 2}},
        {"an id reused with another amount",
         [](auto &rows, auto &) { rows[1].row.Valor += base::Money::fromCentavos(1); },
         {c, 0, c + 2}},
        {"an id reused on another day",
         [](auto &rows, auto &) { rows[0].row.Data = rows[0].row.Data.addDays(1); },
         {0, c + 1, c + 2}},
        {"another account of the bank",
         [](auto &, auto &a) { a.accountId = "45678-0"; },
         {0, 0, 0}},
        {"another bank", [](auto &, auto &a) { a.bankId = "0001"; }, {0, 0, 0}},
        {"a row without id", [](auto &rows, auto &) { rows[2].row.FitId.clear(); }, {c, c + 1, 0}},
    };
    for (const Case &k : cases) {
        std::vector<ImportRow> rows;
        for (const StagingRow &r :
             readStatementFile(QString(OFX_FIXTURE_DIR) + "/three_rows.ofx", m_prefs).rows)
            rows.push_back({r});
        StatementAccount account = m_account;
        k.change(rows, account);
        markImported(m_dm.db(), m_dm.tbFin(), account, rows);
        EXPECT_EQ(codes(rows), k.expected) << k.name;
    }
    // The user deleted the second entry: its transaction is no longer in the book.
    m_dm.db().exec("DELETE FROM " + fin() + " WHERE Codigo=?", {c + 1});
    EXPECT_EQ(codes(readAgain(m_account)), (std::vector<qint64>{c, 0, c + 2}));
}

TEST_F(KeptIds, AFailedImportKeepsNoId)
{
    EXPECT_THROW(import([](int i) {
                     if (i == 2)
                         throw base::Error("falha simulada");
                 }),
                 base::Error);
    EXPECT_FALSE(hasKeptIds(m_dm.db(), m_dm.tbFin()));
    EXPECT_EQ(codes(readAgain(m_account)), (std::vector<qint64>{0, 0, 0}));
}

// The ids are the user's and live in the entries file: a user backup restored over a book that
// lost them brings them back, and packing and reindexing the files keeps them.
TEST_F(KeptIds, SurviveUserBackupRestoreAndReindexing)
{
    const ImportResult first = import();
    const std::vector<qint64> imported{first.firstCodigo, first.firstCodigo + 1,
                                       first.firstCodigo + 2};
    const QString kbf = m_dir.filePath("usuario.KBF");
    users::makeUserBackup(m_dm, kbf, QDateTime::currentDateTime());
    m_dm.db().exec("DELETE FROM " + keptIdsTable(m_dm.db(), m_dm.tbFin()));
    EXPECT_EQ(codes(readAgain(m_account)), (std::vector<qint64>{0, 0, 0}));

    users::restoreUser(m_dm, kbf);
    m_dm.OpenUserFiles();
    EXPECT_EQ(codes(readAgain(m_account)), imported);

    const users::ReindexOutcome packed = users::reindexUser(m_dm);
    EXPECT_TRUE(packed.failed.isEmpty()) << packed.failed.join(", ").toStdString();
    EXPECT_EQ(codes(readAgain(m_account)), imported);
    EXPECT_EQ(m_dm.db()
                  .scalar("PRAGMA " + data::quoteIdent(m_dm.db().aliasOf(m_dm.tbFin().fileName())) +
                          ".integrity_check")
                  .toString(),
              "ok");
}

// ---------------------------------------------------------------- reconciliation

class Reconcile : public Import
{
protected:
    // The bank account's balance by a plain sum over every entry, to check the kept-totals path.
    base::Money plainBalance(int cta, const QDate &asOf)
    {
        return base::Money::fromCentavos(
            m_dm.db()
                .scalar("SELECT coalesce(sum(CASE WHEN CtaDeb=?1 THEN Valor ELSE 0 END)"
                        " - sum(CASE WHEN CtaCred=?1 THEN Valor ELSE 0 END), 0) FROM " +
                            fin() + " WHERE Data <= ?2",
                        {cta, asOf.toString("yyyy-MM-dd")})
                .toLongLong());
    }
    void addEntry(const char *date, int deb, int cred, qint64 centavos)
    {
        m_dm.db().exec("INSERT INTO " + fin() +
                           " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?,?,?,?,'x')",
                       {date, deb, cred, centavos});
    }
    const QDate m_asOf{2007, 11, 4};
    const base::Money m_balance = base::Money::fromCentavos(230710); // of three_rows.ofx
};

TEST_F(Reconcile, PendingRowsCountByTheirSideOfTheBankAccountUpToTheBalanceDate)
{
    // Rows: -150,00 on 31/10, +2.500,00 on 01/11, -42,90 on 04/11.
    EXPECT_EQ(pendingEffect(m_rows, 13, m_asOf), m_balance);
    m_rows[1].include = false;
    EXPECT_EQ(pendingEffect(m_rows, 13, m_asOf), base::Money::fromCentavos(-19290));
    m_rows[1].include = true;
    EXPECT_EQ(pendingEffect(m_rows, 13, QDate(2007, 11, 3)), base::Money::fromCentavos(235000));
    // A row moved between two cash accounts by the user counts on the side the bank is on, and
    // a row that names another bank account not at all.
    m_rows[0].row.CtaDeb = 11;
    EXPECT_EQ(pendingEffect(m_rows, 13, m_asOf), m_balance);
    m_rows[2].row.CtaCred = 11;
    EXPECT_EQ(pendingEffect(m_rows, 13, m_asOf), base::Money::fromCentavos(235000));
    EXPECT_EQ(pendingEffect(m_rows, 11, m_asOf), base::Money::fromCentavos(15000 - 4290));
}

TEST_F(Reconcile, StatementAgreesOnlyWhenTheBookPlusTheRowsMakesItsBalance)
{
    // The sample book's own balance of the bank account is cleared by an entry of October, and
    // entries of the balance's month before and after its day are added.
    const base::Money sample = plainBalance(13, m_asOf);
    if (sample.centavos() > 0)
        addEntry("2007-10-01", 211, 13, sample.centavos());
    else if (sample.centavos() < 0)
        addEntry("2007-10-01", 13, 111, -sample.centavos());
    addEntry("2007-11-02", 13, 111, 5000);
    addEntry("2007-11-03", 211, 13, 5000);
    addEntry("2007-11-05", 211, 13, 777); // after the statement's day
    EXPECT_EQ(plainBalance(13, m_asOf), base::Money());

    auto r = reconcile(m_dm.db(), m_dm.tbFin(), 13, m_balance, m_asOf, m_rows);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->book, base::Money());
    EXPECT_EQ(r->withPending(), m_balance);
    EXPECT_TRUE(r->agrees());

    // Disagreeing: one more entry in the book, and a row left out.
    addEntry("2007-11-04", 211, 13, 1000);
    m_rows[2].include = false;
    r = reconcile(m_dm.db(), m_dm.tbFin(), 13, m_balance, m_asOf, m_rows);
    EXPECT_EQ(r->book, base::Money::fromCentavos(-1000));
    EXPECT_EQ(r->withPending(), base::Money::fromCentavos(230710 - 1000 + 4290));
    EXPECT_EQ(r->difference(), base::Money::fromCentavos(1000 - 4290));
    EXPECT_FALSE(r->agrees());
    // Without the kept totals the book's figure is the same.
    data::fintotals::drop(m_dm.db(), m_dm.db().aliasOf(m_dm.tbFin().fileName()));
    EXPECT_EQ(reconcile(m_dm.db(), m_dm.tbFin(), 13, m_balance, m_asOf, m_rows)->book,
              base::Money::fromCentavos(-1000));
    data::fintotals::rebuild(m_dm.db(), m_dm.db().aliasOf(m_dm.tbFin().fileName()));

    // After importing the rows ticked, nothing is pending and the book tells the difference.
    import();
    r = reconcile(m_dm.db(), m_dm.tbFin(), 13, m_balance, m_asOf, {});
    EXPECT_EQ(r->book, base::Money::fromCentavos(230710 - 1000 + 4290));
    EXPECT_EQ(reconciledText(*r),
              "O saldo da \"Conta Banco\" em 04/11/2007 (R$ 2.340,00) não confere com o saldo do "
              "extrato (R$ 2.307,10): diferença de R$ -32,90.");
    addEntry("2007-11-04", 211, 13, 3290);
    r = reconcile(m_dm.db(), m_dm.tbFin(), 13, m_balance, m_asOf, {});
    EXPECT_TRUE(r->agrees());
    EXPECT_EQ(reconciledText(*r), "O saldo da \"Conta Banco\" em 04/11/2007 confere com o saldo "
                                  "do extrato (R$ 2.307,10).");
}

TEST_F(Reconcile, NothingToReconcileWithoutABalanceItsDateOrABankAccount)
{
    EXPECT_FALSE(reconcile(m_dm.db(), m_dm.tbFin(), 13, std::nullopt, m_asOf, m_rows));
    EXPECT_FALSE(reconcile(m_dm.db(), m_dm.tbFin(), 13, m_balance, QDate(), m_rows));
    EXPECT_FALSE(reconcile(m_dm.db(), m_dm.tbFin(), 0, m_balance, m_asOf, m_rows));
}

} // namespace
