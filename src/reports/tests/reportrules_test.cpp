// The formatting rules of the reports: signed colouring with and without the tolerance, the
// account levels by code length, the budget totals read from text, and the budget percent.
#include <reports/reportrules.h>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// One row of the signed-colouring table: the amount, whether the 0.001 tolerance applies, and the
// text and tone expected back. The name becomes the case's suffix in the test's name.
struct SignedCase
{
    const char *name;
    double value;
    bool tolerance;
    const char *text;
    Tone tone;
};

class SignedColouring : public ::testing::TestWithParam<SignedCase>
{
};

TEST_P(SignedColouring, TextIsAbsoluteAndToneFollowsSign)
{
    const SignedCase &c = GetParam();
    const SignedText s = signedAmount(c.value, c.tolerance);
    EXPECT_EQ(s.text.toStdString(), c.text);
    // The tone is cast to int so that a mismatch prints as a plain number.
    EXPECT_EQ(int(s.tone), int(c.tone));
}

// The two -0.0004 rows give the same "0,00" text, and only the tolerance decides the tone.
// toleranceEdgeIsNeutral keeps exactly 0.001 neutral, so the bound is strict. -1234567.895 checks
// grouping and rounding to two places.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignedColouring,
    ::testing::Values(
        SignedCase{"remainderWithinTolerance", -0.0004, true, "0,00", Tone::Neutral},
        SignedCase{"smallNegativeBeyondTolerance", -0.002, true, "0,00", Tone::Negative},
        SignedCase{"positive", 5, true, "5,00", Tone::Positive},
        SignedCase{"remainderWithoutTolerance", -0.0004, false, "0,00", Tone::Negative},
        SignedCase{"zero", 0, false, "0,00", Tone::Neutral},
        SignedCase{"largeNegativeGrouped", -1234567.895, false, "1.234.567,90", Tone::Negative},
        SignedCase{"toleranceEdgeIsNeutral", 0.001, true, "0,00", Tone::Neutral}),
    [](const auto &row) { return std::string(row.param.name); });

// Only one or four characters make a group or a title, so the empty code falls to Detail. The
// indent is none for a group, four blanks for a title and eight for a detail.
TEST(AccountLevels, ByCodeLength)
{
    EXPECT_EQ(accountLevel("2"), AccountLevel::Group);
    EXPECT_EQ(accountLevel("2.04"), AccountLevel::Title);
    EXPECT_EQ(accountLevel("2.04.03"), AccountLevel::Detail);
    EXPECT_EQ(accountLevel(""), AccountLevel::Detail);
    EXPECT_EQ(indentedName("1", "Entradas"), "Entradas");
    EXPECT_EQ(indentedName("1.01", "Salário"), "    Salário");
    EXPECT_EQ(indentedName("1.01.01", "Fixo"), "        Fixo");
}

// An empty optional in value means the text must be refused.
struct TotalCase
{
    const char *name;
    const char *text;
    std::optional<double> value;
};

class BudgetTotals : public ::testing::TestWithParam<TotalCase>
{
};

TEST_P(BudgetTotals, ReadAsTheNumberWritten)
{
    const auto v = budgetTotal(GetParam().text);
    // Presence is asserted first, so a value expected to be refused stops the case before the
    // optional is dereferenced.
    ASSERT_EQ(v.has_value(), GetParam().value.has_value());
    if (v) {
        EXPECT_DOUBLE_EQ(*v, *GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BudgetTotals,
    ::testing::Values(
        // Splitting at the point and adding the hundredths back read this as -11.50.
        TotalCase{"negativeKeepsSignOnWholeValue", "-12.50", -12.5},
        TotalCase{"negativeBelowOne", "-0.75", -0.75},
        TotalCase{"commaDecimal", "1234,56", 1234.56}, TotalCase{"wholeNumber", "7", 7.0},
        TotalCase{"zero", "0.00", 0.0}, TotalCase{"notANumber", "abc", std::nullopt},
        TotalCase{"empty", "", std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

// Two negatives give a positive percent: -450 / -500 x 100 = 90,00%. 1 / 3 rounds to 33,33%.
TEST(BudgetPercent, DashWhenNothingBudgeted)
{
    EXPECT_EQ(percentText(150, 0), "-   ");
    EXPECT_EQ(percentText(-450, -500), "90,00%");
    EXPECT_EQ(percentText(1, 3), "33,33%");
}

// The hour keeps its leading zero, so 9:05 prints as 09:05.
TEST(IssueText, DateAndClock)
{
    EXPECT_EQ(issueText(QDateTime(QDate(2026, 12, 10), QTime(9, 5))),
              "Emissão: 10/12/2026 às 09:05");
}

} // namespace
