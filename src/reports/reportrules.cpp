/*
 * Formatting and classification rules that reports share: signed amounts with a tone, account
 * levels by code length with matching indentation, budget totals read as decimals, percentages,
 * and the issue line. The issue time can be fixed for tests through a function-local static that
 * issueTime() checks first.
 */
#include "reportrules.h"

#include <base/dates.h>
#include <base/format.h>

#include <cmath>

namespace reports {

SignedText signedAmount(double value, bool withTolerance)
{
    // With the tolerance, -0.0004 keeps the default tone; without it, -0.0004 is negative. The
    // text is the absolute value in every case, so only the tone carries the sign.
    const double limit = withTolerance ? 0.001 : 0.0;
    SignedText s;
    s.text = base::formatNumber(std::fabs(value), "#,##0.00");
    if (value < -limit)
        s.tone = Tone::Negative;
    else if (value > limit)
        s.tone = Tone::Positive;
    return s;
}

AccountLevel accountLevel(const QString &code)
{
    // A code of length 1 is a group and length 4 is a title. Any other length, including empty, 2
    // or 3, is a detail.
    switch (code.length()) {
    case 1:
        return AccountLevel::Group;
    case 4:
        return AccountLevel::Title;
    default:
        return AccountLevel::Detail;
    }
}

QString indentedName(const QString &code, const QString &name)
{
    switch (accountLevel(code)) {
    case AccountLevel::Group:
        return name;
    case AccountLevel::Title:
        return "    " + name;
    case AccountLevel::Detail:
        break;
    }
    // Detail accounts, and any value the switch does not list, get eight spaces.
    return "        " + name;
}

std::optional<double> budgetTotal(const QString &text)
{
    // Read as one signed decimal: splitting it into a whole part and hundredths added back
    // would turn "-12.50" into -12 + 0.50.
    const auto v = base::parseDecimal(text.trimmed());
    if (!v)
        return std::nullopt;
    return double(*v);
}

QString percentText(double realised, double budgeted)
{
    // A zero budget gives "-   " instead of dividing by zero. Realised 150 against 200 gives 75
    // with two decimals and "%".
    if (budgeted == 0)
        return "-   ";
    return base::formatNumber(realised / budgeted * 100.0, "#,##0.00") + "%";
}

static QDateTime &fixedIssueTime()
{
    // An invalid QDateTime means no time is fixed, so setIssueTimeForTests(QDateTime()) brings
    // back the clock.
    static QDateTime at;
    return at;
}

QDateTime issueTime()
{
    if (fixedIssueTime().isValid())
        return fixedIssueTime();
    return QDateTime(base::today(), QTime::currentTime());
}

void setIssueTimeForTests(const QDateTime &at)
{
    fixedIssueTime() = at;
}

QString issueText(const QDateTime &at)
{
    return "Emissão: " + base::formatDate(at.date()) + " às " + at.time().toString("hh:mm");
}

} // namespace reports
