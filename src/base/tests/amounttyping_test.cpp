// The amount fields' typing rule as plain text: keys typed one by one from an empty field, and
// single keys typed over a given text, selection and origin of its comma.
#include <base/amounttyping.h>

#include <gtest/gtest.h>

#include <optional>

#include <ostream>

using namespace base;

namespace base {
// gtest finds this printer by argument lookup in namespace base and uses it in failure messages,
// showing text, caret, selection length and the comma-from-dot flag.
void PrintTo(const AmountTyping &t, std::ostream *os)
{
    *os << '"' << t.text.toStdString() << "\" caret " << t.selStart << " selection " << t.selLength
        << (t.commaFromDot ? " comma from dot" : "");
}
} // namespace base

namespace {

// The first value caps the decimals after the comma (2 for money, 4 for percent, -1 for no cap, as
// the cases below show); only kExpression sets the expression flag that typeKeys reads.
constexpr AmountKeyRule kMoney{2, true};
constexpr AmountKeyRule kPercent{4, false};
constexpr AmountKeyRule kUnlimited{-1, true};
constexpr AmountKeyRule kExpression{-1, true, true};

// Types `keys` one by one at the caret of an empty field, as the field would: refused keys are
// dropped, and in an expression the operators go in as they are.
AmountTyping typeKeys(const QString &keys, const AmountKeyRule &rule)
{
    AmountTyping field;
    for (const QChar key : keys) {
        // In an expression, operators skip typeAmountKey and go in at the caret; clearing
        // commaFromDot keeps the previous number's dot-made comma from affecting the next number.
        if (rule.expression && QString("+-*/").contains(key)) {
            field.text.insert(field.selStart++, key);
            field.commaFromDot = false;
        } else if (const auto next = typeAmountKey(field, key, rule)) {
            field = *next;
        }
    }
    return field;
}

struct KeysCase
{
    const char *name;
    const char *keys;
    const char *expected;
    AmountKeyRule rule = kMoney;
};
class TypedKeys : public ::testing::TestWithParam<KeysCase>
{
};
TEST_P(TypedKeys, LeaveText)
{
    const AmountTyping typed = typeKeys(QString::fromUtf8(GetParam().keys), GetParam().rule);
    EXPECT_EQ(typed.text, QString::fromUtf8(GetParam().expected));
    // All keys go in at the end, so the caret must finish after the last character.
    EXPECT_EQ(typed.selStart, typed.text.size());
}
// Trace of the first case: '1' then '.' gives '1,' with the comma from a dot; '2' and '3' give
// '1,23'; '4' would be a third decimal, so the dot is taken as thousands and the text regroups to
// '1234'; ',' then adds a real comma and '56' the decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedKeys,
    ::testing::Values(
        // Before, a "." always stayed the decimal comma: these gave 1,23 and 2,50.
        KeysCase{"dotThenCommaIsThousandsThenDecimals", "1.234,56", "1234,56"},
        KeysCase{"dotGroupWithoutDecimals", "2.500", "2500"},
        KeysCase{"twoThousandGroups", "1.234.567,89", "1234567,89"},
        KeysCase{"dotWithOneDecimalStaysComma", "12.5", "12,5"},
        KeysCase{"dotWithTwoDecimalsStaysComma", "12.50", "12,50"},
        KeysCase{"keypadDotAfterGroupIsDecimal", "1.234.5", "1234,5"},
        KeysCase{"digitsGoOnAfterRegroup", "1.2345", "12345"},
        KeysCase{"commaKeyThirdDecimalRefused", "1,234", "1,23"},
        KeysCase{"secondCommaRefused", "1,2,3", "1,23"},
        KeysCase{"commaAfterDotRefused", "1.2,3", "1,23"},
        KeysCase{"otherKeysRefused", "1a2-3+", "123"},
        KeysCase{"percentKeepsFourDecimals", "1.2345", "1,2345", kPercent},
        KeysCase{"percentFifthDecimalRefused", "1.23456", "1,2345", kPercent},
        KeysCase{"unlimitedDecimalsAfterComma", "0,125", "0,125", kUnlimited},
        KeysCase{"unlimitedStillRegroupsDot", "2.500", "2500", kUnlimited},
        KeysCase{"expressionRegroupsEachNumber", "1.234,5+2.500*1.5", "1234,5+2500*1,5",
                 kExpression},
        KeysCase{"expressionCommaPerNumber", "1,5+2,25", "1,5+2,25", kExpression},
        KeysCase{"expressionSecondCommaInNumberRefused", "1,5,5-2", "1,55-2", kExpression}),
    [](const auto &row) { return std::string(row.param.name); });

struct KeyCase
{
    const char *name;
    AmountTyping before;
    char key;
    // No value means the key is refused and the field left untouched.
    std::optional<AmountTyping> after;
};
class TypedKey : public ::testing::TestWithParam<KeyCase>
{
};
TEST_P(TypedKey, Result)
{
    EXPECT_EQ(typeAmountKey(GetParam().before, QChar(GetParam().key), kMoney), GetParam().after);
}
// Example: in '1,23' with the caret at 2 and a dot-made comma, '4' makes a third decimal, so the
// comma goes and '1423' keeps the caret after the inserted 4, at 2. With a real comma, a third
// decimal typed at the end is refused instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedKey,
    ::testing::Values(
        KeyCase{"digitBeforeCommaIgnoresDecimals", {"1,23", 0, 0, false}, '5', {{"51,23", 1}}},
        KeyCase{"thirdDecimalAtCaretAfterRealComma", {"1,23", 4, 0, false}, '4', std::nullopt},
        KeyCase{"thirdDigitInsideDotGroupRegroups", {"1,23", 2, 0, true}, '4', {{"1423", 2}}},
        KeyCase{"dotOverSelectedCommaAllowed", {"1,23", 1, 1, false}, '.', {{"1,23", 2, 0, true}}},
        KeyCase{"dotOverDigitsBeforeThreeDigitsRefused", {"1234", 1, 0, false}, '.', std::nullopt},
        KeyCase{"selectionRemovingCommaForgetsDot", {"1,2", 1, 1, true}, '5', {{"152", 2}}},
        KeyCase{"typedOverWholeSelection", {"1234,56", 0, 7, false}, '7', {{"7", 1}}},
        KeyCase{"signBeforeGroupKept", {"-2,50", 5, 0, true}, '0', {{"-2500", 5}}},
        KeyCase{"otherKeyRefused", {"12", 2, 0, false}, '-', std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
