// The month routine, the closed-until rule, the interval check and the user's stored month.
#include "printers.h"

#include <entries/period.h>

#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct MonthCase
{
    const char *name;
    QDate date, ini, fim;
};
class CalcularMesCases : public ::testing::TestWithParam<MonthCase>
{
};

// Only the month of the date matters. An invalid date gives an invalid start and end.
TEST_P(CalcularMesCases, GivesFirstAndLastDayOfTheMonth)
{
    const entries::DateRange m = entries::CalcularMes(GetParam().date);
    EXPECT_EQ(m.ini, GetParam().ini);
    EXPECT_EQ(m.fim, GetParam().fim);
}

// The two February cases at century years check the full leap rule: 2100 is a common year and 2000
// is a leap year.
INSTANTIATE_TEST_SUITE_P(
    Months, CalcularMesCases,
    ::testing::Values(
        MonthCase{"midMonth", QDate(2024, 3, 15), QDate(2024, 3, 1), QDate(2024, 3, 31)},
        MonthCase{"firstDay", QDate(2024, 4, 1), QDate(2024, 4, 1), QDate(2024, 4, 30)},
        MonthCase{"lastDayOfYear", QDate(2023, 12, 31), QDate(2023, 12, 1), QDate(2023, 12, 31)},
        MonthCase{"leapFebruary", QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        MonthCase{"plainFebruary", QDate(2023, 2, 28), QDate(2023, 2, 1), QDate(2023, 2, 28)},
        MonthCase{"centuryNotLeap", QDate(2100, 2, 3), QDate(2100, 2, 1), QDate(2100, 2, 28)},
        MonthCase{"fourHundredLeap", QDate(2000, 2, 3), QDate(2000, 2, 1), QDate(2000, 2, 29)},
        MonthCase{"noDate", QDate(), QDate(), QDate()}),
    [](const auto &row) { return std::string(row.param.name); });

// The closing date itself is closed. An invalid closing date or an invalid entry date never counts
// as closed.
TEST(PeriodRules, EntryIsClosedOnAndBeforeTheClosingDate)
{
    const QDate fechado(2023, 12, 31);
    EXPECT_TRUE(entries::entryClosed(QDate(2023, 12, 31), fechado));
    EXPECT_TRUE(entries::entryClosed(QDate(2020, 1, 1), fechado));
    EXPECT_FALSE(entries::entryClosed(QDate(2024, 1, 1), fechado));
    EXPECT_FALSE(entries::entryClosed(QDate(2020, 1, 1), QDate())) << "no closing date";
    EXPECT_FALSE(entries::entryClosed(QDate(), fechado)) << "no entry date";
}

// The first argument is the start and the second the end. Equal dates give an empty string, and
// any text means a problem.
TEST(PeriodRules, IntervalEndMayEqualButNotPrecedeStart)
{
    EXPECT_EQ(entries::intervalProblem(QDate(2024, 3, 10), QDate(2024, 3, 10)), QString());
    EXPECT_EQ(entries::intervalProblem(QDate(2024, 3, 11), QDate(2024, 3, 10)),
              QString("Data Final deve ser maior ou igual\r\na Data Inicial. Por favor, "
                      "verifique!"));
}

// SetUp installs a first-run book dated 15/06/2024. Its Database goes out of scope before any
// sign-in. signIn opens a new TDM each time, so a test can end one block and sign in again to see
// what was really saved.
class UserPeriod : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data::Database db;
        db.setDirDados(m_dir.path());
        data::installFirstRun(db, QDate(2024, 6, 15));
    }
    std::unique_ptr<data::TDM> signIn()
    {
        auto dm = std::make_unique<data::TDM>();
        dm->DataModuleCreate(m_dir.path());
        dm->openSharedTables();
        return dm;
    }
    QTemporaryDir m_dir;
};

// With today 15/06/2024, the empty DtMin becomes that day and the shown period is June 2024. The
// values seen after signing in again show that the defaults were saved, including FechadoAte
// 31/12/2022, which fechadoAte then reports.
TEST_F(UserPeriod, EmptyDatesGetTheirDefaultsAndAreSaved)
{
    {
        auto dm = signIn();
        ASSERT_TRUE(dm->tbUser().isNull("DtMin"));
        entries::applyUserDefaults(dm->tbUser(), QDate(2024, 6, 15));
        const entries::Period p = entries::restoreUserPeriod(dm->tbUser());
        EXPECT_EQ(p.DtIni, QDate(2024, 6, 1));
        EXPECT_EQ(p.DtFim, QDate(2024, 6, 30));
    }
    auto dm = signIn();
    EXPECT_EQ(dm->tbUser().asDate("DtMin"), QDate(2024, 6, 15));
    EXPECT_EQ(dm->tbUser().asDate("FechadoAte"), QDate(2022, 12, 31));
    EXPECT_EQ(entries::fechadoAte(dm->tbUser()), QDate(2022, 12, 31));
}

// Choosing February 2024 stores its first day in DtMin. At the next sign-in, applyUserDefaults
// leaves a filled DtMin alone, so February comes back instead of June.
TEST_F(UserPeriod, ChosenMonthIsRestoredAtTheNextSignIn)
{
    {
        auto dm = signIn();
        entries::applyUserDefaults(dm->tbUser(), QDate(2024, 6, 15));
        entries::Period p = entries::restoreUserPeriod(dm->tbUser());
        entries::adoptChosenPeriod(p, dm->tbUser(), entries::CalcularMes(QDate(2024, 2, 20)));
        EXPECT_EQ(p.DtIni, QDate(2024, 2, 1));
        EXPECT_EQ(p.DtFim, QDate(2024, 2, 29));
    }
    auto dm = signIn();
    entries::applyUserDefaults(dm->tbUser(), QDate(2024, 6, 15)); // must not overwrite the month
    const entries::Period p = entries::restoreUserPeriod(dm->tbUser());
    EXPECT_EQ(dm->tbUser().asDate("DtMin"), QDate(2024, 2, 1));
    EXPECT_EQ(p.DtIni, QDate(2024, 2, 1));
    EXPECT_EQ(p.DtFim, QDate(2024, 2, 29));
}

} // namespace
