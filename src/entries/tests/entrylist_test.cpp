// The rules behind the main window's entry list.
#include <entries/entrylist.h>

#include <gtest/gtest.h>

using namespace entries;

namespace {

struct KindCase
{
    const char *name;
    qint64 deb, cred;
    RowKind kind;
};
class RowKinds : public ::testing::TestWithParam<KindCase>
{
};
// The enum is compared as an int, so a failing case prints plain numbers and RowKind needs no
// printer of its own.
TEST_P(RowKinds, ByTheThreeDigitCodes)
{
    EXPECT_EQ(int(rowKind(GetParam().deb, GetParam().cred)), int(GetParam().kind));
}
// Both codes are read as three digits, and the first digit picks the group. With deb 201 and cred
// 101, an expense and an income, the result is Expense, so expense outranks income. Deb 11 with
// cred 201 is a Transfer, so an expense on the credit side does not make an expense row. Codes 21
// and 12 become 021 and 012, both group 0, so that row is a Transfer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowKinds,
    ::testing::Values(KindCase{"cashToCashIsTransfer", 11, 11, RowKind::Transfer},
                      KindCase{"incomeToCash", 11, 101, RowKind::Income},
                      KindCase{"cashToExpense", 201, 11, RowKind::Expense},
                      KindCase{"incomeToExpenseExpenseWins", 201, 101, RowKind::Expense},
                      KindCase{"expenseToCashIsTransfer", 11, 201, RowKind::Transfer},
                      KindCase{"twoDigitCodesArePadded", 21, 12, RowKind::Transfer}),
    [](const auto &row) { return std::string(row.param.name); });

// cleanNumDoc drops only an upper-case "[I] " prefix and trims the ends, so "[i] 5" is left as it
// is. cleanObs cuts an "[OFX" mark with six digits wherever it sits and leaves the spaces beside
// it, and the shorter "[OFX12]" is not treated as a mark.
TEST(Replica, DropsImportMarks)
{
    EXPECT_EQ(cleanNumDoc("[I] 123"), "123");
    EXPECT_EQ(cleanNumDoc(" CH 10 "), "CH 10");
    EXPECT_EQ(cleanNumDoc("[i] 5"), "[i] 5");
    EXPECT_EQ(cleanObs("[OFX000045] pago"), " pago");
    EXPECT_EQ(cleanObs("conta [OFX000045]"), "conta ");
    EXPECT_EQ(cleanObs("[OFX12]"), "[OFX12]");
    EXPECT_EQ(cleanObs("sem marca"), "sem marca");
}

// A bare number becomes a code. Day/month takes the year passed in, 15/3 becomes 15/03/2024. A
// full date keeps its own year, 2023. An impossible day such as 31/02 gives FindInvalid, and empty
// text gives FindInvalid with clearField set.
TEST(FindText, CodesDatesAndRefusals)
{
    const auto code = parseFindText("1503", 2024);
    ASSERT_TRUE(std::holds_alternative<FindCode>(code));
    EXPECT_EQ(std::get<FindCode>(code).code, 1503);
    const auto dayMonth = parseFindText("15/3", 2024);
    ASSERT_TRUE(std::holds_alternative<FindDate>(dayMonth));
    EXPECT_EQ(std::get<FindDate>(dayMonth).date, QDate(2024, 3, 15));
    const auto full = parseFindText("15/03/2023", 2024);
    EXPECT_EQ(std::get<FindDate>(full).date, QDate(2023, 3, 15));
    const auto bad = parseFindText("31/02", 2024);
    ASSERT_TRUE(std::holds_alternative<FindInvalid>(bad));
    // The refusal quotes the typed text and breaks its lines with CRLF, as every message in these
    // tests does.
    EXPECT_EQ(std::get<FindInvalid>(bad).message.toStdString(),
              "'31/02' não é um Código válido e\r\ntambém não é uma Data válida!\r\nPor favor, "
              "verifique.");
    const auto empty = parseFindText("", 2024);
    EXPECT_TRUE(std::get<FindInvalid>(empty).clearField);
}

// 123456 centavos is shown as 1.234,56, with a dot between thousands and a comma before the
// centavos, and dates are shown as dd/MM/yyyy. The closed text also names the closing date passed
// as the last argument.
TEST(DeleteTexts, DatesAndAmountsFormatted)
{
    EXPECT_EQ(
        deleteQuestionText(QDate(2024, 1, 2), "GASOLINA", base::Money::fromCentavos(123456))
            .toStdString(),
        "Excluir lançamento?\r\n\r\nData: 02/01/2024\r\nHistórico: GASOLINA\r\nValor: 1.234,56");
    EXPECT_EQ(
        closedDeleteText(QDate(2023, 12, 31), "X", base::Money::fromCentavos(5000),
                         QDate(2023, 12, 31))
            .toStdString(),
        "Este lançamento não pode ser excluído!\r\n\r\nData: 31/12/2023\r\nHistórico: "
        "X\r\nValor: 50,00\r\n\r\nPeríodo até 31/12/2023 fechado!\r\nAlterações não permitidas!");
}

} // namespace
