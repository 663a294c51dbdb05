// The connection model: the main database file, any number of table files in use, aliases by
// path, and a transaction whose COMMIT fails.
#include "installedbook.h"

#include <data/UDM.h>
#include <data/filebatch.h>
#include <data/newuserdata.h>

#include <base/error.h>
#include <base/textfold.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace data;
using namespace Qt::StringLiterals;

namespace {

qint64 rows(Database &db, const QString &file)
{
    AttachGuard g(db, file);
    return db.scalar("SELECT count(*) FROM " + g.table()).toLongLong();
}

// Every one of the signed-in user's tables open, not only the usual ones.
struct SignedIn : InstalledBook
{
    void SetUp() override
    {
        InstalledBook::SetUp();
        for (Table *t : dm.userTableSet())
            t->open();
    }
};

TEST_F(SignedIn, MainDatabaseIsAFileOfTheDataFolderAndNoTable)
{
    const QString main = dm.db().mainFile();
    EXPECT_EQ(main, QDir(dir.path()).absoluteFilePath(Database::kMainFile));
    EXPECT_TRUE(QFile::exists(main));
    EXPECT_FALSE(QDir(dir.path()).entryList({"*.DB"}, QDir::Files).contains(Database::kMainFile));
}

TEST_F(SignedIn, MoreFilesThanSQLiteAttachesAtOnce)
{
    Database &db = dm.db();
    // A second user's tables are created and a third user's chart is copied while every table
    // of the first stays open.
    {
        FileBatch batch(db);
        CriarArquivos(batch, "0002");
        CopiarTabelasAuxiliaresQuorvila(batch, "0002");
        batch.commit();
    }
    {
        FileBatch batch(db);
        CriarArquivos(batch, "0003");
        CopiarTabelasDeOutroUsuario(batch, "0003", "0002");
        batch.commit();
    }
    EXPECT_LE(db.physicallyAttached(), sqlite3_limit(db.handle(), SQLITE_LIMIT_ATTACHED, -1));
    EXPECT_EQ(rows(db, "Tb0002Cta.DB"), 71);
    EXPECT_EQ(rows(db, "Tb0003Cta.DB"), 71);
    EXPECT_EQ(rows(db, "Tb0003Hsto.DB"), 23);

    // The first user's open tables still read and write, and see every row.
    Table *fin = &dm.tbFin();
    fin->refresh();
    EXPECT_EQ(fin->recordCount(), 5);
    fin->append();
    fin->setValue("Data", QDate(2026, 12, 10));
    fin->setValue("CtaDeb", 11);
    fin->setValue("CtaCred", 111);
    fin->setValue("Valor", qlonglong(1234));
    fin->setValue("Hsto", "DEPOIS DE TANTOS ARQUIVOS");
    fin->post();
    EXPECT_EQ(fin->recordCount(), 6);
    EXPECT_EQ(rows(db, "Tb0001Fin.DB"), 6);
    dm.tbCta().first();
    EXPECT_FALSE(dm.tbCta().asString("CodCta").isEmpty());
    EXPECT_EQ(dm.tbUser().asString("Nome"), "Nome do Usuário");
}

TEST_F(SignedIn, TwoFilesWithOneBaseNameKeepTheirOwnRows)
{
    Database &db = dm.db();
    QDir(dir.path()).mkdir("copia");
    const QString backup = dir.filePath("copia/Tb0001Fin.DB");
    ASSERT_TRUE(QFile::copy(dir.filePath("Tb0001Fin.DB"), backup));
    {
        AttachGuard copy(db, backup);
        db.exec("DELETE FROM " + copy.table());
        EXPECT_NE(copy.alias(), db.aliasOf("Tb0001Fin.DB"));
        EXPECT_EQ(db.scalar("SELECT count(*) FROM " + copy.table()).toLongLong(), 0);
    }
    EXPECT_EQ(rows(db, "Tb0001Fin.DB"), 5);
    EXPECT_EQ(rows(db, backup), 0);
}

TEST_F(SignedIn, AFailedCommitRollsBackAndTheConnectionStaysUsable)
{
    Database &db = dm.db();
    db.setBusyTimeout(50);
    // Another process reading the entries file keeps its shared lock: COMMIT cannot write.
    OtherProgramLock reader(dir.filePath("Tb0001Fin.DB"), "BEGIN; SELECT count(*) FROM Tabela;");
    ASSERT_TRUE(reader.held());
    const QString fin = dm.tbFin().sqlName();
    {
        Transaction tr(db);
        db.exec("DELETE FROM " + fin);
        EXPECT_THROW(tr.commit(), base::StorageError);
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0);
    reader.release();

    EXPECT_EQ(rows(db, "Tb0001Fin.DB"), 5);
    {
        Transaction tr(db);
        db.exec("DELETE FROM " + fin + " WHERE CtaDeb = 11");
        tr.commit();
    }
    EXPECT_EQ(rows(db, "Tb0001Fin.DB"), 3);
}

TEST_F(SignedIn, ReleasedFilesAreDetachedSoTheyCanBeReplaced)
{
    Database &db = dm.db();
    const int before = db.physicallyAttached();
    EXPECT_EQ(rows(db, "Tb0001Orc.DB"), 0);
    dm.tbOrc().close();
    EXPECT_FALSE(db.isAttached("Tb0001Orc.DB"));
    EXPECT_EQ(db.physicallyAttached(), before - 1);
    // A file nobody holds can be swapped on disk; the next attach reads the new one.
    ASSERT_TRUE(QFile::remove(dir.filePath("Tb0001Orc.DB")));
    ASSERT_TRUE(QFile::copy(dir.filePath("Tb0001Fin.DB"), dir.filePath("Tb0001Orc.DB")));
    EXPECT_EQ(rows(db, "Tb0001Orc.DB"), 5);
}

// ---------------------------------------------------------------- text comparisons

// qcontains(text, KEY) with KEY folded by the caller, and qfold(text): case and accents do not
// count, the row's text is compared as it is stored (no folded copy), every character is
// literal, and a NULL text holds nothing.
struct ContainsCase
{
    const char *name;
    QVariant text;
    QString typed;
    bool found;
};
class QContains : public ::testing::TestWithParam<ContainsCase>
{
};
TEST_P(QContains, ComparesTheFoldedTexts)
{
    Database db;
    const ContainsCase &c = GetParam();
    EXPECT_EQ(db.scalar("SELECT qcontains(?, ?)", {c.text, base::foldedForSearch(c.typed)}).toInt(),
              c.found ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(
    Texts, QContains,
    ::testing::Values(
        ContainsCase{"plainToAccented", u"Salário nov/26 - Empresa XYZ Ltda"_s, "salario", true},
        ContainsCase{"upperAccentedToAccented", u"Salário nov/26"_s, u"SALÁRIO"_s, true},
        ContainsCase{"accentedToPlain", "SALARIO NOV/26"_L1, u"Salário"_s, true},
        ContainsCase{"asciiTextAsciiTyped", "Aluguel abril"_L1, "ABRIL", true},
        ContainsCase{"cedillaTilde", u"Prestação"_s, "acao", true},
        ContainsCase{"decomposedText", u"Sala\u0301rio"_s, "salario", true},
        ContainsCase{"ordinal", u"Aluguel 1º andar"_s, "1o and", true},
        ContainsCase{"otherWordsNotFound", u"Salário"_s, "salarios", false},
        ContainsCase{"needleOfOtherScriptInAscii", "Padaria"_L1, u"ж"_s, false},
        ContainsCase{"otherScriptKeepsItsLetters", u"жизнь"_s, u"ЖИЗ"_s, true},
        ContainsCase{"percentIsLiteral", u"Ação 50% paga"_s, "0%", true},
        ContainsCase{"percentMatchesNoOtherText", u"Ação paga"_s, "%", false},
        ContainsCase{"underscoreIsLiteral", u"Ação paga"_s, "_", false},
        ContainsCase{"quotesAndSql", u"pão') OR 1=1 --"_s, "') or 1=1 --", true},
        ContainsCase{"injectionMatchesNothingElse", u"Pão"_s, "') OR 1=1 --", false},
        ContainsCase{"nullHoldsNothing", QVariant(), "a", false},
        ContainsCase{"emptyHoldsNoText", ""_L1, "a", false}),
    [](const ::testing::TestParamInfo<ContainsCase> &c) { return std::string(c.param.name); });

// qcontains(text1, text2, KEY): either text holds the key; NULL in either holds nothing.
struct ContainsEitherCase
{
    const char *name;
    QVariant first, second;
    QString typed;
    bool found;
};
class QContainsEither : public ::testing::TestWithParam<ContainsEitherCase>
{
};
TEST_P(QContainsEither, ComparesBothTexts)
{
    Database db;
    const ContainsEitherCase &c = GetParam();
    EXPECT_EQ(
        db.scalar("SELECT qcontains(?, ?, ?)", {c.first, c.second, base::foldedForSearch(c.typed)})
            .toInt(),
        c.found ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(
    Texts, QContainsEither,
    ::testing::Values(
        ContainsEitherCase{"inFirst", "Aluguel abril"_L1, QVariant(), "abril", true},
        ContainsEitherCase{"inSecondFirstNull", QVariant(), u"pago com ação"_s, "ACAO", true},
        ContainsEitherCase{"inSecondFirstAscii", "Padaria"_L1, "50% de desconto"_L1, "0% d", true},
        ContainsEitherCase{"inNeither", u"Salário"_s, "Aluguel"_L1, "padaria", false},
        ContainsEitherCase{"bothNull", QVariant(), QVariant(), "a", false},
        ContainsEitherCase{"notAcrossBoth", "Alu"_L1, "guel"_L1, "aluguel", false},
        ContainsEitherCase{"accentedKeyInAscii", "SALARIO"_L1, "ACAO"_L1, u"ж"_s, false}),
    [](const ::testing::TestParamInfo<ContainsEitherCase> &c) {
        return std::string(c.param.name);
    });

// The key is worked out once per statement: a statement run again with another key, or a key
// that changes from row to row, finds by the key of the moment.
TEST(QContains, FollowsTheKeyBoundNow)
{
    Database db;
    db.exec("CREATE TEMP TABLE t (n INTEGER, h TEXT, k TEXT)");
    db.exec("INSERT INTO t VALUES (1, 'Aluguel', 'ALU'), (2, 'Padaria', 'ADO'), "
            "(3, 'Farmácia', 'MACIA'), (4, NULL, 'A')");
    const auto found = [](Statement &st) {
        QList<qint64> rows;
        while (st.step())
            rows << st.columnInt64(0);
        return rows;
    };
    Statement st = db.prepare("SELECT n FROM t WHERE qcontains(h, ?) ORDER BY n");
    for (const auto &[key, rows] :
         {std::pair{"A", QList<qint64>{1, 2, 3}}, std::pair{"macia", QList<qint64>{3}},
          std::pair{"PAD", QList<qint64>{2}}}) {
        st.reset();
        st.bind(1, base::foldedForSearch(QString::fromUtf8(key)));
        EXPECT_EQ(found(st), rows) << key;
    }
    Statement perRow = db.prepare("SELECT n FROM t WHERE qcontains(h, k) ORDER BY n");
    EXPECT_EQ(found(perRow), (QList<qint64>{1, 3}));
}

TEST(QFold, IsTheSearchKeyOfTheStoredText)
{
    Database db;
    EXPECT_EQ(db.scalar("SELECT qfold(?)", {u"Condomínio e Água ç 1º"_s}).toString(),
              "CONDOMINIO E AGUA C 1O");
    EXPECT_TRUE(db.scalar("SELECT qfold(NULL)").isNull());
}

} // namespace
