// Text-to-value conversions for OFX leaves, with the user's conversion messages on failure.
#include "fields.h"

#include <base/controlchars.h>
#include <base/error.h>

#include <array>
#include <optional>
#include <utility>

namespace ofx {

// True only for a non-empty run of ASCII 0 to 9. Empty parts must be allowed or refused by the
// caller.
static bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString invalidDateMessage(QStringView text)
{
    if (text.isEmpty())
        return QStringLiteral("Data ausente no arquivo OFX!");
    // The quoted text is made plain and cut to 40 characters, so a long or control-laden leaf
    // cannot flood the message.
    return QStringLiteral("Data inválida no arquivo OFX: \"%1\"!\r\nA data deve estar na forma "
                          "AAAAMMDD, com ano de %2 a %3.")
        .arg(cutToField(plainText(text), 40))
        .arg(kFirstYear)
        .arg(kLastYear);
}

QDate decodeDate(QStringView text)
{
    // Text shorter than eight characters keeps its length and fails the size check. For example,
    // "2024011" throws rather than reading a partial date.
    const QStringView digits = text.first(qMin<qsizetype>(8, text.size()));
    if (digits.size() < 8 || !allDigits(digits))
        QUORVILA_THROW(base::ConversionError, invalidDateMessage(text));
    // A month of 13 or a 30 February gives an invalid QDate, which the next check refuses.
    const QDate date(digits.first(4).toInt(), digits.sliced(4, 2).toInt(),
                     digits.sliced(6, 2).toInt());
    if (!date.isValid() || date.year() < kFirstYear || date.year() > kLastYear)
        QUORVILA_THROW(base::ConversionError, invalidDateMessage(text));
    return date;
}

[[noreturn]] static void badAmount(QStringView text)
{
    // Quotes the whole text as given, sign included, not the part left after the sign.
    QUORVILA_THROW(base::ConversionError,
                   QStringLiteral("'%1' não é um valor de ponto flutuante válido. Verifique!")
                       .arg(text.toString()));
}

// Sixteen whole digits keep every amount, times a hundred, far inside a qint64.
static constexpr qsizetype maxWholeDigits = 16;

// Centavos of an unsigned decimal "ddd[.ddd]" with "." or "," as the one separator.
static std::optional<qint64> unsignedCentavos(QStringView s)
{
    // A point is sought first. In "1.234,56" the comma lands in the decimals "234,56", which then
    // fail allDigits, so thousands separators are refused.
    qsizetype sep = s.indexOf(u'.');
    if (sep < 0)
        sep = s.indexOf(u',');
    const QStringView whole = sep < 0 ? s : s.first(sep);
    const QStringView decimals = sep < 0 ? QStringView() : s.sliced(sep + 1);
    // "", "." and "," give nothing, while ".50" is 50 centavos.
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    if ((!whole.isEmpty() && !allDigits(whole)) || (!decimals.isEmpty() && !allDigits(decimals)))
        return std::nullopt;
    // 10^16 times 100 is 10^18, below qint64's limit of about 9.2 × 10^18.
    if (whole.size() > maxWholeDigits)
        return std::nullopt;
    // For "10.555", 1000 plus 5·10 plus 5 gives 1055. The third decimal, 5, rounds it up to 1056.
    // Digits after the third are ignored.
    qint64 c = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    const auto digit = [&](qsizetype i) {
        return i < decimals.size() ? decimals[i].unicode() - u'0' : 0;
    };
    c += digit(0) * 10 + digit(1);
    if (digit(2) >= 5)
        ++c; // half away from zero: the sign is applied afterwards
    return c;
}

base::Money decodeAmount(QStringView text)
{
    QStringView s = text;
    bool negative = false;
    // Only one sign is taken, so "--5" leaves "-5", which fails allDigits.
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.front() == u'-';
        s = s.sliced(1);
    }
    const std::optional<qint64> c = unsignedCentavos(s);
    if (!c)
        badAmount(text);
    return base::Money::fromCentavos(negative ? -*c : *c);
}

QString decodeEntities(QStringView text)
{
    static constexpr std::array<std::pair<const char16_t *, char16_t>, 5> entities{{
        {u"&amp;", u'&'},
        {u"&lt;", u'<'},
        {u"&gt;", u'>'},
        {u"&quot;", u'"'},
        {u"&apos;", u'\''},
    }};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // Each position is matched against the five names. After a match, i moves past the entity,
        // so "&amp;lt;" becomes "&lt;", decoded only once.
        if (text[i] == u'&') {
            for (const auto &[name, ch] : entities) {
                const QStringView n(name);
                if (text.sliced(i).startsWith(n)) {
                    out.append(QChar(ch));
                    i += n.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out.append(text[i++]);
    }
    return out;
}

QString plainText(QStringView text)
{
    // Entities are decoded first, so a decoded character is blanked too if it is a control
    // character. Trimming comes last.
    return base::blankControlCharacters(decodeEntities(text)).trimmed();
}

QString cutToField(const QString &text, int size)
{
    if (text.size() <= size)
        return text;
    qsizetype n = size;
    // If the cut would end on the high half of a surrogate pair, that half is dropped too. The
    // result is then size − 1 characters long.
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

} // namespace ofx
