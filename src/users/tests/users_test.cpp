// Password hashing and the preferences dialog's save checks, over plain values; the kept dialog
// folders in the users' rows.
#include <users/folderstore.h>
#include <users/password.h>
#include <users/userrules.h>

#include <base/error.h>
#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace users;

namespace {

// The hash must differ from the typed text, hold no upper-cased copy of it and differ between two
// calls; verification ignores case, and an empty stored hash accepts only an empty password.
TEST(Password, HashIsSaltedCaseInsensitiveAndNeverTheText)
{
    const QString h1 = hashPassword("AbC123");
    const QString h2 = hashPassword("AbC123");
    EXPECT_NE(h1, QString("AbC123"));
    EXPECT_FALSE(h1.contains("ABC123", Qt::CaseInsensitive));
    EXPECT_NE(h1, h2); // salted
    EXPECT_TRUE(verifyPassword(h1, "AbC123"));
    EXPECT_TRUE(verifyPassword(h1, "abc123"));
    EXPECT_TRUE(verifyPassword(h2, "ABC123"));
    EXPECT_FALSE(verifyPassword(h1, "abc124"));
    EXPECT_FALSE(verifyPassword(h1, ""));
    EXPECT_TRUE(verifyPassword("", ""));
    EXPECT_FALSE(verifyPassword("", "x"));
}

// One row of the parameterised check: a form and the field and message start that checkUserForm
// should report.
struct FormCase
{
    const char *name;
    UserForm form;
    // messageStart is compared as a prefix, so a row may give only the message's first words.
    QString field; // empty: the form may be saved
    QString messageStart;
};
class UserFormChecks : public ::testing::TestWithParam<FormCase>
{
};
TEST_P(UserFormChecks, MessageAndField)
{
    const auto problem = checkUserForm(GetParam().form);
    // An empty field means no problem is expected; the streamed message is built only when the
    // expectation fails, which is when a problem exists.
    if (GetParam().field.isEmpty()) {
        EXPECT_FALSE(problem) << problem->message.toStdString();
        return;
    }
    // ASSERT stops the test here so the problem is never dereferenced when absent.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field.toStdString(), GetParam().field.toStdString());
    EXPECT_TRUE(problem->message.startsWith(GetParam().messageStart))
        << problem->message.toStdString();
}
// The lambda names each test after its row's name, so these names must be valid test-name
// identifiers and unique. Each form is {nome, ativarSenha, senha, redigitar, hasStoredPassword}:
// "onlyRetypeTyped" shows a stored password is kept only when both fields are empty, and
// "newPasswordRequiredWhenNoneStored" that two empty fields without a stored password fail as too
// short.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserFormChecks,
    ::testing::Values(
        FormCase{"emptyName",
                 {"  ", true, "abcd", "abcd", false},
                 "DBEditNome",
                 "O \"Nome do Usuário\"\r\ndeve ser preenchido!"},
        FormCase{"noPasswordSkipsTheRest", {"Ana", false, "a", "b", true}, {}, {}},
        FormCase{"threeCharacters",
                 {"Ana", true, "abc", "abc", false},
                 "DBEditSenha",
                 "A Senha deve ter pelo\r\nmenos 4 caracteres. Verifique!"},
        FormCase{"newPasswordRequiredWhenNoneStored",
                 {"Ana", true, "", "", false},
                 "DBEditSenha",
                 "A Senha deve ter pelo"},
        FormCase{"blankInside",
                 {"Ana", true, "ab cd", "ab cd", false},
                 "DBEditSenha",
                 "Para a Senha são permitidos apenas letras e dígitos!"},
        FormCase{"accentedLetter",
                 {"Ana", true, "açaí12", "açaí12", false},
                 "DBEditSenha",
                 "Para a Senha são permitidos"},
        FormCase{"retypeDiffers",
                 {"Ana", true, "abcd1", "abcd2", false},
                 "EditSenha",
                 "A Redigitação da Senha não\r\nconfere com a Senha. Verifique!"},
        FormCase{"retypeDiffersOnlyInCase", {"Ana", true, "AbCd1", "aBcD1", false}, {}, {}},
        FormCase{"bothEmptyKeepsStoredPassword", {"Ana", true, "", "", true}, {}, {}},
        FormCase{"onlyRetypeTyped",
                 {"Ana", true, "", "abcd", true},
                 "DBEditSenha",
                 "A Senha deve ter pelo"}),
    [](const auto &row) { return std::string(row.param.name); });

// Blank text gives an empty optional; text that does not convert throws ConversionError whose text
// the dialog shows.
TEST(FieldChecks, DateAndDaysConvertOrRefuse)
{
    EXPECT_EQ(readFechadoAte("31/12/2023"), QDate(2023, 12, 31));
    EXPECT_EQ(readFechadoAte(""), std::nullopt);
    try {
        // February 31 does not exist, so parsing yields an invalid date and the reader throws;
        // FAIL marks the case where nothing was thrown.
        readFechadoAte("31/02/2024");
        FAIL();
    } catch (const base::ConversionError &e) {
        EXPECT_EQ(e.text().toStdString(), "Data '31/02/2024' inválida. Verifique!");
    }
    EXPECT_EQ(readProxDias("15"), 15);
    EXPECT_EQ(readProxDias(""), std::nullopt);
    try {
        // toInt rejects the comma, so no fraction is read as a whole number.
        readProxDias("1,5");
        FAIL();
    } catch (const base::ConversionError &e) {
        EXPECT_EQ(e.text().toStdString(), "'1,5' não é um valor inteiro válido. Verifique!");
    }
}

// Each user's folders live in that user's row: a write never moves TbUser, shows at once in its
// current record, survives a post of the record being edited, and nobody signed in keeps nothing.
TEST(UserStores, KeepEachUsersFoldersAndWindowPlacesInTheirOwnRow)
{
    // Every file of the data module goes under a temporary folder removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    data::TDM dm;
    dm.DataModuleCreate(dir.path() + "/Dados", dir.path());
    ASSERT_TRUE(QDir().mkpath(dm.DirDados()));
    // The first run writes the starting tables with a fixed date so the test does not depend on
    // today.
    data::installFirstRun(dm.db(), QDate(2026, 12, 10));
    dm.openSharedTables();
    data::Table &u = dm.tbUser();
    u.append();
    u.setValue("Cod", 2);
    u.setValue("Nome", "Maria");
    u.post();
    // The store is made once and reused after each pointUserTables, so it follows whoever is
    // signed in at each call.
    const base::FolderStore store = users::userFolderStore(dm);
    EXPECT_EQ(store.read(), QString()); // nobody signed in
    // With nobody signed in the write is dropped: row 1 stays without folders.
    store.write("CSV=/nada");
    EXPECT_TRUE(u.locate("Cod", 1));
    EXPECT_TRUE(u.isNull("Pastas"));

    // Signs in user 1; from here the store reads and writes that user's Pastas.
    dm.pointUserTables("0001");
    store.write("CSV=/home/ana");
    EXPECT_EQ(store.read(), QString("CSV=/home/ana"));
    EXPECT_EQ(u.asString("Pastas"), QString("CSV=/home/ana"));
    // The preferences editing the signed-in user's record meanwhile: their post keeps the text.
    u.edit();
    // The write lands while u is in edit mode; the post below must not overwrite it with the edit
    // buffer's old Pastas.
    store.write("CSV=/home/ana\nPDF=/tmp");
    u.setValue("Nome", "Ana");
    u.post();
    EXPECT_EQ(store.read(), QString("CSV=/home/ana\nPDF=/tmp"));
    // A screen on another user's record: it stays there.
    EXPECT_TRUE(u.locate("Cod", 2));
    store.write("CSV=/outra");
    EXPECT_EQ(u.asInt("Cod"), 2);
    EXPECT_TRUE(u.isNull("Pastas"));

    // User 2 has no folders yet, so reading gives an empty text before the first write.
    dm.pointUserTables("0002");
    EXPECT_EQ(store.read(), QString());
    store.write("RTF=/maria");
    EXPECT_EQ(u.asString("Pastas"), QString("RTF=/maria"));
    dm.pointUserTables("0001");
    // Back on user 1, "CSV=/outra" proves the write made while u sat on row 2 reached user 1's
    // row.
    EXPECT_EQ(store.read(), QString("CSV=/outra"));

    // The window places are the same user's other column.
    const base::FolderStore places = users::userPlaceStore(dm);
    EXPECT_EQ(places.read(), QString());
    places.write("TFormBalCalc=10,20,900,700,1");
    // Places and folders live in separate columns: writing a place leaves the folders as they
    // were.
    EXPECT_EQ(places.read(), QString("TFormBalCalc=10,20,900,700,1"));
    EXPECT_EQ(store.read(), QString("CSV=/outra"));
    dm.pointUserTables("0002");
    EXPECT_EQ(places.read(), QString());
}

} // namespace
