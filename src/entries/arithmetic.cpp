/*
 * Evaluates the amount box's expressions. scanTerms splits the text into operator-led terms,
 * evaluateExpression folds them into a running result, and the remaining functions check and
 * format that result for the amount field.
 */
#include "arithmetic.h"

#include <base/format.h>

#include <QStringList>

#include <cmath>

namespace entries {

QString expressionErrorMessage()
{
    return "Erro na expressão aritmética ou divisão por zero.\r\nNa expressão, são aceitos apenas "
           "números,\r\nvírgula (,) como separador decimal e as\r\noperações aritméticas "
           "(+,-,*,/).";
}

static bool isOperator(QChar c)
{
    return c == '+' || c == '-' || c == '*' || c == '/';
}

// The terms of the expression, each starting with its operator; empty on a scanning error.
static std::optional<QStringList> scanTerms(const QString &text)
{
    QStringList terms;
    QString term;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isOperator(c)) {
            // A leading * or / has no left operand. A leading + or - acts as the first number's
            // sign.
            if (i == 0 && (c == '*' || c == '/'))
                return std::nullopt;
            // Each operator closes the term before it. Two operators in a row push a term holding
            // only an operator, which later fails for lack of digits.
            if (i > 0)
                terms << term;
            term = c;
        } else if ((c >= '0' && c <= '9') || c == base::kDecimalSeparator) {
            // Only the first number can lack an operator, and it gets an implied "+". For example,
            // "2+3*4" scans to "+2", "+3", "*4".
            if (term.isEmpty())
                term = "+";
            term += c;
        } else {
            return std::nullopt;
        }
    }
    if (!term.isEmpty())
        terms << term;
    return terms;
}

std::optional<long double> evaluateExpression(const QString &text)
{
    const auto terms = scanTerms(text);
    if (!terms || terms->isEmpty())
        return std::nullopt;
    // Terms apply strictly left to right from 0: +2 gives 2, +3 gives 5, *4 gives 20 (not 14).
    long double result = 0;
    for (const QString &t : *terms) {
        const QString digits = t.mid(1);
        // An operator with no digits after it, as in "5+" or "5+*2", makes the whole expression
        // fail.
        const auto n = digits.isEmpty() ? std::nullopt : base::parseDecimal(digits);
        if (!n)
            return std::nullopt;
        switch (t[0].toLatin1()) {
        case '+':
            result += *n;
            break;
        case '-':
            result -= *n;
            break;
        case '*':
            result *= *n;
            break;
        default:
            // A zero divisor is refused before dividing instead of yielding infinity.
            if (*n == 0)
                return std::nullopt;
            result /= *n;
        }
    }
    // Catches overflow to infinity from large products or quotients.
    if (!std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<QString> expressionResultProblem(long double value)
{
    // Compared before rounding as well, so that no huge value reaches the centavo conversion.
    if (std::fabs(value) < 1e10L && base::amountInRange(base::Money::fromDouble(value).centavos()))
        return std::nullopt;
    return "O resultado da expressão está acima do máximo permitido para o \"Valor\"!\r\n" +
           base::maxAmountText();
}

QString expressionResultText(long double value)
{
    return base::formatNumber(value, "0.00");
}

} // namespace entries
