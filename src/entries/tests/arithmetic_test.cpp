// The amount box's arithmetic: left to right, no precedence, decimal comma.
#include "printers.h"

#include <entries/arithmetic.h>

#include <gtest/gtest.h>

namespace {

struct ExprCase
{
    // Also used as the test's name suffix, so it must hold only letters, digits and underscores.
    const char *name;
    QString text;
    // nullopt means evaluateExpression must refuse the text.
    std::optional<QString> result; // the amount field's text, or an error
};
class Expression : public ::testing::TestWithParam<ExprCase>
{
};

TEST_P(Expression, EvaluatesOrRefuses)
{
    const auto v = entries::evaluateExpression(GetParam().text);
    // Asserted first, so a mismatch stops the test before an empty result is dereferenced.
    ASSERT_EQ(v.has_value(), GetParam().result.has_value()) << GetParam().text.toStdString();
    if (v) {
        EXPECT_EQ(entries::expressionResultText(*v), *GetParam().result);
    }
}

// Worked examples: "2+3*4" is (2+3)*4, giving 20; "1/8" is 0,125, rounded to 0,13; a leading comma
// reads ",5" as 0,5, so ",5*2" gives 1,00.
INSTANTIATE_TEST_SUITE_P(
    Cases, Expression,
    ::testing::Values(
        ExprCase{"noPrecedence", "2+3*4", "20,00"}, ExprCase{"signedFirstTerm", "-5+12,5", "7,50"},
        ExprCase{"division", "100/4", "25,00"}, ExprCase{"roundsHalfAwayFromZero", "1/8", "0,13"},
        ExprCase{"negativeResult", "2-5", "-3,00"}, ExprCase{"leadingComma", ",5*2", "1,00"},
        ExprCase{"plainNumber", "12,34", "12,34"}, ExprCase{"divisionByZero", "10/0", std::nullopt},
        ExprCase{"leadingTimes", "*3", std::nullopt}, ExprCase{"leadingDivide", "/3", std::nullopt},
        ExprCase{"termWithoutNumber", "2++3", std::nullopt},
        ExprCase{"trailingOperator", "2+", std::nullopt}, ExprCase{"blank", "2 + 3", std::nullopt},
        ExprCase{"dotIsNoSeparator", "2.5", std::nullopt},
        ExprCase{"twoCommas", "1,2,3", std::nullopt}, ExprCase{"letters", "2x3", std::nullopt},
        ExprCase{"empty", "", std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

// Results the amount field cannot take are refused with the maximum in the message.
struct RangeCase
{
    const char *name;
    QString text;
    // Whether the result fits the amount field, as judged by expressionResultProblem rather than
    // by the evaluation itself.
    bool taken;
};
class ExpressionRange : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(ExpressionRange, ResultBeyondTheLargestAmountIsRefused)
{
    const auto v = entries::evaluateExpression(GetParam().text);
    // Every range case must evaluate; only the size of the result is refused, and only afterwards.
    ASSERT_TRUE(v.has_value());
    const auto problem = entries::expressionResultProblem(*v);
    EXPECT_EQ(!problem.has_value(), GetParam().taken)
        << entries::expressionResultText(*v).toStdString();
    if (problem) {
        EXPECT_EQ(*problem, "O resultado da expressão está acima do máximo permitido para o "
                            "\"Valor\"!\r\nO maior valor aceito para um lançamento é "
                            "999.999.999,99.");
    }
}

// 99999999*99999999 is about 10 to the 16th, far above 999.999.999,99. The last case, about 10 to
// the 33rd, is beyond qint64, yet it must still evaluate to a value that is then refused.
INSTANTIATE_TEST_SUITE_P(Cases, ExpressionRange,
                         ::testing::Values(RangeCase{"largest", "999999999,99", true},
                                           RangeCase{"largestNegative", "-999999999,99", true},
                                           RangeCase{"oneCentavoOver", "999999999,99+0,01", false},
                                           RangeCase{"negativeOver", "-999999999,99-1", false},
                                           RangeCase{"farOver", "99999999*99999999", false},
                                           RangeCase{"beyondAnyQint64",
                                                     "99999999999*99999999999*99999999999", false}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
