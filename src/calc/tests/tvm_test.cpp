// The five time-value-of-money functions: a table of solves, each checked against the cash-flow
// equation evaluated independently (cashflow.h) and, where one exists, a closed form or a
// literal; the failure of each function; and regression rows for the mended rate solver.
#include <calc/tvm.h>

#include "cashflow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

using namespace calc;
using calctest::cashFlowResidual;
using calctest::cashFlowResidualReal;

namespace {

// Closed forms with std::pow, for expected values.
long double closedPmt(long double r, long long n, long double pv, long double fv, int t)
{
    // With no interest the flows just add up, so the payment spreads the total over n and the
    // timing t plays no part. For example, pv 1200 and fv 0 over n 12 give -100 with t 0 or t 1.
    if (r == 0)
        return (-pv - fv) / n;
    // c is the growth factor (1 + r)^n. It is taken as a long double power so that large terms
    // keep their precision.
    const long double c = std::pow(1 + r, static_cast<long double>(n));
    // Here pmt = (-pv*c - fv) divided by the annuity factor (c-1)/r, and t = 1 scales that factor
    // by (1 + r) for payments at the start of each period. For example, r 0.01, n 12, pv 1000, t 0
    // gives c ≈ 1.126825 and a factor ≈ 12.6825, so pmt ≈ -88.8488, the figure the pmtLoan row
    // expects.
    return (-pv * c - fv) / ((c - 1) / r * (1 + r * t));
}

// The unknown picks which function solveFor calls. It also picks which argument of the cash-flow
// residual takes the solved value.
enum class Unknown { FV, PV, PMT, N, Rate };

// Each row describes one solve. A row ignores the field that matches its unknown, such as r for
// Rate or n for N, and every number it leaves out stays 0.
struct TvmCase
{
    // This name labels the instantiated test and is what PrintTo prints.
    const char *name;
    Unknown unknown;
    long double r = 0;
    long long n = 0;
    long double pmt = 0;
    long double pv = 0;
    long double fv = 0;
    // Timing: 0 means payments at the end of each period and 1 means at the start, as closedPmt's
    // (1 + r*t) shows. The failure rows treat 2 and -1 as errors.
    int t = 0;
    // When no expected value is set, the row is checked only through the residual of the cash-flow
    // equation.
    std::optional<long double> expected = std::nullopt; // closed form or literal
    // The test multiplies this by max(1, |expected|). So it acts as an absolute bound for expected
    // values below 1 and as a relative one above.
    long double tolerance = 1e-12L;                     // relative, on expected
};

// Each branch passes every field except the unknown's own, so the tvm function has to produce that
// value.
long double solveFor(const TvmCase &c)
{
    switch (c.unknown) {
    case Unknown::FV:
        return FutureValue(c.r, c.n, c.pmt, c.pv, c.t);
    case Unknown::PV:
        return PresentValue(c.r, c.n, c.pmt, c.fv, c.t);
    case Unknown::PMT:
        return Payment(c.r, c.n, c.pv, c.fv, c.t);
    case Unknown::N:
        return NumberOfPeriods(c.r, c.pmt, c.pv, c.fv, c.t);
    case Unknown::Rate:
        return InterestRate(c.n, c.pmt, c.pv, c.fv, c.t);
    }
    // This line is reached only if an Unknown holds a value outside the five enumerators, because
    // every enumerator returns inside the switch.
    return 0;
}

// The solved value v goes back into the slot of the unknown, and every other argument comes from
// the row. A correct solve should leave the equation's residual near zero.
calctest::Residual residualAt(const TvmCase &c, long double v)
{
    switch (c.unknown) {
    case Unknown::FV:
        return cashFlowResidual(c.r, c.n, c.pmt, c.pv, v, c.t);
    case Unknown::PV:
        // A negative period count goes through the same Real evaluator that the N case uses for
        // its non-integer count. The integer form is kept for n ≥ 0.
        if (c.n < 0)
            return cashFlowResidualReal(c.r, c.n, c.pmt, v, c.fv, c.t);
        return cashFlowResidual(c.r, c.n, c.pmt, v, c.fv, c.t);
    case Unknown::PMT:
        return cashFlowResidual(c.r, c.n, v, c.pv, c.fv, c.t);
    case Unknown::N:
        // NumberOfPeriods returns a long double, which need not be a whole number, so its residual
        // is taken with a real-valued period count.
        return cashFlowResidualReal(c.r, v, c.pmt, c.pv, c.fv, c.t);
    case Unknown::Rate:
        return cashFlowResidual(v, c.n, c.pmt, c.pv, c.fv, c.t);
    }
    // This is a default-constructed residual, returned only when the unknown falls outside the
    // enum.
    return {};
}

// The instalment (positive) that makes r the rate of a loan of pv, from the closed form.
long double pmtFor(long double r, long long n, long double pv, int t = 0)
{
    // The value is negated so that a loan with positive pv gives a positive instalment. The rows
    // then write -pmtFor(...) to turn it back into an outgoing payment, which makes their rate the
    // exact one for that pmt.
    return -closedPmt(r, n, pv, 0, t);
}

// gtest finds this overload by name lookup, so a failing row is shown by its name instead of a
// byte dump of the struct.
void PrintTo(const TvmCase &c, std::ostream *os)
{
    *os << c.name;
}

class TvmSolve : public ::testing::TestWithParam<TvmCase>
{
};

// Each row passes two checks. First, its solved value must satisfy the cash-flow equation to a
// relative 1e-10. Second, when the row has an expected value, the result must also match it.
TEST_P(TvmSolve, CashFlowEquationHoldsAtTheSolvedValue)
{
    const TvmCase &c = GetParam();
    const long double v = solveFor(c);
    // This assertion stops the row before a NaN or infinity reaches the residual, where it would
    // turn into a confusing comparison.
    ASSERT_TRUE(std::isfinite(v));
    const calctest::Residual res = residualAt(c, v);
    EXPECT_LE(res.relative(), 1e-10L) << "value " << double(v) << " residual " << double(res.value);
    if (c.expected) {
        // For example, expected 1268.25 with the default 1e-12 gives a tolerance of about 1.27e-9.
        // Expected 0 with tolerance 0 gives 0, so regressionInterestFreeInCents has to return
        // exactly zero.
        const long double tol = c.tolerance * std::fmax(1.0L, std::fabs(*c.expected));
        // The comparison runs in double, so a tolerance below double resolution for the value acts
        // as exact equality at that precision.
        EXPECT_NEAR(double(v), double(*c.expected), double(tol));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TvmSolve, ::testing::Values(
    // Future value
    TvmCase{.name = "fvSavingsEndOfPeriod", .unknown = Unknown::FV, .r = 0.01L, .n = 12,
            .pmt = -100, .expected = 1268.2503013196972066L},
    TvmCase{.name = "fvSavingsStartOfPeriod", .unknown = Unknown::FV, .r = 0.01L, .n = 12,
            .pmt = -100, .t = 1, .expected = 1280.9328043328941787L},
    TvmCase{.name = "fvZeroRateNoTimingAdjustment", .unknown = Unknown::FV, .r = 0, .n = 12,
            .pmt = -100, .pv = -50, .t = 1, .expected = 1250},
    TvmCase{.name = "fvTinyRate", .unknown = Unknown::FV, .r = 1e-9L, .n = 999, .pmt = -100},
    TvmCase{.name = "fvLargeRate", .unknown = Unknown::FV, .r = 0.5L, .n = 24, .pmt = -10,
            .pv = -1},
    TvmCase{.name = "fvNegativeRate", .unknown = Unknown::FV, .r = -0.01L, .n = 60, .pmt = -10,
            .pv = -100},
    // Present value
    TvmCase{.name = "pvAnnuity", .unknown = Unknown::PV, .r = 0.01L, .n = 12, .pmt = -100,
            .expected = 1125.5077473484630206L},
    TvmCase{.name = "pvStartOfPeriodWithFv", .unknown = Unknown::PV, .r = 0.02L, .n = 36, .pmt = 50,
            .fv = -3000, .t = 1},
    TvmCase{.name = "pvZeroRate", .unknown = Unknown::PV, .r = 0, .n = 10, .pmt = -10, .fv = -5,
            .expected = 105},
    TvmCase{.name = "pvAboveCompoundLimitUsesPerpetuity", .unknown = Unknown::PV, .r = 0.05L,
            .n = 999, .pmt = -100, .expected = 2000},
    TvmCase{.name = "pvNegativePeriods", .unknown = Unknown::PV, .r = 0.01L, .n = -12, .pmt = -100},
    // Payment
    TvmCase{.name = "pmtLoan", .unknown = Unknown::PMT, .r = 0.01L, .n = 12, .pv = 1000,
            .expected = -88.848788678341707340L},
    TvmCase{.name = "pmtLoanStartOfPeriod", .unknown = Unknown::PMT, .r = 0.01L, .n = 12,
            .pv = 1000, .t = 1, .expected = closedPmt(0.01L, 12, 1000, 0, 1)},
    TvmCase{.name = "pmtZeroRateEndOfPeriod", .unknown = Unknown::PMT, .r = 0, .n = 12, .pv = 1200,
            .expected = -100},
    TvmCase{.name = "pmtZeroRateStartOfPeriod", .unknown = Unknown::PMT, .r = 0, .n = 12,
            .pv = 1200, .t = 1, .expected = -100},
    TvmCase{.name = "pmtTinyRate", .unknown = Unknown::PMT, .r = 1e-7L, .n = 360, .pv = 1000},
    TvmCase{.name = "pmtBelowSeriesThresholdLongTerm", .unknown = Unknown::PMT, .r = 6e-5L,
            .n = 999, .pv = 100000, .expected = -103.13307037971935L, .tolerance = 1e-11L},
    TvmCase{.name = "pmtLargeRate", .unknown = Unknown::PMT, .r = 2, .n = 12, .pv = 1000},
    TvmCase{.name = "pmtAboveCompoundLimit", .unknown = Unknown::PMT, .r = 0.05L, .n = 999,
            .pv = 1000, .expected = -50},
    TvmCase{.name = "pmtSavingsGoal", .unknown = Unknown::PMT, .r = 0.005L, .n = 120, .fv = 50000,
            .t = 1},
    // Number of periods
    TvmCase{.name = "nSavings", .unknown = Unknown::N, .r = 0.01L, .pmt = -100,
            .fv = 1268.2503013196972066L, .expected = 12},
    TvmCase{.name = "nZeroRate", .unknown = Unknown::N, .r = 0, .pmt = -100, .pv = 200, .fv = 1000,
            .expected = 12},
    TvmCase{.name = "nTinyRate", .unknown = Unknown::N, .r = 6e-5L, .pmt = -100,
            .fv = 102951.54843675L, .expected = 999, .tolerance = 1e-9L},
    TvmCase{.name = "nLoanStartOfPeriod", .unknown = Unknown::N, .r = 0.015L, .pmt = -250,
            .pv = 10000, .t = 1},
    TvmCase{.name = "nLargeRate", .unknown = Unknown::N, .r = 3, .pmt = -1000, .pv = 300},
    // Interest rate
    TvmCase{.name = "rateLoan", .unknown = Unknown::Rate, .n = 12, .pmt = -88.848788678341707340L,
            .pv = 1000, .expected = 0.01L},
    TvmCase{.name = "rateLoanStartOfPeriod", .unknown = Unknown::Rate, .n = 36,
            .pmt = -pmtFor(0.0123L, 36, 5000, 1), .pv = 5000, .t = 1, .expected = 0.0123L},
    TvmCase{.name = "rateSingleTerm", .unknown = Unknown::Rate, .n = 1, .pmt = -110, .pv = 100,
            .expected = 0.1L},
    TvmCase{.name = "rateSingleTermStartOfPeriod", .unknown = Unknown::Rate, .n = 1, .pmt = -50,
            .pv = 100, .fv = -55, .t = 1, .expected = 0.1L},
    TvmCase{.name = "rateHousingLoan360", .unknown = Unknown::Rate, .n = 360, .pmt = -1100,
            .pv = 100000},
    TvmCase{.name = "rateTerm999", .unknown = Unknown::Rate, .n = 999,
            .pmt = -pmtFor(0.008L, 999, 250000), .pv = 250000, .expected = 0.008L},
    TvmCase{.name = "rateTerm9999", .unknown = Unknown::Rate, .n = 9999, .pmt = -1.01L,
            .pv = 10000},
    TvmCase{.name = "rateTiny", .unknown = Unknown::Rate, .n = 360,
            .pmt = -pmtFor(1e-7L, 360, 1000), .pv = 1000, .expected = 1e-7L, .tolerance = 1e-14L},
    TvmCase{.name = "rateLarge", .unknown = Unknown::Rate, .n = 12, .pmt = -600, .pv = 1000},
    TvmCase{.name = "rateHuge", .unknown = Unknown::Rate, .n = 2, .pmt = -1e6L, .pv = 1},
    TvmCase{.name = "rateNegative", .unknown = Unknown::Rate, .n = 24, .pmt = -40, .pv = 1000},
    TvmCase{.name = "rateNegativeLongTerm", .unknown = Unknown::Rate, .n = 999, .pmt = -0.95L,
            .pv = 1000},
    TvmCase{.name = "rateReversedFlow", .unknown = Unknown::Rate, .n = 10, .pmt = -100, .pv = -1000,
            .fv = 3000},
    TvmCase{.name = "rateSavingsStartOfPeriod", .unknown = Unknown::Rate, .n = 12, .pmt = -100,
            .fv = 1300, .t = 1},
    TvmCase{.name = "rateOneCentOverPrincipal", .unknown = Unknown::Rate, .n = 120, .pmt = -83.34L,
            .pv = 10000.79L},
    // Regressions of the mended rate solver; each failed or was wrong before.
    // Was: "InterestRate" error (the sum at y = 0 had n terms, so Newton never settled on 0).
    TvmCase{.name = "regressionZeroRateExact", .unknown = Unknown::Rate, .n = 12, .pmt = -100,
            .pv = 1200, .expected = 0},
    TvmCase{.name = "regressionZeroRateStartOfPeriod", .unknown = Unknown::Rate, .n = 12,
            .pmt = -100, .pv = 1200, .t = 1, .expected = 0},
    // Was: "InterestRate" error; 3 * 19.90 is 59.6999... in binary, and the plan is interest-free.
    TvmCase{.name = "regressionInterestFreeInCents", .unknown = Unknown::Rate, .n = 3,
            .pmt = -19.90L, .pv = 59.70L, .expected = 0, .tolerance = 0},
    // Was: 0 % (the n-term sum made F(0) match exactly); the plan pays back 960 of 1000.
    TvmCase{.name = "regressionNegativeRateNotZero", .unknown = Unknown::Rate, .n = 24, .pmt = -40,
            .pv = 1000},
    // Was: "InterestRate" error: a zero flow at time 0 without Entrada.
    TvmCase{.name = "regressionSavingsLeadingZeroFlow", .unknown = Unknown::Rate, .n = 12,
            .pmt = -100, .fv = 1300},
    // Was: "InterestRate" error: cancellation near a tiny rate.
    TvmCase{.name = "regressionTinyRateNearZero", .unknown = Unknown::Rate, .n = 12, .pmt = -83.34L,
            .pv = 1000, .t = 1},
    TvmCase{.name = "regressionLongTermNearZero", .unknown = Unknown::Rate, .n = 999,
            .pmt = -10.01L, .pv = 10000}
), [](const auto &row) { return std::string(row.param.name); });
// clang-format on

TEST(TvmSolveRegression, NegativeRateMatchesIndependentBisection)
{
    // An independent solve of 1000 = 40 * sum of v^k (k = 1..24), by plain bisection on v.
    long double lo = 1.0L, hi = 1.1L;
    // Here v stands for 1/(1 + r), and the sum 40*v^k rises with v. A sum below 1000 therefore
    // moves lo up, and a sum above moves hi down. 200 halvings of the 0.1-wide bracket shrink it
    // far below long double resolution.
    for (int i = 0; i < 200; ++i) {
        const long double v = (lo + hi) / 2;
        long double pvOf = 0;
        for (int k = 1; k <= 24; ++k)
            pvOf += 40 * std::pow(v, static_cast<long double>(k));
        (pvOf < 1000 ? lo : hi) = v;
    }
    // The rate is recovered as r = 1/v - 1. The plan repays only 24*40 = 960 of 1000, so v ends
    // above 1 and r comes out negative.
    const long double expected = 1 / lo - 1;
    // InterestRate is given the same plan, with fv 0 and timing 0, and must agree with the
    // bisection to 1e-15.
    EXPECT_NEAR(double(InterestRate(24, -40, 1000, 0, 0)), double(expected), 1e-15);
}

// ---- failures -----------------------------------------------------------------------------------

struct FailCase
{
    const char *name;
    // This is the function name the thrown CalcError must report through function().
    const char *function;
    // A callable that makes exactly one tvm call with the bad arguments. Keeping it unevaluated
    // lets the test catch the throw itself.
    std::function<long double()> call;
};

void PrintTo(const FailCase &c, std::ostream *os)
{
    *os << c.name;
}

class TvmFailure : public ::testing::TestWithParam<FailCase>
{
};

// A row passes only if the call throws CalcError with the matching function name and the fixed
// message. A return adds a failure, and any other exception escapes to gtest as a test error.
TEST_P(TvmFailure, ThrowsCalcErrorWithPortugueseTextAndFunctionName)
{
    const FailCase &c = GetParam();
    try {
        c.call();
        // This line is reached only when the call returned normally, which counts as a failure
        // even if the value is NaN.
        ADD_FAILURE() << "no error";
    } catch (const CalcError &e) {
        EXPECT_STREQ(e.function(), c.function);
        // Every function and cause shares one message: only the function name tells the failures
        // apart.
        EXPECT_EQ(e.text(),
                  QStringLiteral("Erro ao calcular.\r\n\r\nVerifique se os dados estão "
                                 "digitados de\r\nacordo com as convenções de cálculos\r\n"
                                 "financeiros e tente novamente!"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TvmFailure, ::testing::Values(
    FailCase{"fvRateMinus100", "FutureValue", [] { return FutureValue(-1, 12, -100, 0, 0); }},
    FailCase{"fvCompoundAboveLimit", "FutureValue", [] { return FutureValue(0.05L, 999, -100, 0,
             0); }},
    FailCase{"fvBadTiming", "FutureValue", [] { return FutureValue(0.01L, 12, -100, 0, 2); }},
    FailCase{"pvRateBelowMinus100", "PresentValue", [] { return PresentValue(-1.5L, 12, -100, 0,
             0); }},
    FailCase{"pvNotFinite", "PresentValue", [] { return PresentValue(0.5L, -999999, -100, 0, 0); }},
    FailCase{"pmtRateMinus100", "Payment", [] { return Payment(-1, 12, 1000, 0, 0); }},
    FailCase{"pmtNoPeriods", "Payment", [] { return Payment(0.01L, 0, 1000, 0, 0); }},
    FailCase{"pmtNoPeriodsZeroRate", "Payment", [] { return Payment(0, 0, 1000, 0, 0); }},
    FailCase{"nRateMinus100", "NumberOfPeriods", [] { return NumberOfPeriods(-1, -100, 0, 1000,
             0); }},
    FailCase{"nZeroDenominator", "NumberOfPeriods", [] { return NumberOfPeriods(0.01L, -10, 1000,
             0, 0); }},
    FailCase{"nNeverPaid", "NumberOfPeriods", [] { return NumberOfPeriods(0.01L, -5, 1000, 0,
             0); }},
    FailCase{"nZeroRateNoPayment", "NumberOfPeriods", [] { return NumberOfPeriods(0, 0, 1000,
             -2000, 0); }},
    FailCase{"rateNoPeriods", "InterestRate", [] { return InterestRate(0, -100, 1000, 0, 0); }},
    FailCase{"rateLastFlowNegative", "InterestRate", [] { return InterestRate(12, -10, 100, 50,
             0); }},
    FailCase{"rateAllZero", "InterestRate", [] { return InterestRate(12, 0, 0, 0, 0); }},
    FailCase{"rateAllSameSign", "InterestRate", [] { return InterestRate(12, 100, 100, 100, 0); }},
    FailCase{"rateOnlyFlowAfterZero", "InterestRate", [] { return InterestRate(1, 0, 0, 100, 0); }},
    FailCase{"rateNotFinite", "InterestRate", [] { return InterestRate(12, -100, NAN, 0, 0); }},
    FailCase{"rateBadTiming", "InterestRate", [] { return InterestRate(12, -100, 1000, 0, -1); }}
), [](const auto &row) { return std::string(row.param.name); });
// clang-format on

TEST(TvmEdge, TinyRateNumberOfPeriodsIsExactNotTheFirstOrderSeries)
{
    // 999 deposits of 100 at 0.006 % grow to this amount; the first-order series said 1029.5.
    const long double c = std::pow(1.00006L, 999.0L);
    // This is the future value of 999 end-of-period deposits of 100 at 0.00006 per period.
    // NumberOfPeriods must turn it back into exactly 999 periods.
    const long double fv = 100 * (c - 1) / 0.00006L;
    EXPECT_NEAR(double(NumberOfPeriods(0.00006L, -100, 0, fv, 0)), 999.0, 1e-9);
}

TEST(TvmEdge, AnnualRateOfMonthlyRate)
{
    // The expected figure equals (1.01^12 - 1) * 100, which is 1 compounded over 12 periods, the
    // same digits as fvSavingsEndOfPeriod divided by 100. An argument of zero must give exactly
    // zero.
    EXPECT_NEAR(double(annualRatePercent(1)), 12.682503013196972, 1e-12);
    EXPECT_EQ(annualRatePercent(0), 0);
}

} // namespace

namespace {

// Every well-posed plan converges: a grid of terms, rates, timings and kinds of plan, each
// payment built from the closed form at a known rate and solved back.
TEST(TvmRateGrid, ConvergesOnEveryWellPosedPlan)
{
    // The terms run from a single period up to 9999, so both the one-term case and long sums in
    // the solver get exercised.
    const long long terms[] = {1, 2, 3, 12, 60, 360, 999, 9999};
    // The rates span -50 % to 10000 % and reach both sides of zero down to 1e-12. This puts the
    // near-zero cancellation region and very steep growth in the same grid.
    const long double rates[] = {-0.5L, -0.05L, -1e-4L, -1e-9L, 1e-12L, 1e-9L, 1e-6L,
                                 1e-4L, 6e-5L,  0.01L,  0.1L,   1,      10,    100};
    struct Plan
    {
        const char *name;
        long double pv, fv;
    };
    // A loan has pv and no fv, savings has fv only, and the balloon has a loan partly settled by a
    // final flow of opposite sign.
    const Plan plans[] = {{"loan", 1000, 0}, {"savings", 0, 5000}, {"balloon", 1000, -300}};
    // Counting the solves stops the test from passing vacuously when the overflow guard skips too
    // many combinations.
    int solved = 0;
    for (long long n : terms)
        for (long double r : rates)
            for (int t : {0, 1})
                for (const Plan &plan : plans) {
                    // Cases where (1 + r)^n passes e^700 are skipped. For example, n 9999 at r 0.1
                    // gives about 953 and is skipped, while n 12 at r 100 gives about 55 and is
                    // solved.
                    if (std::fabs(n * std::log1p(r)) > 700) // (1 + r)^n beyond what a plan means
                        continue;
                    // The payment comes from the closed form at the known rate r. Solving it back
                    // should recover a rate that satisfies the equation.
                    const long double pmt = closedPmt(r, n, plan.pv, plan.fv, t);
                    SCOPED_TRACE(testing::Message()
                                 << plan.name << " n=" << n << " r=" << double(r) << " t=" << t);
                    long double got = 0;
                    // The first throw ends the whole test, and the scoped trace above names the
                    // plan, n, r and t that caused it.
                    ASSERT_NO_THROW(got = InterestRate(n, pmt, plan.pv, plan.fv, t));
                    // When the flows sum to under half a cent, the solver has to report exactly
                    // zero rather than a tiny rate. For example, the loan at r 1e-12 over 12
                    // periods has pv + 12*pmt of roughly 1e-8.
                    if (std::fabs(plan.pv + n * pmt + plan.fv) < 0.005L)
                        EXPECT_EQ(got, 0); // flows that cancel in whole cents: interest-free
                    else
                        EXPECT_LE(cashFlowResidual(got, n, pmt, plan.pv, plan.fv, t).relative(),
                                  1e-10L);
                    ++solved;
                }
    // The grid has 8 * 14 * 2 * 3 = 672 combinations. Requiring more than 500 solves limits how
    // many the guard may skip.
    EXPECT_GT(solved, 500);
}

} // namespace
