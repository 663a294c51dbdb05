// The number patterns, the date vocabulary and the CSV rules shared by every screen and listing.
#include <base/csvwriter.h>
#include <base/dates.h>
#include <base/format.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace base;

namespace {

struct NumberCase
{
    const char *name;
    long double value;
    const char *pattern;
    const char *expected;
};
class FormatNumber : public ::testing::TestWithParam<NumberCase>
{
};
TEST_P(FormatNumber, Pattern)
{
    EXPECT_EQ(formatNumber(GetParam().value, GetParam().pattern), QString(GetParam().expected));
}
// Patterns are written with '.' for decimals and ',' for grouping, but the output uses the comma
// for decimals and the dot for thousands. Rounding is half away from zero, so 2.345 gives 2,35 and
// -2.345 gives -2,35, while -0.001 gives 0,00 with no minus. Quoted text is copied literally,
// digits and '#' included, and a minus goes after a quoted prefix, as 'R$ -1.234,50' shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumber,
    ::testing::Values(NumberCase{"zero", 0, "#,##0.00", "0,00"},
                      NumberCase{"thousandsGrouped", 1234567.891L, "#,##0.00", "1.234.567,89"},
                      NumberCase{"halfAwayFromZero", 2.345L, "#,##0.00", "2,35"},
                      NumberCase{"negativeHalfAwayFromZero", -2.345L, "#,##0.00", "-2,35"},
                      NumberCase{"negativeRoundsToZero", -0.001L, "#,##0.00", "0,00"},
                      NumberCase{"entryCode", 42, "000000", "000042"},
                      NumberCase{"userCode", 12345, "0000", "12345"},
                      NumberCase{"sixDecimals", 1.5L, "#,##0.000000", "1,500000"},
                      NumberCase{"optionalDecimals", 1234.5L, "0.##", "1234,5"},
                      NumberCase{"twoDigitCategory", 7, "00", "07"},
                      NumberCase{"quotedSuffix", 1.5L, "0.00###\"%\"", "1,50%"},
                      NumberCase{"quotedSuffixMoreDecimals", 0.123456L, "0.00###\"%\"", "0,12346%"},
                      NumberCase{"quotedPrefixAndSuffix", -1234.5L, "\"R$ \"#,##0.00\" a.m.\"",
                                 "R$ -1.234,50 a.m."},
                      NumberCase{"quotedDigitsStayText", 3, "0\"0.#\"", "30.#"},
                      NumberCase{"fourDecimals", 8936.48254L, "#,##0.0000", "8.936,4825"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(FormatMoney, ExactCentavos)
{
    // formatMoney groups thousands and always shows two decimals; formatPlain drops grouping and
    // trailing zero decimals, so -123450 centavos read -1234,5 and 100 read 1.
    EXPECT_EQ(formatMoney(Money::fromCentavos(123456)), "1.234,56");
    EXPECT_EQ(formatMoney(Money::fromCentavos(-5)), "-0,05");
    EXPECT_EQ(formatMoney(Money::fromCentavos(99999999999999)), "999.999.999.999,99");
    EXPECT_EQ(formatPlain(Money::fromCentavos(-123450)), "-1234,5");
    EXPECT_EQ(formatPlain(Money::fromCentavos(100)), "1");
    // fromDouble's small epsilon makes 1.005 round up to 101 centavos even if its binary form
    // falls just short of 100.5; -0.125 rounds away from zero to -13.
    EXPECT_EQ(Money::fromDouble(1.005L).centavos(), 101);
    EXPECT_EQ(Money::fromDouble(-0.125L).centavos(), -13);
}

// Money sums are exact or a clear error, never a wrapped figure.
TEST(Money, ArithmeticBeyondSixtyFourBitsThrows)
{
    const qint64 top = std::numeric_limits<qint64>::max();
    // min is the most negative qint64, whose negation has no positive counterpart.
    const Money max = Money::fromCentavos(top), min = Money::fromCentavos(-top - 1);
    // max - 1 + 1 returns to max: no step leaves the range, so nothing throws.
    EXPECT_EQ((max - Money::fromCentavos(1) + Money::fromCentavos(1)).centavos(), top);
    // Passes only if f throws base::Error whose text ends with the maximum-amount sentence;
    // returning normally is reported as a wrapped figure.
    const auto throwsClearly = [](const std::function<void()> &f, const char *what) {
        try {
            f();
            ADD_FAILURE() << what << " wrapped";
        } catch (const base::Error &e) {
            EXPECT_TRUE(
                e.text().endsWith("O maior valor aceito para um lançamento é 999.999.999,99."))
                << e.text().toStdString();
        }
    };
    throwsClearly([&] { (void)(max + Money::fromCentavos(1)); }, "max + 1");
    throwsClearly([&] { (void)(min - Money::fromCentavos(1)); }, "min - 1");
    // Negation is computed as zero minus min, which overflows by one.
    throwsClearly([&] { (void)(-min); }, "-min");
    // abs() of a negative value negates it, so min throws here too.
    throwsClearly([&] { (void)min.abs(); }, "abs(min)");
    throwsClearly(
        [&] {
            Money m = max;
            m += max;
        },
        "+=");
    throwsClearly(
        [&] {
            Money m = min;
            m -= max;
        },
        "-=");
    // top / 10 reais times 100 exceeds qint64, so the multiplication check throws.
    throwsClearly([&] { (void)Money::fromReais(top / 10); }, "fromReais");
    // 1e17 reais is 1e19 centavos, past 2^63 (about 9.22e18), so fromDouble throws.
    throwsClearly([&] { (void)Money::fromDouble(1e17L); }, "fromDouble");
    EXPECT_EQ(maxAmountText(), "O maior valor aceito para um lançamento é 999.999.999,99.");
}

TEST(FormatGeneral, FifteenSignificantDigitsNoExponent)
{
    // Up to fifteen significant digits and never an exponent: 0.1 + 0.2 is not exactly 0.3 in
    // binary but prints 0,3, and 1e20 prints all its zeros.
    EXPECT_EQ(formatGeneral(1234.5L), "1234,5");
    EXPECT_EQ(formatGeneral(0.1L + 0.2L), "0,3");
    EXPECT_EQ(formatGeneral(1e20L), "100000000000000000000");
    EXPECT_EQ(formatGeneral(-2), "-2");
}

TEST(ParseMoney, BrazilianTyping)
{
    // parseMoney takes only the comma as decimal separator, at most two decimals, surrounding
    // spaces and a leading minus; a leading comma reads as zero reais.
    EXPECT_EQ(parseMoney("1234,56")->centavos(), 123456);
    EXPECT_EQ(parseMoney(" 12,5 ")->centavos(), 1250);
    EXPECT_EQ(parseMoney(",99")->centavos(), 99);
    EXPECT_EQ(parseMoney("-3")->centavos(), -300);
    EXPECT_FALSE(parseMoney("1.234,56")); // the thousands separator is not typed
    EXPECT_FALSE(parseMoney("1,234"));
    EXPECT_FALSE(parseMoney(""));
    EXPECT_FALSE(parseMoney("abc"));
}

TEST(Dates, BrazilianNamesAndFormats)
{
    // Called before the checks; the month and weekday names below are expected after it.
    AjustarFormatoDatas();
    const QDate d(2026, 2, 1); // a Sunday
    EXPECT_EQ(formatDate(d), "01/02/2026");
    EXPECT_EQ(formatDate(d, "MMMM/yyyy"), "Fevereiro/2026");
    EXPECT_EQ(formatDate(d, "dddd, d 'de' MMMM"), "Domingo, 1 de Fevereiro");
    // Abbreviated names are three letters with a capital, accents kept.
    EXPECT_EQ(formatDate(QDate(2026, 3, 7), "ddd MMM/yy"), "Sáb Mar/26");
    // Day and month without leading zeros and a two-digit year are accepted; 26 reads as 2026.
    EXPECT_EQ(parseDate("7/3/26"), QDate(2026, 3, 7));
    EXPECT_EQ(parseDate("29/02/2024"), QDate(2024, 2, 29));
    // 2025 has no 29 February, and year-first order is refused: both give an invalid date.
    EXPECT_FALSE(parseDate("29/02/2025").isValid());
    EXPECT_FALSE(parseDate("2026-03-07").isValid());
}

TEST(CsvWriter, PreambleQuotingLineEndsAndEncoding)
{
    // The constructor's text closes every preamble line, as the expected ';;' endings show.
    CsvWriter w(";;");
    w.addPreamble({"0001", "Zé \"da\" Silva", "Vitória/ES"});
    w.addLine("Histórico Padrão;;");
    w.addEmptyLine();
    w.addLine("Código;Histórico/Descrição;");
    w.addEmptyLine();
    w.addLine(CsvWriter::quote("11") + ";" + CsvWriter::quote("SAQUE \"já\"") + ";");
    const QByteArray b = w.bytes();
    const QList<QByteArray> lines = b.split('\n');
    // Seven preamble lines plus five added ones; splitting on LF leaves an empty last element
    // after the final CR LF.
    ASSERT_EQ(lines.size(), 13); // twelve lines, each ended by CR LF
    // The literal is split so that the letters after the \xe7 escape are not read into it as
    // further hex digits.
    EXPECT_TRUE(lines[0].startsWith("[Quorvila :: Finan\xe7"
                                    "as Pessoais] "));
    EXPECT_TRUE(lines[0].endsWith(";;\r"));
    // The header and the quoted text after it come from CsvWriter itself, not from addPreamble's
    // values; the text starts with a quote mark, so its opening reads as three.
    EXPECT_TRUE(lines[1].startsWith("\"\"\"Honre o Senhor"));
    EXPECT_TRUE(lines[2].endsWith("\"\" Prov\xe9rbios 3:9-10\";;\r"));
    EXPECT_EQ(lines[3], ";;\r");
    // The first two preamble values are joined by two spaces, and quotes inside them are not
    // doubled.
    EXPECT_EQ(lines[4], QByteArray("0001  Z\xe9 \"da\" Silva;;\r"));
    EXPECT_EQ(lines[5], QByteArray("Vit\xf3ria/ES;;\r"));
    EXPECT_EQ(lines[7], QByteArray("Hist\xf3rico Padr\xe3o;;\r"));
    // quote() wraps the value in quote marks and doubles the ones inside.
    EXPECT_EQ(lines[11], QByteArray("\"11\";\"SAQUE \"\"j\xe1\"\"\";\r"));
    EXPECT_EQ(lines[12], QByteArray());
}

} // namespace
