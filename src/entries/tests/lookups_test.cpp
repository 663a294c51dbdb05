// What the editor reads from the chart, the standard histories and the earlier entries.
#include "printers.h"

#include <entries/historylist.h>
#include <entries/lookups.h>

#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <testsupport/installation.h>

namespace {

// Each test installs and signs in on a fresh temporary directory. m_dir is declared before m_dm,
// so the data module is destroyed before the directory is removed.
class Lookups : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::installAndSignIn(m_dm, m_dir.path()); }
    QTemporaryDir m_dir;
    data::TDM m_dm;
};

// The label shows the full dotted code, not the reduced one. Code 999 is not in the chart, and 0
// matches nothing because headings carry no reduced code.
TEST_F(Lookups, AccountsByReducedCode)
{
    const auto carteira = entries::findAccount(m_dm.db(), m_dm.tbCta(), 11);
    ASSERT_TRUE(carteira.has_value());
    EXPECT_EQ(carteira->label(), QString("0.01.01 - Carteira"));
    EXPECT_FALSE(entries::findAccount(m_dm.db(), m_dm.tbCta(), 999).has_value());
    EXPECT_FALSE(entries::findAccount(m_dm.db(), m_dm.tbCta(), 0).has_value())
        << "headings have no reduced code";
}

// Code 12 exists in the installed standard histories and 999 does not, and the lookup gives
// nullopt rather than an empty string for the missing one.
TEST_F(Lookups, StandardHistoriesByCode)
{
    EXPECT_EQ(entries::findStandardHistory(m_dm.db(), m_dm.tbHsto(), 12),
              QString("CREDITO VALE ALIMENTACAO <M>"));
    EXPECT_EQ(entries::findStandardHistory(m_dm.db(), m_dm.tbHsto(), 999), std::nullopt);
}

// Blanks anywhere are removed before parsing, so " 1 2 " reads as 12 and a sign is kept. Any
// letter refuses the whole text, and thirty nines overflow and also give nullopt.
TEST(HistoryCode, WholeNumbersWithBlanksRemoved)
{
    EXPECT_EQ(entries::historyCodeFromText("12"), 12);
    EXPECT_EQ(entries::historyCodeFromText(" 1 2 "), 12);
    EXPECT_EQ(entries::historyCodeFromText("-3"), -3);
    EXPECT_EQ(entries::historyCodeFromText(""), std::nullopt);
    EXPECT_EQ(entries::historyCodeFromText("12a"), std::nullopt);
    EXPECT_EQ(entries::historyCodeFromText("LUZ 12"), std::nullopt);
    EXPECT_EQ(entries::historyCodeFromText(QString(30, '9')), std::nullopt);
}

// The sample entries: 1 (30/11, 50), 2 (30/11, 200), 3 (01/12, 2000), 4 (02/12, 50), 5 (06/12,
// 100). The list starts at the last entry of the table's current order.
TEST_F(Lookups, EarlierHistoriesWalkTheCurrentOrderBackwards)
{
    const QString h1 = "SALDO ANTERIOR EM DINHEIRO", h2 = "SALDO ANTERIOR CONTA CORRENTE",
                  h3 = "SALARIO DE NOV/26 - NOME DA EMPRESA", h4 = "GASOLINA - NF 4123 POSTO DO ZÉ",
                  h5 = "SAQUE CONTA CORRENTE BANCO 1";
    // The list follows whichever index is current, so the index is set before each call.
    m_dm.tbFin().setIndexName("IdxData");
    EXPECT_EQ(entries::earlierHistories(m_dm.db(), m_dm.tbFin()),
              (QStringList{h5, h4, h3, h2, h1}));
    // By amount the entries read 50, 50, 200, 2000 and 100. Walking back gives 3, 2, 5, then 4
    // before 1, so the two 50s also come out reversed.
    m_dm.tbFin().setIndexName("IdxValor");
    EXPECT_EQ(entries::earlierHistories(m_dm.db(), m_dm.tbFin()),
              (QStringList{h3, h2, h5, h4, h1}));
}

} // namespace
