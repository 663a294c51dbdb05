// CSV statements through their reader: the four shapes of data/ read into the expected rows,
// the detection of separator and character set, dates and amounts as banks write them, the
// refusal of a file with a bad line (naming it, reading nothing), the size bound, and the
// columns kept per bank account and header.
#include "csvcheck.h"
#include "fixturefile.h"
#include "printers.h"

#include <base/error.h>
#include <ofx/csvstatement.h>
#include <ofx/reader.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using base::Money;
using ofx::CsvEncoding;
using ofx::CsvMapping;
using ofx::CsvTable;
using ofx::StagingRow;

namespace {

// The same account numbers csvcheck.h passes to the reader, so the expected rows below follow one
// rule: money in is debited to 11 and credited to 101, and money out is debited to 201 and
// credited to 11.
const ofx::Preferences prefs{11, 101, 201, true};

// Gives the parsed table, or records a non-fatal failure showing the first 80 bytes and returns an
// empty table, so the test goes on and fails on its fields instead of stopping at an empty
// optional.
CsvTable parsed(const QByteArray &bytes)
{
    const std::optional<CsvTable> t = ofx::parseCsv(bytes);
    if (!t) {
        ADD_FAILURE() << "not read as CSV: " << bytes.left(80).toStdString();
        return {};
    }
    return *t;
}

// Builds a row as the reader is expected to store it: always confirmed, with a document number
// starting "[I] " (followed by the file's number when it has one) and an empty FitId unless one is
// given.
StagingRow row(QDate data, int deb, int cred, qint64 centavos, const char *hsto,
               const char *numDoc = "[I] ", const char *fitId = "")
{
    StagingRow r;
    r.Data = data;
    r.CtaDeb = deb;
    r.CtaCred = cred;
    r.Valor = Money::fromCentavos(centavos);
    r.Hsto = QString::fromUtf8(hsto);
    r.NumDoc = QString::fromUtf8(numDoc);
    r.Confirmado = true;
    // Matches the rule faultOf in csvcheck.h checks: "-" goes on exactly the rows debited to that
    // account, e.g. 201→11, and never on 11→101.
    r.Controle = deb == prefs.Cta2OFX ? QStringLiteral("-") : QString();
    r.FitId = QString::fromUtf8(fitId);
    return r;
}

// ---- Each shape of file read into its rows ---------------------------------------------------

struct ShapeCase
{
    const char *name;
    const char *file;
    QChar separator;
    CsvEncoding encoding;
    bool positiveIsDebit = false; // the one choice the user makes beyond the guessed columns
    int rows = 0;
    int leftOut = 0;                              // rows of amount zero or none
    std::vector<std::pair<int, StagingRow>> some; // rows checked whole, by index
    // The period may start before the first row kept: extrato_com_saldo.csv expects 2024-07-31
    // while its row 0 is dated 2024-08-01.
    QDate periodStart, periodEnd;
};

class CsvShape : public ::testing::TestWithParam<ShapeCase>
{
};

// Runs the whole path a user takes: parse and detect, guess the columns, set only the sign choice,
// then read the statement.
TEST_P(CsvShape, ReadsTheExpectedRows)
{
    const ShapeCase &c = GetParam();
    const CsvTable table = parsed(fixture(c.file));
    EXPECT_EQ(table.separator, c.separator);
    EXPECT_EQ(table.encoding, c.encoding);
    CsvMapping m = ofx::guessMapping(table.header);
    // Stops here if the guess is unusable, so readCsvStatement is never given a mapping that
    // mappingProblem rejects.
    ASSERT_EQ(ofx::mappingProblem(m, int(table.header.size())), QString());
    // Set after guessing, so it overrides whatever the guess holds for this choice.
    m.positiveIsDebit = c.positiveIsDebit;
    const ofx::Statement st = ofx::readCsvStatement(table, m, prefs);
    // An ASSERT and not an EXPECT, because the indexes in c.some are used on st.rows below and
    // must not run past its end.
    ASSERT_EQ(int(st.rows.size()), c.rows);
    EXPECT_EQ(st.zeroAmountsLeftOut, c.leftOut);
    for (const auto &[i, expected] : c.some)
        EXPECT_EQ(st.rows[size_t(i)], expected) << "row " << i;
    EXPECT_EQ(st.periodStart, c.periodStart);
    EXPECT_EQ(st.periodEnd, c.periodEnd);
}

// The card bill is read with positiveIsDebit, so its positive charges become 201→11 rows while
// "PAGAMENTO RECEBIDO" becomes 11→101. Its quoted fields keep their commas, and doubled quotes
// become single ones. In the Windows-1252 files the accents come out decoded. `rows` counts only
// the rows kept, and `leftOut` counts those dropped for a zero or absent amount, so the BOM file
// has five kept and one left out.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CsvShape,
    ::testing::Values(
        ShapeCase{
            "checkingAccountWindows1252DebitCreditColumns",
            "conta_corrente_1252.csv",
            u';',
            CsvEncoding::Windows1252,
            false,
            7,
            0,
            {{0, row({2024, 9, 2}, 11, 101, 25000, "PIX RECEBIDO - MARIANA F SOUZA", "[I] 000123")},
             {2, row({2024, 9, 5}, 201, 11, 31218, "COMPRA CARTÃO SUPERMERCADO PÃO DE AÇÚCA 05/09",
                     "[I] 483921")},
             {5, row({2024, 9, 10}, 11, 101, 543210, "CRÉDITO SALÁRIO EMPRESA FICTÍCIA S/A")}},
            {2024, 9, 2},
            {2024, 9, 12}},
        ShapeCase{"digitalAccountUtf8BomSignedAmount",
                  "conta_digital_utf8_bom.csv",
                  u';',
                  CsvEncoding::ByteOrderMark,
                  false,
                  5,
                  1,
                  {{0, row({2024, 10, 1}, 11, 101, 150000,
                           "Transferência recebida pelo Pix - JOÃO P LIMA", "[I] ",
                           "66fb1a2e-7c1d-4f3a-9e21-0a1b2c3d4e01")},
                   {1, row({2024, 10, 2}, 201, 11, 2390, "Compra no débito - PADARIA PÃO DOURADO",
                           "[I] ", "66fc2b3f-8d2e-4a4b-8f32-1b2c3d4e5f02")},
                   {4, row({2024, 10, 8}, 11, 101, 5999, "Estorno - LOJA VIRTUAL MUNDO & CIA",
                           "[I] ", "67006f73-c142-4e8f-c376-5f6a7b8c9d06")}},
                  {2024, 10, 1},
                  {2024, 10, 8}},
        ShapeCase{"cardBillCommaQuotedIsoDates",
                  "fatura_cartao.csv",
                  u',',
                  CsvEncoding::Utf8,
                  true,
                  6,
                  0,
                  {{1, row({2024, 9, 5}, 201, 11, 20000, "POSTO IPIRANGA, AV. BRASIL")},
                   {2, row({2024, 9, 10}, 11, 101, 123456, "PAGAMENTO RECEBIDO")},
                   {4, row({2024, 9, 15}, 201, 11, 8990, "LOJA \"CASA & CIA\"")}},
                  {2024, 9, 3},
                  {2024, 9, 20}},
        ShapeCase{"thousandsDotsTwoDigitYearsBalanceColumn",
                  "extrato_com_saldo.csv",
                  u';',
                  CsvEncoding::Windows1252,
                  false,
                  5,
                  1,
                  {{0, row({2024, 8, 1}, 11, 101, 785000,
                           "PAGAMENTO DE SALARIO EMPRESA FICTICIA LTDA", "[I] 000451")},
                   {3, row({2024, 8, 9}, 201, 11, 1000000, "APLICACAO CDB PRE 360D")}},
                  {2024, 7, 31},
                  {2024, 8, 15}}),
    [](const auto &p) { return std::string(p.param.name); });

// ---- Detection -------------------------------------------------------------------------------

struct DetectCase
{
    const char *name;
    QByteArray bytes;
    QChar separator;
    CsvEncoding encoding;
    QStringList header;
    // Data records only: the header and blank lines are not counted, and a record spanning lines
    // through a quoted break counts once.
    int rows;
};

class CsvDetection : public ::testing::TestWithParam<DetectCase>
{
};

TEST_P(CsvDetection, FindsSeparatorCharsetAndRecords)
{
    const DetectCase &c = GetParam();
    const CsvTable t = parsed(c.bytes);
    EXPECT_EQ(t.separator, c.separator);
    EXPECT_EQ(t.encoding, c.encoding);
    EXPECT_EQ(t.header, c.header);
    EXPECT_EQ(int(t.rows.size()), c.rows);
}

// Besides the separator vote, these cases cover line ends as CR LF, LF or a lone CR, blank lines,
// and a last record with no line break. Windows-1252 is chosen when the bytes are not UTF-8, and
// ByteOrderMark when the file starts with the UTF-8 mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvDetection,
    ::testing::Values(
        // Decimal commas in unquoted fields would split a "," file: ";" wins.
        DetectCase{"semicolonWithDecimalCommas",
                   "Data;Valor;Hist\r\n01/02/2024;-1,50;a,b\r\n",
                   u';',
                   CsvEncoding::Utf8,
                   {"Data", "Valor", "Hist"},
                   1},
        DetectCase{"commaWithQuotedDecimalCommas",
                   "Data,Valor,Hist\n01/02/2024,\"-1,50\",x\n02/02/2024,\"3,00\",y\n",
                   u',',
                   CsvEncoding::Utf8,
                   {"Data", "Valor", "Hist"},
                   2},
        DetectCase{"commaHeaderHoldingASemicolonInQuotes",
                   "\"Data\",\"Hist;obs\",\"Valor\"\n\"2024-01-02\",\"x;y\",\"1,00\"\n",
                   u',',
                   CsvEncoding::Utf8,
                   {"Data", "Hist;obs", "Valor"},
                   1},
        DetectCase{"tabSeparated",
                   "Data\tHist\tValor\n01/02/2024\tx\t1,00\n",
                   u'\t',
                   CsvEncoding::Utf8,
                   {"Data", "Hist", "Valor"},
                   1},
        DetectCase{"windows1252Accents",
                   "Data;Hist\xf3rico\r\n01/02/2024;Cart\xe3o\r\n",
                   u';',
                   CsvEncoding::Windows1252,
                   {"Data", "Histórico"},
                   1},
        DetectCase{"utf8WithoutBom",
                   "Data;Histórico\n01/02/2024;Cartão\n",
                   u';',
                   CsvEncoding::Utf8,
                   {"Data", "Histórico"},
                   1},
        DetectCase{"utf8WithBom",
                   "\xef\xbb\xbf"
                   "Data;Hist\n01/02/2024;x\n",
                   u';',
                   CsvEncoding::ByteOrderMark,
                   {"Data", "Hist"},
                   1},
        // A quoted history may hold a line break; the next record still starts on its line.
        DetectCase{"quotedLineBreakAndBlankLines",
                   "Data;Hist;Valor\n\n01/02/2024;\"linha\num\";1,00\n\n02/02/2024;x;2,00\n",
                   u';',
                   CsvEncoding::Utf8,
                   {"Data", "Hist", "Valor"},
                   2},
        DetectCase{"lastLineWithoutLineBreak",
                   "Data;Hist;Valor\r01/02/2024;x;1,00",
                   u';',
                   CsvEncoding::Utf8,
                   {"Data", "Hist", "Valor"},
                   1}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(CsvDetection, RecordsKeepTheLineTheyStartOn)
{
    const CsvTable t = parsed("Data;Hist;Valor\n\n01/02/2024;\"a\nb\";1,00\n02/02/2024;x;2,00\n");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].line, 3);
    EXPECT_EQ(t.rows[0].fields[1], QString("a b"));
    EXPECT_EQ(t.rows[1].line, 5);
}

TEST(CsvDetection, WhatIsNoCsvStatement)
{
    EXPECT_FALSE(ofx::parseCsv(""));
    EXPECT_FALSE(ofx::parseCsv("<html><body>não é extrato</body></html>\r\n"));
    // The explicit length of 16 keeps the NUL and the bytes after it, which the plain char-pointer
    // constructor would stop at.
    EXPECT_FALSE(ofx::parseCsv(QByteArray("Data;Valor\n\0\x01;2\n", 16)));
    EXPECT_TRUE(ofx::looksLikeOfx(fixture("three_rows.ofx")));
    EXPECT_TRUE(ofx::looksLikeOfx(fixture("xml_utf8.ofx")));
    EXPECT_FALSE(ofx::looksLikeOfx(fixture("fatura_cartao.csv")));
}

// ---- Values ----------------------------------------------------------------------------------

struct DateCase
{
    const char *name;
    const char *text;
    QDate expected; // null: refused
};

class CsvDates : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(CsvDates, ReadsTheBanksForms)
{
    // value_or turns a refusal into a null date, so one comparison checks both the accepted and
    // the refused cases.
    const auto d = ofx::csvDate(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(d.value_or(QDate()), GetParam().expected);
}

// Dates are day first only: "09/13/2024" is refused because 13 is no month. A two-digit year such
// as 24 reads as 2024, trailing time and surrounding blanks are ignored, and the year must lie
// from 1900 to 2099, as the refusal message below states.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvDates,
    ::testing::Values(
        DateCase{"dayFirst", "05/09/2024", {2024, 9, 5}},
        DateCase{"dayFirstOneDigit", "5/9/2024", {2024, 9, 5}},
        DateCase{"twoDigitYear", "31/07/24", {2024, 7, 31}},
        DateCase{"iso", "2024-09-05", {2024, 9, 5}}, DateCase{"dashes", "05-09-2024", {2024, 9, 5}},
        DateCase{"dots", "05.09.2024", {2024, 9, 5}},
        DateCase{"withTime", "05/09/2024 14:32:10", {2024, 9, 5}},
        DateCase{"isoWithTime", "2024-09-05T14:32:10", {2024, 9, 5}},
        DateCase{"blanksAround", "  05/09/2024 ", {2024, 9, 5}},
        DateCase{"noSuchDay", "31/02/2024", {}}, DateCase{"monthFirstIsRefused", "09/13/2024", {}},
        DateCase{"mixedSeparators", "05/09-2024", {}}, DateCase{"yearOutOfRange", "05/09/1899", {}},
        DateCase{"empty", "", {}}, DateCase{"text", "ontem", {}}),
    [](const auto &p) { return std::string(p.param.name); });

struct AmountCase
{
    const char *name;
    const char *text;
    std::optional<qint64> centavos; // nothing: refused
};

class CsvAmounts : public ::testing::TestWithParam<AmountCase>
{
};

// Checks presence first, so a wrong refusal or acceptance is reported with its text before any
// dereference.
TEST_P(CsvAmounts, ReadsTheBanksForms)
{
    const auto a = ofx::csvAmount(QString::fromUtf8(GetParam().text));
    ASSERT_EQ(a.has_value(), GetParam().centavos.has_value()) << GetParam().text;
    if (a) {
        EXPECT_EQ(a->centavos(), *GetParam().centavos);
    }
}

// A dot is read by what follows it. With three digits, it is a thousands group: "1.234" gives
// 123400. With one or two, it is a decimal point: "1234.56" and "-3.5". A comma with three digits
// is refused ("1,234"), as is a bad group ("1.23,45"). A sign can be leading, trailing, in
// parentheses, or a D/C suffix in either case. "R$" and a no-break space are skipped, and a zero
// amount is accepted here.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvAmounts,
    ::testing::Values(
        AmountCase{"decimalComma", "12,50", 1250}, AmountCase{"oneDecimal", "12,5", 1250},
        AmountCase{"whole", "100", 10000}, AmountCase{"thousandsDots", "1.234.567,89", 123456789},
        AmountCase{"thousandsNoDecimals", "1.234", 123400},
        AmountCase{"minus", "-1.234,56", -123456}, AmountCase{"plus", "+3,00", 300},
        AmountCase{"trailingMinus", "87,45-", -8745}, AmountCase{"parentheses", "(87,45)", -8745},
        AmountCase{"debitSuffix", "87,45 D", -8745}, AmountCase{"creditSuffix", "87,45 C", 8745},
        AmountCase{"lowerCaseDebitSuffix", "87,45d", -8745},
        AmountCase{"currency", "R$ 1.050,75", 105075},
        AmountCase{"currencyNegative", "-R$ 1.050,75", -105075},
        AmountCase{"currencyThenMinus", "R$ -1.050,75", -105075},
        AmountCase{"noBreakSpace",
                   "R$\xc2\xa0"
                   "12,00",
                   1200},
        AmountCase{"decimalPoint", "1234.56", 123456},
        AmountCase{"decimalPointOneDigit", "-3.5", -350}, AmountCase{"zero", "0,00", 0},
        AmountCase{"onlyCentavos", ",99", 99},
        AmountCase{"badThousandsGroup", "1.23,45", std::nullopt},
        AmountCase{"twoCommas", "1,234,56", std::nullopt},
        AmountCase{"threeDecimals", "1,234", std::nullopt},
        AmountCase{"pointAndCommaSwapped", "1,234.56", std::nullopt},
        AmountCase{"letters", "doze", std::nullopt}, AmountCase{"onlySign", "-", std::nullopt},
        AmountCase{"onlyComma", ",", std::nullopt},
        AmountCase{"fourteenDigits", "12345678901234", std::nullopt}),
    [](const auto &p) { return std::string(p.param.name); });

// ---- Refusals: the first bad line named, nothing read ----------------------------------------

struct RefusalCase
{
    const char *name;
    QByteArray bytes;
    CsvMapping mapping;
    // The whole text of the base::Error, with its line breaks written as "\r\n".
    const char *message;
};

class CsvRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

// The read must throw. A return is a failure, and an exception other than base::Error escapes and
// fails the test too.
TEST_P(CsvRefusal, NamesTheFirstBadLine)
{
    const RefusalCase &c = GetParam();
    const CsvTable t = parsed(c.bytes);
    try {
        (void)ofx::readCsvStatement(t, c.mapping, prefs);
        ADD_FAILURE() << "read";
    } catch (const base::Error &e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
    }
}

// Slots in order, as the mapping tests show: date, history, amount, debit, credit, then the
// columns titled "Identificador" and "Documento"; -1 means none. Here the amount is signed and
// sits in column 2.
const CsvMapping signedAmount{0, 1, 2};
// Debit in column 2 and credit in column 3, with no signed amount.
const CsvMapping debitCredit{0, 1, -1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRefusal,
    ::testing::Values(
        RefusalCase{"badDateAfterGoodRows",
                    "Data;Hist;Valor\n01/02/2024;a;1,00\n\n31/02/2024;b;2,00\n32/02/2024;c;1,00\n",
                    signedAmount,
                    "Arquivo CSV recusado na linha 4: data \"31/02/2024\" inválida!\r\nA data "
                    "deve estar na forma DD/MM/AAAA ou AAAA-MM-DD, com ano de 1900 a 2099.\r\n\r\n"
                    "Nenhum lançamento deste arquivo foi lido. Verifique!"},
        RefusalCase{"badAmount", "Data;Hist;Valor\n01/02/2024;a;1,00\n02/02/2024;b;1.2,00\n",
                    signedAmount,
                    "Arquivo CSV recusado na linha 3: valor \"1.2,00\" inválido!\r\n\r\nNenhum "
                    "lançamento deste arquivo foi lido. Verifique!"},
        RefusalCase{"amountBeyondTheLargest", "Data;Hist;Valor\n01/02/2024;a;1.000.000.000,00\n",
                    signedAmount,
                    "Arquivo CSV recusado na linha 2: valor \"1.000.000.000,00\" acima do máximo "
                    "permitido!\r\nO maior valor aceito para um lançamento é 999.999.999,99.\r\n"
                    "\r\nNenhum lançamento deste arquivo foi lido. Verifique!"},
        RefusalCase{"missingColumns", "Data;Hist;Valor\n01/02/2024;a;1,00\n02/02/2024;b\n",
                    signedAmount,
                    "Arquivo CSV recusado na linha 3: a linha tem 2 coluna(s) e o cabeçalho "
                    "tem 3!\r\n\r\nNenhum lançamento deste arquivo foi lido. Verifique!"},
        RefusalCase{"debitAndCreditOnOneLine",
                    "Data;Hist;Deb;Cred\n01/02/2024;a;1,00;\n02/02/2024;b;1,00;2,00\n", debitCredit,
                    "Arquivo CSV recusado na linha 3: valor de débito e de crédito na mesma "
                    "linha!\r\n\r\nNenhum lançamento deste arquivo foi lido. Verifique!"},
        RefusalCase{"wrongColumnChosenForTheDate", "Hist;Data;Valor\nPadaria;01/02/2024;1,00\n",
                    signedAmount,
                    "Arquivo CSV recusado na linha 2: data \"Padaria\" inválida!\r\nA data deve "
                    "estar na forma DD/MM/AAAA ou AAAA-MM-DD, com ano de 1900 a 2099.\r\n\r\n"
                    "Nenhum lançamento deste arquivo foi lido. Verifique!"},
        RefusalCase{"onlyTheHeader", "Data;Hist;Valor\r\n\r\n", signedAmount,
                    "Este arquivo CSV não tem lançamentos\r\nabaixo da linha de títulos. "
                    "Verifique!"}),
    [](const auto &p) { return std::string(p.param.name); });

// ---- The mapping -----------------------------------------------------------------------------

TEST(CsvMapping, GuessesTheColumnsFromTheTitles)
{
    // "Documento" in column 2 goes to the seventh slot, and the titled debit and credit columns go
    // to slots four and five.
    EXPECT_EQ(ofx::guessMapping({"Data", "Lançamento", "Documento", "Débito (R$)", "Crédito (R$)"}),
              (CsvMapping{0, 1, -1, 3, 4, -1, 2}));
    EXPECT_EQ(ofx::guessMapping({"Data", "Descrição", "Valor", "Identificador"}),
              (CsvMapping{0, 1, 2, -1, -1, 3}));
    // Titles it does not recognise give the default mapping, which mappingProblem would then
    // reject.
    EXPECT_EQ(ofx::guessMapping({"Coluna A", "Coluna B"}), CsvMapping{});
}

// Messages number columns from 1, so index 1 is "coluna 2" and index 5 on a three-column file is
// "coluna 6". A signed amount together with a debit column is refused, but a debit column alone is
// accepted.
TEST(CsvMapping, ProblemsAreNamed)
{
    EXPECT_EQ(ofx::mappingProblem({-1, 1, 2}, 3), QString("Indique a coluna da \"Data\"!"));
    EXPECT_EQ(ofx::mappingProblem({0, -1, 2}, 3), QString("Indique a coluna do \"Histórico\"!"));
    EXPECT_EQ(ofx::mappingProblem({0, 1}, 3),
              QString("Indique a coluna do \"Valor\" ou as colunas de \"Débito\" e \"Crédito\"!"));
    EXPECT_EQ(ofx::mappingProblem({0, 1, 2, 3}, 4),
              QString("Indique a coluna do \"Valor\" ou as colunas de \"Débito\" e "
                      "\"Crédito\", não ambas!"));
    EXPECT_EQ(ofx::mappingProblem({0, 1, 1}, 3),
              QString("A coluna 2 foi indicada para mais de um campo!"));
    EXPECT_EQ(ofx::mappingProblem({0, 1, 5}, 3), QString("O arquivo não tem a coluna 6!"));
    EXPECT_EQ(ofx::mappingProblem({0, 1, -1, 2}, 3), QString()); // a debit column alone
}

TEST(CsvMapping, IsKeptPerBankAccountAndHeader)
{
    const QStringList header{"Data", "Histórico", "Valor"};
    const CsvMapping m{1, 0, 2, -1, -1, -1, -1, true};
    // A kept text from another form, which must survive the calls below unchanged.
    QString kept = "TFormOFX=1,2,3,4,0"; // other kept lines stay
    // Keyed by the bank account (13) and the header titles; the new entry is appended after the
    // existing lines.
    kept = ofx::withKeptMapping(kept, 13, header, m);
    EXPECT_TRUE(kept.startsWith("TFormOFX=1,2,3,4,0\n"));
    EXPECT_EQ(ofx::keptMapping(kept, 13, header), m);
    // The same titles written another way are the same header.
    EXPECT_EQ(ofx::keptMapping(kept, 13, {" DATA", "historico", "VALOR "}), m);
    // Another account or a header with one more column finds nothing, so the mapping is guessed
    // again.
    EXPECT_EQ(ofx::keptMapping(kept, 14, header), std::nullopt);
    EXPECT_EQ(ofx::keptMapping(kept, 13, {"Data", "Histórico", "Valor", "Saldo"}), std::nullopt);
    // A second choice for the same account and header replaces the first.
    const CsvMapping other{0, 1, 2};
    kept = ofx::withKeptMapping(kept, 13, header, other);
    EXPECT_EQ(ofx::keptMapping(kept, 13, header), other);
    // Replacing leaves one entry, not two.
    EXPECT_EQ(kept.count("CSV."), 1);
    // A damaged line is no mapping.
    EXPECT_EQ(ofx::keptMapping(kept.replace(",-1,-1,-1,-1,0", ",x"), 13, header), std::nullopt);
}

// ---- The size bound --------------------------------------------------------------------------

TEST(CsvFile, LargerThanTheBoundIsRefusedBeforeReading)
{
    // The directory and the file in it are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("enorme.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(ofx::kMaxStatementBytes + 1)); // sparse: nothing is written
    }
    // The size alone decides: the file is refused before any of its bytes are read.
    try {
        (void)ofx::readStatementBytes(path);
        ADD_FAILURE() << "read";
    } catch (const base::Error &e) {
        EXPECT_EQ(e.text(), QString("Arquivo grande demais para um extrato bancário!\r\nO limite "
                                    "é de 32 MB."));
    }
    {
        // ReadWrite is used to reopen the file and shrink it to exactly the bound.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(ofx::kMaxStatementBytes));
    }
    // The bound is inclusive: a file of exactly that size is read whole.
    EXPECT_EQ(ofx::readStatementBytes(path).size(), ofx::kMaxStatementBytes);
    // A missing file is refused with the same error type.
    EXPECT_THROW((void)ofx::readStatementBytes(dir.filePath("nenhum.csv")), base::Error);
}

// ---- Robustness: whatever the bytes and the columns chosen, sound rows or a refusal ----------

TEST(CsvRobustness, EveryCutOfTheFixturesReadsOrIsRefused)
{
    for (const char *name : {"conta_corrente_1252.csv", "conta_digital_utf8_bom.csv",
                             "fatura_cartao.csv", "extrato_com_saldo.csv"}) {
        const QByteArray bytes = fixture(name);
        // Every prefix, from the empty one to the whole file, so cuts fall mid-line, mid-quote and
        // mid-character. Each cut is read four ways, so the work grows with the square of the file
        // size.
        for (qsizetype n = 0; n <= bytes.size(); ++n)
            EXPECT_EQ(csvcheck::readEveryWay(bytes.left(n)), QStringList())
                << name << " cut at " << n;
    }
}

// The seed corpus of the fuzz target (scripts/fuzz-csv) and every crash it found.
TEST(CsvRobustness, CorpusAndCrashFilesReadOrAreRefused)
{
    // A directory that does not exist lists no files, so this loop then checks nothing.
    for (const QString &dir :
         {QStringLiteral(CSV_CORPUS_DIR), QStringLiteral(OFX_FIXTURE_DIR "/crashes-csv")}) {
        for (const QFileInfo &info : QDir(dir).entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            // An unreadable file stops the test rather than passing as an empty read.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
            EXPECT_EQ(csvcheck::readEveryWay(f.readAll()), QStringList())
                << info.fileName().toStdString();
        }
    }
}

} // namespace
