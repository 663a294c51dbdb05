/*
 * Decides what an amount field holds after one key press, as pure text logic with no widget
 * involved. typeAmountKey applies the digit, comma and decimal rules to a plain number. In
 * expression mode, typeTermKey cuts out the number around the selection, runs the same rule on it
 * alone, and splices the result back.
 */
#include "amounttyping.h"

#include "format.h"

namespace base {

static bool isOperator(QChar c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

// The same key typed into the number of an expression that holds the selection.
static std::optional<AmountTyping> typeTermKey(const AmountTyping &field, QChar key,
                                               AmountKeyRule rule)
{
    // The term runs from the operator before the selection to the one after it. In "2,5+1.234"
    // with the caret at the end, start is 4 and end is 9, so the term is "1.234".
    int start = field.selStart;
    while (start > 0 && !isOperator(field.text[start - 1]))
        --start;
    int end = field.selStart + field.selLength;
    while (end < field.text.size() && !isOperator(field.text[end]))
        ++end;
    AmountTyping term{field.text.mid(start, end - start), field.selStart - start, field.selLength,
                      field.commaFromDot};
    // Cleared so that the nested call applies the plain rule instead of coming back here.
    rule.expression = false;
    std::optional<AmountTyping> typed = typeAmountKey(term, key, rule);
    if (!typed)
        return std::nullopt;
    typed->text = field.text.left(start) + typed->text + field.text.mid(end);
    typed->selStart += start;
    return typed;
}

std::optional<AmountTyping> typeAmountKey(const AmountTyping &field, QChar key,
                                          const AmountKeyRule &rule)
{
    if (rule.expression)
        return typeTermKey(field, key, rule);
    const bool dot = key == kThousandSeparator;
    if (dot)
        key = kDecimalSeparator;
    if (key != kDecimalSeparator && !(key >= '0' && key <= '9'))
        return std::nullopt;
    const QString left = field.text.left(field.selStart);
    const QString right = field.text.mid(field.selStart + field.selLength);
    // Only a comma outside the selection counts; typing "," over a selected comma replaces it.
    const bool commaKept = (left + right).contains(kDecimalSeparator);
    if (key == kDecimalSeparator && commaKept)
        return std::nullopt;

    AmountTyping out;
    out.text = left + key + right;
    out.selStart = int(left.size()) + 1;
    // A new comma records whether it came from "."; a digit keeps the flag only while the comma it
    // describes survives.
    out.commaFromDot = key == kDecimalSeparator ? dot : field.commaFromDot && commaKept;
    const int comma = int(out.text.indexOf(kDecimalSeparator));
    // A caret at or before the comma means the key went into the integer part, which has no limit.
    if (comma < 0 || out.selStart <= comma)
        return out;
    const int decimals = int(out.text.size()) - comma - 1;
    // Example: "2" then "." gives "2,", then "5", "0", "0"; the third decimal digit turns "2,500"
    // into "2500" and moves the caret back one. This check runs before the decimals limit, so the
    // limit does not refuse it.
    if (key != kDecimalSeparator && out.commaFromDot && rule.regroup && decimals == 3) {
        // Nobody types three decimals of money: the "." was meant as the thousands separator.
        out.text.remove(comma, 1);
        --out.selStart;
        out.commaFromDot = false;
        return out;
    }
    if (rule.decimals >= 0 && decimals > rule.decimals)
        return std::nullopt;
    return out;
}

} // namespace base
