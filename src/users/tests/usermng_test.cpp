// Users made, changed and removed over an installation, and the tables packed: creation is all or
// nothing, deletion takes exactly one user's files, a failing table does not stop a reindex.
#include "restorefixture.h"

#include <base/error.h>
#include <data/sideconnection.h>

#include <users/maintenance.h>
#include <users/password.h>
#include <users/usermng.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace users;

namespace {

// Names of the files in dir that start with "Tb" followed by the code, that is the files of one
// user.
QStringList filesOf(const QString &dir, const QString &cod)
{
    return QDir(dir).entryList({"Tb" + cod + "*"}, QDir::Files);
}

// A UserEdit with only the name set and every other field at its default.
UserEdit named(const QString &nome)
{
    UserEdit e;
    e.nome = nome;
    return e;
}

} // namespace

// The new code is the highest code plus one, even with the table ordered by name, where "Ana" (5)
// comes before "Zé" (2).
TEST_F(RestoreFixture, NewCodeIsTheHighestPlusOneInAnyOrder)
{
    addUser(2, "Zé");
    addUser(5, "Ana");
    dm.tbUser().setIndexName("IdxNome");
    EXPECT_EQ(nextUserCode(dm), 6);
}

// Without a source user the new user starts from the model data given in the last argument; with
// source "0001" its tables are copied from that user.
TEST_F(RestoreFixture, UserFromModelsOrFromAnotherUserGetsTheRightStartingData)
{
    addEntry("0001", 100);
    UserEdit e = named("Maria");
    e.ativarSenha = true;
    e.senha = "abCD";
    e.redigitar = "ABCD";
    createUser(dm, 2, e, {}, {13, 101, QVariant(), false});
    EXPECT_EQ(dm.tbUser().asInt("Cod"), 2);
    // The password typed as "abCD" and retyped as "ABCD" answers to "abcd".
    EXPECT_TRUE(verifyPassword(dm.tbUser().asString("Senha"), "abcd"));
    EXPECT_EQ(dm.tbUser().asInt("Cta0OFX"), 13);
    EXPECT_EQ(dm.tbUser().asInt("ProxDias"), 5);
    EXPECT_EQ(tableContents("Tb0002Cta.DB").size(), 71);
    EXPECT_EQ(tableContents("Tb0002Hsto.DB").size(), 23);

    // Attaches user 0001's accounts file so its table can be reached by the name table() returns.
    data::AttachGuard cta(dm.db(), "Tb0001Cta.DB");
    // Removing one account makes user 0001's accounts differ from the models, so the equality
    // below proves they were copied from the user.
    dm.db().exec("DELETE FROM " + cta.table() + " WHERE CodRed = 12");
    createUser(dm, 3, named("Pedro"), "0001", {});
    EXPECT_EQ(tableContents("Tb0003Cta.DB"), tableContents("Tb0001Cta.DB"));
    EXPECT_EQ(tableContents("Tb0003BensCat.DB"), tableContents("Tb0001BensCat.DB"));
    EXPECT_EQ(tableContents("Tb0003Hsto.DB"), tableContents("Tb0001Hsto.DB"));
    // Entries are not copied: user 0001 holds the entry added at the start, the copy stays empty.
    EXPECT_TRUE(tableContents("Tb0003Fin.DB").isEmpty());
    EXPECT_TRUE(dm.tbUser().asBool("OkOFX"));
}

// Creation either finishes or leaves no files and no row of the new code behind.
TEST_F(RestoreFixture, CreationFailingPartWayLeavesNothing)
{
    // A leftover file of the new code refuses the creation and is left alone.
    QFile leftover(dm.db().pathOf("Tb0002Bens.DB"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EXPECT_THROW(createUser(dm, 2, named("Maria"), {}, {}), base::StorageError);
    // The refused creation leaves the leftover as the only file of 0002 and writes no row.
    EXPECT_EQ(filesOf(dm.DirDados(), "0002"), QStringList{"Tb0002Bens.DB"});
    EXPECT_FALSE(dm.tbUser().locate("Cod", 2));
    leftover.remove();

    // The row cannot be written (its code is taken by a row without files): the new files go.
    dm.tbUser().append();
    dm.tbUser().setValue("Cod", 7);
    dm.tbUser().setValue("Nome", "Sem arquivos");
    dm.tbUser().post();
    EXPECT_THROW(createUser(dm, 7, named("Outro"), {}, {}), base::Error);
    EXPECT_TRUE(filesOf(dm.DirDados(), "0007").isEmpty());
    // Two rows: user 1 and the row of code 7 added above.
    EXPECT_EQ(dm.tbUser().recordCount(), 2);
}

TEST_F(RestoreFixture, DeletingAUserRemovesExactlyItsFilesAndRow)
{
    addUser(2, "Maria");
    addUser(3, "Pedro");
    // The other users' files, taken before the delete and compared after it.
    const QStringList others = filesOf(dm.DirDados(), "0001") + filesOf(dm.DirDados(), "0002");
    ASSERT_TRUE(deleteUser(dm, 3));
    EXPECT_TRUE(filesOf(dm.DirDados(), "0003").isEmpty());
    EXPECT_EQ(filesOf(dm.DirDados(), "0001") + filesOf(dm.DirDados(), "0002"), others);
    EXPECT_FALSE(dm.tbUser().locate("Cod", 3));
    EXPECT_TRUE(dm.tbUser().locate("Cod", 2));
}

// One form check: the editor content, the three flags passed to checkUserMngForm, and the field
// expected to take focus.
struct FormCase
{
    const char *name;
    UserEdit e;
    bool creating = false, fromUser = false, chosen = false;
    const char *field = nullptr; // nullptr: accepted
};

class UserMngForm : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(UserMngForm, RefusesWithTheFieldToFocus)
{
    const FormCase &c = GetParam();
    // An empty result means the form is accepted; otherwise it names the field to focus.
    const auto p = checkUserMngForm(c.e, false, c.creating, c.fromUser, c.chosen);
    EXPECT_EQ(p ? p->field : QString(), QString(c.field ? c.field : ""));
}

// A blank name and a password with a space are refused like empty or short ones, and copying from
// a user needs a user chosen, or focus goes to "ComboUser".
INSTANTIATE_TEST_SUITE_P(
    Cases, UserMngForm,
    ::testing::Values(
        FormCase{"emptyName", {" ", false, {}, {}, false}, false, false, false, "DBEditNome"},
        FormCase{
            "threeLetters", {"A", true, "abc", "abc", false}, false, false, false, "DBEditSenha"},
        FormCase{"blank", {"A", true, "ab c", "ab c", false}, false, false, false, "DBEditSenha"},
        FormCase{
            "retypeDiffers", {"A", true, "abcd", "abce", false}, false, false, false, "EditSenha"},
        FormCase{"mixedCaseRetypedInCapitals", {"A", true, "aBcD", "ABCD", false}},
        FormCase{"noPasswordIgnoresFields", {"A", false, "x", "", false}},
        FormCase{"copyWithoutUser", {"A", false, {}, {}, false}, true, true, false, "ComboUser"},
        FormCase{"copyWithUser", {"A", false, {}, {}, false}, true, true, true}),
    [](const auto &row) { return std::string(row.param.name); });

// Entries valued 1 to 3000 are added and those above 100 deleted, leaving free pages; the reindex
// must shrink the file and keep every remaining row.
TEST_F(RestoreFixture, ReindexShrinksTheEntriesAndKeepsEveryRowAndIndex)
{
    {
        // One transaction makes the 3000 inserts a single commit.
        data::Transaction tr(dm.db());
        for (int i = 0; i < 3000; ++i)
            addEntry("0001", i + 1);
        tr.commit();
    }
    {
        data::AttachGuard fin(dm.db(), "Tb0001Fin.DB");
        dm.db().exec("DELETE FROM " + fin.table() + " WHERE Valor > 100");
    }
    const QString path = dm.db().pathOf("Tb0001Fin.DB");
    const qint64 before = QFileInfo(path).size();
    const QStringList rows = tableContents("Tb0001Fin.DB");
    const ReindexOutcome r = reindexUser(dm);
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(r.message(), "Ok. Reindexação realizada!");
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(tableContents("Tb0001Fin.DB"), rows);
    EXPECT_TRUE(dm.tbFin().isActive());
    EXPECT_EQ(dm.tbFin().recordCount(), rows.size());
    // No free page is left behind, not even those of the indexes it rebuilt, and the rebuilt
    // indexes hold every row.
    data::SideConnection c(path, data::SideConnection::Mode::ReadOnly);
    EXPECT_EQ(c.scalar("PRAGMA freelist_count").toLongLong(), 0);
    EXPECT_EQ(c.column("PRAGMA integrity_check"), QStringList{"ok"});
}

// User 2's history file is overwritten with text, so one table of the reindex fails while the
// others carry on.
TEST_F(RestoreFixture, ReindexCarriesOnPastAFailingTableAndNamesIt)
{
    addUser(2, "Maria");
    dm.tbUser().locate("Cod", 1);
    QFile bad(dm.db().pathOf("Tb0002Hsto.DB"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("this is not a database file, and it is long enough to look like one....");
    bad.close();
    std::vector<qint64> steps;
    // Each progress call gives the work done and the total; done must never pass the total.
    const ReindexOutcome r = reindexAll(dm, [&](qint64 d, qint64 t) {
        steps.push_back(d);
        EXPECT_LE(d, t);
    });
    EXPECT_EQ(r.failed, QStringList{"Tb0002Hsto.DB"});
    EXPECT_TRUE(r.message().contains("Tb0002Hsto.DB"));
    EXPECT_EQ(steps.size(), size_t(2 * 8 + 2));
    // Back on the signed-in user, whatever failed.
    EXPECT_TRUE(dm.tbFin().isActive());
    EXPECT_EQ(dm.tbFin().fileName(), "Tb0001Fin.DB");
    EXPECT_EQ(dm.tbUser().asInt("Cod"), 1);
}

// The weight of a file in a reindex is its record count; a file that cannot be read is an error,
// never an empty table.
TEST_F(RestoreFixture, RecordCountOfAFileThatCannotBeReadIsAnError)
{
    // Rows already in the signed-in user's entries file, so the count below checks only the two
    // added.
    const QString dados = dm.DirDados();
    const qint64 before = recordCount(dados + "/Tb0001Fin.DB");
    addEntry("0001", 100);
    addEntry("0001", 200);
    EXPECT_EQ(recordCount(dados + "/Tb0001Fin.DB"), before + 2);

    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dados + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // A text file, an empty file, a folder, a database without the expected table and a missing
    // file must each throw StorageError.
    write("TbTexto.DB", "this is not a database file, and it is long enough to look like one....");
    write("TbVazio.DB", {});
    QDir(dados).mkdir("TbPasta.DB");
    sqlite3 *other = nullptr; // a database of another program: no table "Tabela"
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dados + "/TbOutra.DB").constData(), &other),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE Outra (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    for (const char *name :
         {"TbNaoExiste.DB", "TbTexto.DB", "TbVazio.DB", "TbPasta.DB", "TbOutra.DB"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(recordCount(dados + '/' + name), base::StorageError);
    }
    // Counting a missing file does not create it.
    EXPECT_FALSE(QFile::exists(dados + "/TbNaoExiste.DB"));
}
