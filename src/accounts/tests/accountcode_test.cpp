// The account-code grammar without any table: the form typed for each group, the rule for
// leaving the code field, parents, and the reduced-code range of each group.
#include <accounts/accountcheck.h>
#include <accounts/accountcode.h>

#include <gtest/gtest.h>

#include <string>

using namespace accounts;

namespace {

// One input to hasValidForm: the text, the group of the tab it is typed on, and whether it must be
// accepted; name becomes the test's suffix.
struct FormCase
{
    const char *name;
    const char *code;
    int group;
    bool valid;
};

class CodeForm : public ::testing::TestWithParam<FormCase>
{
};

// Only the tab group's second level (g.dd) and third level (g.dd.dd) pass; roots, other groups,
// and any missing, extra or misplaced dot or digit fail.
TEST_P(CodeForm, AcceptsOnlyTheGroupsTwoTypedLevels)
{
    const FormCase &c = GetParam();
    EXPECT_EQ(hasValidForm(QString::fromUtf8(c.code), c.group), c.valid);
}

// The last argument turns each case's name into its test name, so a failure names the case. The
// cases cover both typed levels for groups 1 and 0, each one-digit level, a code of another group,
// a root, a group 3 code on a group 3 tab, and every way the separators can be wrong.
INSTANTIATE_TEST_SUITE_P(Cases, CodeForm,
                         ::testing::Values(FormCase{"levelTwo", "1.01", 1, true},
                                           FormCase{"levelThree", "1.01.02", 1, true},
                                           FormCase{"groupZeroLevelThree", "0.03.02", 0, true},
                                           FormCase{"oneDigitTitle", "1.5", 1, false},
                                           FormCase{"oneDigitAnalytical", "1.05.3", 1, false},
                                           FormCase{"expenseCodeOnIncomeTab", "2.04", 1, false},
                                           FormCase{"groupRootIsNotTyped", "1", 1, false},
                                           FormCase{"groupThreeDoesNotExist", "3.01", 3, false},
                                           FormCase{"separatorMissing", "1001", 1, false},
                                           FormCase{"separatorMisplaced", "1.0.01", 1, false},
                                           FormCase{"dotInsteadOfDigit", "1.01..1", 1, false},
                                           FormCase{"secondSeparatorMissing", "1.01002", 1, false},
                                           FormCase{"letterInLevel", "1.0a", 1, false},
                                           FormCase{"tooLong", "1.01.012", 1, false},
                                           FormCase{"fourthLevel", "1.01.01.01", 1, false},
                                           FormCase{"empty", "", 1, false}),
                         [](const auto &row) { return std::string(row.param.name); });

// A code as it stands when the focus leaves the field, the text expected afterwards, and whether a
// message must come back.
struct LeaveCase
{
    const char *name;
    const char *typed;
    int group;
    const char *after; // the field's text after leaving it
    bool refused;
};

class LeavingTheCodeField : public ::testing::TestWithParam<LeaveCase>
{
};

TEST_P(LeavingTheCodeField, EmptiesABarePrefixAndRefusesBadForms)
{
    const LeaveCase &c = GetParam();
    // checkCodeOnLeave takes the code by reference and may rewrite it, so the text after the call
    // is compared even when nothing is refused.
    QString code = QString::fromUtf8(c.typed);
    const std::optional<QString> message = checkCodeOnLeave(code, c.group);
    EXPECT_EQ(code, QString::fromUtf8(c.after));
    EXPECT_EQ(message.has_value(), c.refused);
    if (message) {
        // The message names the tab's group in both forms; for group 0, "0.1" is refused with
        // "0.xx" and "0.xx.xx".
        EXPECT_EQ(*message, "Código de Conta Inválido.\r\nDigite o código de conta correto!\r\n"
                            "(Formato deve ser \"" +
                                QString::number(c.group) + ".xx\" ou \"" +
                                QString::number(c.group) + ".xx.xx\")!");
    }
}

// A lone group digit with its dot is cleared, not refused, even when it names another group; an
// empty field passes untouched, and a refused code keeps its text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingTheCodeField,
    ::testing::Values(LeaveCase{"barePrefixIsEmptied", "1.", 1, "", false},
                      LeaveCase{"otherGroupsPrefixIsEmptiedToo", "2.", 1, "", false},
                      LeaveCase{"emptyIsLeftAlone", "", 0, "", false},
                      LeaveCase{"goodCodeIsKept", "1.03.02", 1, "1.03.02", false},
                      LeaveCase{"shortTitleRefused", "1.5", 1, "1.5", true},
                      LeaveCase{"shortAnalyticalRefused", "1.05.3", 1, "1.05.3", true},
                      LeaveCase{"otherGroupRefused", "2.04", 1, "2.04", true},
                      LeaveCase{"groupZeroNamesItsForm", "0.1", 0, "0.1", true}),
    [](const auto &row) { return std::string(row.param.name); });

// A reduced code and a group; each group's bounds are probed from both sides.
struct RangeCase
{
    const char *name;
    int group;
    qint64 codRed;
    bool inRange;
};

class ReducedCodeRange : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(ReducedCodeRange, FollowsTheGroup)
{
    EXPECT_EQ(codRedInRange(GetParam().codRed, GetParam().group), GetParam().inRange);
}

// The cases fix the ranges: group 0 takes 10 to 99, group 1 takes 101 to 199, and group 2 takes
// 201 to 299. 100, 200 and 300 fall in none of them, and a group 0 code such as 50 fails in group
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReducedCodeRange,
    ::testing::Values(
        RangeCase{"cashBelowTen", 0, 5, false}, RangeCase{"cashNine", 0, 9, false},
        RangeCase{"cashLowest", 0, 10, true}, RangeCase{"cashHighest", 0, 99, true},
        RangeCase{"cashHundred", 0, 100, false}, RangeCase{"incomeHundred", 1, 100, false},
        RangeCase{"incomeLowest", 1, 101, true}, RangeCase{"incomeHighest", 1, 199, true},
        RangeCase{"incomeTwoHundred", 1, 200, false}, RangeCase{"expenseTwoHundred", 2, 200, false},
        RangeCase{"expenseLowest", 2, 201, true}, RangeCase{"expenseHighest", 2, 299, true},
        RangeCase{"expenseThreeHundred", 2, 300, false},
        RangeCase{"cashCodeInExpenses", 2, 50, false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AccountCode, LevelGroupAndParentComeFromTheText)
{
    // codeLevel counts the levels of a well-formed code, from 1 for a root to 3, and gives 0 for a
    // malformed one like "2.0".
    EXPECT_EQ(codeLevel("2"), 1);
    EXPECT_EQ(codeLevel("2.04"), 2);
    EXPECT_EQ(codeLevel("2.04.03"), 3);
    EXPECT_EQ(codeLevel("2.0"), 0);
    EXPECT_EQ(codeGroup("1.03"), 1);
    // codeGroup gives -1 for a code of group 3, which does not exist.
    EXPECT_EQ(codeGroup("3.01"), -1);
    // parentCode drops the last level, so "2.04" goes to "2", and a root has no parent.
    EXPECT_EQ(parentCode("2.04.03"), QString("2.04"));
    EXPECT_EQ(parentCode("2.04"), QString("2"));
    EXPECT_EQ(parentCode("2"), QString());
}

TEST(AccountCode, RowColoursFallBackToCashLevelThree)
{
    // A row with an empty code (a record being included) must still paint, as cash level 3.
    const RowColours empty = rowColours("", false);
    // Exact colour values are pinned here, so any change to the row palette shows up in this test.
    EXPECT_EQ(empty.font, 0x2C492Cu);
    EXPECT_EQ(empty.background, 0xECF4ECu);
    // The second argument changes the background of a code with the same text.
    EXPECT_EQ(rowColours("2.04", true).background, 0x800000u);
    EXPECT_EQ(rowColours("1", false).background, 0x99C6EAu);
}

} // namespace
