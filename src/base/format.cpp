/*
 * Turns a pattern into counts, renders the absolute value as an exact string of digits scaled by
 * 10^decimals, and lets layout place the comma, trim optional zeros, pad and group. formatMoney
 * builds that digit string from centavos directly when the pattern has two or more decimals.
 * Quoted literals are split off first and put around the formatted number. Parsing reads Brazilian
 * amounts into Money or long double.
 */
#include "format.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace base {

namespace {

struct Pattern
{
    int minIntDigits = 0;
    int decimals = 0;    // digits after the point, '0' and '#'
    int minDecimals = 0; // the '0' ones
    bool grouping = false;
};

// "#,##0.00" gives grouping, minIntDigits 1 (only '0' counts before the point), decimals 2,
// minDecimals 2.
Pattern parsePattern(const QString &p)
{
    Pattern r;
    const int dot = p.indexOf('.');
    const QString ip = dot < 0 ? p : p.left(dot);
    const QString dp = dot < 0 ? QString() : p.mid(dot + 1);
    r.grouping = ip.contains(',');
    r.minIntDigits = int(ip.count('0'));
    for (QChar c : dp) {
        if (c == '0') {
            ++r.decimals;
            ++r.minDecimals;
        } else if (c == '#') {
            ++r.decimals;
        }
    }
    return r;
}

// "1234567": n = 7, so separators go before i = 1 and i = 4, giving "1.234.567".
QString group(const QString &digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousandSeparator;
        out += digits[i];
    }
    return out;
}

// Lays out an exact decimal given as integer digits of |value| * 10^decimals.
QString layout(bool negative, QString scaled, const Pattern &p)
{
    // Ensures at least one integer digit: "5" with two decimals becomes "005", split as "0" and
    // "05".
    while (scaled.size() <= p.decimals)
        scaled.prepend('0');
    QString ip = scaled.left(scaled.size() - p.decimals);
    QString dp = scaled.mid(scaled.size() - p.decimals);
    // Drops zeros only from the '#' places: 1.50 with "0.##" leaves dp "5".
    while (dp.size() > p.minDecimals && dp.endsWith('0'))
        dp.chop(1);
    while (ip.size() > 1 && ip.startsWith('0'))
        ip.remove(0, 1);
    // With no '0' before the point ("#.##"), 0.5 is written ",5".
    if (ip == "0" && p.minIntDigits == 0 && !dp.isEmpty())
        ip.clear();
    while (ip.size() < p.minIntDigits)
        ip.prepend('0');
    if (p.grouping)
        ip = group(ip);
    QString out = ip;
    if (!dp.isEmpty())
        out += kDecimalSeparator + dp;
    // A loop, not a regular expression: a ledger report formats tens of thousands of amounts.
    const bool allZero =
        std::none_of(scaled.cbegin(), scaled.cend(), [](QChar c) { return c >= '1' && c <= '9'; });
    // A value that rounds to zero loses its sign: -0.001 with "0.00" gives "0,00".
    return negative && !allZero ? '-' + out : out;
}

// A pattern's quoted text: what stands before the first digit placeholder is written before the
// number, the rest after it.
struct Literals
{
    QString prefix, number, suffix;
};

// Each '"' toggles quoting; quoted text met before any number character is the prefix, later
// quoted text the suffix: "0.00###\"%\"" splits into "0.00###" and "%".
Literals splitLiterals(const QString &pattern)
{
    Literals r;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            r.number += c;
        else if (r.number.isEmpty())
            r.prefix += c;
        else
            r.suffix += c;
    }
    return r;
}

} // namespace

QString formatNumber(long double value, const QString &pattern)
{
    if (!std::isfinite(value))
        return QString();
    if (pattern.contains('"')) {
        const Literals l = splitLiterals(pattern);
        // The inner call gets the pattern without quotes, so it does not come back here.
        return l.prefix + formatNumber(value, l.number) + l.suffix;
    }
    const Pattern p = parsePattern(pattern);
    const bool negative = value < 0;
    // 1.005 with two decimals is just under 100.5 after scaling; the allowance lifts the sum past
    // 101 before the floor, giving "1,01".
    long double scaled = std::fabs(value) * std::pow(10.0L, p.decimals);
    // Half away from zero, with a small allowance for binary representations of decimals.
    scaled = std::floor(scaled + 0.5L + 1e-9L + scaled * 1e-15L);
    // Printed rather than cast, so values beyond 64 bits keep their digits.
    char buf[64];
    // The value is already whole, so "%.0Lf" prints just its integer digits.
    std::snprintf(buf, sizeof buf, "%.0Lf", scaled);
    return layout(negative, QString::fromLatin1(buf), p);
}

QString formatMoney(Money m, const QString &pattern)
{
    const Pattern p = parsePattern(pattern);
    // Fewer than two decimals would mean rounding the centavos, which formatNumber does.
    if (p.decimals < 2)
        return formatNumber(m.toLongDouble(), pattern);
    const qint64 c = m.centavos();
    // -123456 centavos with "#,##0.00" gives digits "123456" and then "-1.234,56"; with four
    // decimals "00" is appended first.
    QString scaled = QString::number(c < 0 ? -c : c) + QString(p.decimals - 2, '0');
    return layout(c < 0, scaled, p);
}

QString formatGeneral(long double value)
{
    if (value == 0)
        return "0";
    // Decimals are 15 minus the integer digits: 1234.5 has floor(log10) 3, so 11 decimals, trimmed
    // to "1234,5"; below 1 the max keeps 14.
    QString s = QString::number(
        double(value), 'f',
        15 - 1 - std::max(0, int(std::floor(std::log10(std::fabs(double(value)))))));
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    s.replace('.', kDecimalSeparator);
    // A tiny negative value rounded to zero prints as "-0", written "0".
    return s == "-0" ? "0" : s;
}

QString formatPlain(Money m)
{
    return formatMoney(m, "0.##");
}

std::optional<Money> parseMoney(const QString &text)
{
    // "-12,5": sign "-", reais 12, cents "5" padded to "50", so -1250 centavos; "12," is taken
    // too, while a lone sign or "," fails the empty check.
    static const QRegularExpression re("^\\s*([-+]?)(\\d*)(?:,(\\d{0,2}))?\\s*$");
    const auto match = re.match(text);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return std::nullopt;
    const QString ip = match.captured(2);
    // At most 15 integer digits, so reais * 100 stays inside qint64.
    if (ip.size() > 15)
        return std::nullopt;
    const qint64 reais = ip.isEmpty() ? 0 : ip.toLongLong();
    const qint64 cents = (match.captured(3) + "00").left(2).toLongLong();
    const qint64 c = reais * 100 + cents;
    return Money::fromCentavos(match.captured(1) == "-" ? -c : c);
}

std::optional<long double> parseDecimal(const QString &text)
{
    QString t = text.trimmed();
    // Both separators become '.', so "1.234,5" turns into "1.234.5" and fails the pattern.
    t.replace(kDecimalSeparator, '.');
    static const QRegularExpression re("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$");
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The value passes through a double, so only double precision is kept.
    return static_cast<long double>(v);
}

} // namespace base
