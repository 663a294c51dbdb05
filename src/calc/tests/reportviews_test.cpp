// The calculator reports' data: the views filled from a parameter record and the schedules the
// calculator builds, and the information blocks printed above them.
#include <calc/reportviews.h>

#include <reports/matfininfo.h>

#include <base/error.h>

#include <gtest/gtest.h>

using namespace calc;
using reports::DataView;
using reports::InfoBlock;
using reports::InfoLine;
using reports::loanInfo;
using reports::savingsInfo;

namespace {

// A 1000 loan over two months at 1 % with 507.51 instalments and no Entrada. Its first date is the
// 31st, so the next instalment date must be clamped to the end of February.
MatFinPrm loan()
{
    MatFinPrm p;
    p.Codigo = 1;
    p.PV = 1000;
    p.NPer = 2;
    p.Taxa = 1;
    p.Prestacao = 507.51;
    p.Entrada = 0;
    p.DataParc = QDate(2026, 1, 31);
    return p;
}

TEST(MatFinViews, ScheduleRowsWithEmptyCellsNull)
{
    const MatFinPrm p = loan();
    const LoanSchedule s = buildLoanSchedule(p);
    const MatFinViews v = matFinViews(p, s.rows);
    // Row 0 stands for the loan itself because Entrada is 0. The two instalments and the Total row
    // follow it.
    ASSERT_EQ(v.grid.rowCount(), 4); // "0", "1", "2", "Total"
    EXPECT_EQ(v.grid.text(0, "NumParcela"), "0");
    EXPECT_EQ(v.grid.date(1, "DataParc"), QDate(2026, 2, 28));
    // The first instalment's interest is 1 % of the 1000 lent.
    EXPECT_NEAR(v.grid.number(1, "PgtoJuros"), 10.0, 1e-9);
    EXPECT_EQ(v.grid.text(3, "NumParcela"), "Total");
    // The Total row carries only sums, so the view keeps its balance and date cells as null values
    // rather than zeros.
    EXPECT_TRUE(v.grid.value(3, "SaldoAcum").isNull());
    EXPECT_TRUE(v.grid.value(3, "DataParc").isNull());
    ASSERT_EQ(v.prm.rowCount(), 1);
    EXPECT_EQ(v.prm.number(0, "PV"), 1000);
}

TEST(MatFinViews, InformationBlocks)
{
    MatFinPrm p = loan();
    // An empty schedule is enough here, because the information blocks read only the parameter
    // view.
    const InfoBlock l = loanInfo(matFinViews(p, {}).prm);
    EXPECT_EQ(l.heading2, "do Empréstimo");
    ASSERT_EQ(l.lines.size(), 5u);
    EXPECT_EQ(l.lines[0], (InfoLine{"Valor do Empréstimo", "R$", "1.000,00", ""}));
    EXPECT_EQ(l.lines[2], (InfoLine{"Taxa de Juros", "", "1,00", "% a.m."}));
    EXPECT_EQ(l.lines[3], (InfoLine{"Prazo", "", "2", "meses"}));
    EXPECT_EQ(l.lines[4].value, "Sem");

    p.Entrada = 1;
    p.FV = 12345.678;
    const InfoBlock s = savingsInfo(matFinViews(p, {}).prm);
    EXPECT_EQ(s.heading1, "Informações de");
    // The savings block expects the currency prefix with a trailing space, and FV rounded to two
    // places with Brazilian separators: 12345.678 gives "12.345,68".
    EXPECT_EQ(s.lines[1], (InfoLine{"Montante Acumulado", "R$ ", "12.345,68", ""}));
    EXPECT_EQ(s.lines[4].value, "Com");

    // A view built from just the column list {"PV"} is refused with base::Error.
    EXPECT_THROW(loanInfo(DataView({"PV"})), base::Error);
}

} // namespace
