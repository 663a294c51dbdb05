// The loan, savings and basic solves: ordered checks with their messages, then one call into the
// time-value-of-money functions, whose failures become the calculators' error text.
#include "solve.h"

#include "rounding.h"

#include "tvm.h"
#include <base/format.h>

#include <cmath>

namespace calc {

namespace {

// ---- small helpers ----------------------------------------------------------------------------

long double valueOf(const std::optional<double> &field)
{
    // An absent field counts as 0, so the checks below refuse it with the same message as a typed
    // zero.
    return field.value_or(0.0);
}

long double fracOf(long double x)
{
    // The fractional part keeps the sign of x: 2.75 gives 0.75, and -2.5 gives -0.5.
    return x - std::trunc(x);
}

long double ceilOf(long double x)
{
    // Rounds up only for a positive fraction, so 2.3 gives 3 but -2.3 gives -2 (truncated toward
    // zero).
    return fracOf(x) > 0 ? std::trunc(x) + 1 : std::trunc(x);
}

// A typed count of periods: no fractional part and trunc(NPer) within [lo, hi].
bool isWholeInRange(const std::optional<double> &nper, long double lo, long double hi)
{
    const long double n = valueOf(nper);
    // Infinity and NaN fail isfinite before the fraction is tested. With lo 2 and hi 999, the
    // values 2 and 999 pass, while 1, 1000 and 12.5 are refused.
    return std::isfinite(n) && fracOf(n) == 0 && n >= lo && n <= hi;
}

// Counts beyond this would only overflow the integer power; the functions refuse them.
qint64 periodsOr(long double nper, const char *function)
{
    // Written as a negated <= so that NaN, which compares false, throws as well.
    if (!(std::fabs(nper) <= 1e9L))
        throw CalcError(function, __FILE__, __LINE__);
    // Truncates toward zero: 12.7 becomes 12.
    return static_cast<qint64>(nper);
}

// Results are stored as doubles; one beyond double range is a failed calculation.
double stored(long double v, const char *function)
{
    // A long double beyond double range turns into infinity in this cast and is caught just below.
    const double d = static_cast<double>(v);
    if (!std::isfinite(d))
        throw CalcError(function, __FILE__, __LINE__);
    return d;
}

bool centsGreater(long double a, long double b)
{
    // Compares at whole-cent resolution, so 100.004 is not greater than 100.00; amounts that round
    // to the same cent count as equal.
    return wholeCents(a) > wholeCents(b);
}

SolveOutcome refuse(SolveOutcome out, const QString &message, const char *field)
{
    out.ok = false;
    out.message = message;
    // The field name tells the screen which input to focus for this message.
    out.focusField = QString::fromLatin1(field);
    return out;
}

SolveOutcome calcFailed(SolveOutcome out, const CalcError &e)
{
    out.ok = false;
    out.message = e.text();
    // Nothing to focus, because the failure came from the calculation rather than from one input.
    out.focusField.clear();
    return out;
}

SolveOutcome succeed(SolveOutcome out)
{
    // Sets only ok; message, focus field and any other values carried in out are left as they are.
    out.ok = true;
    return out;
}

const QString kTaxaZero = QStringLiteral("Taxa de Juros deve ser maior que zero!");

// ---- loan ---------------------------------------------------------------------------------------

const char *const kPgtoTaxa = "DBEditPgtoTaxa";

// Check c in "$" mode; returns a refusal, or an outcome with the layout set.
SolveOutcome checkLoanPgto(const MatFinPrm &row, SolveOutcome out)
{
    const long double pv = valueOf(row.PV);
    const long double p = valueOf(row.Prestacao);
    if (!(wholeCents(p) > 0))
        return refuse(out, QStringLiteral("Valor da Prestação deve ser maior que zero!"),
                      kPgtoTaxa);
    // A loan equal to one instalment in cents is refused too, because the comparison is strict.
    if (!centsGreater(pv, p))
        return refuse(out,
                      QStringLiteral("Valor da Prestação deve ser menor\r\nque o Valor do "
                                     "Empréstimo!"),
                      kPgtoTaxa);
    // Instalments times term must reach the loan in cents: 24 x 400 = 9.600 against 10.000 is
    // refused. A product exactly equal to the loan passes and is treated as interest-free later.
    if (centsGreater(pv, valueOf(row.NPer) * p))
        return refuse(out,
                      QStringLiteral("Valor da Prestação x Prazo deve ser maior que o valor\r\n"
                                     "do Empréstimo. Senão, o empréstimo nunca vai ser pago.\r\n"
                                     "Por favor, redigite o valor da prestação ou o prazo!"),
                      kPgtoTaxa);
    // Renda must be strictly greater than the instalment, compared in whole cents.
    if (!centsGreater(valueOf(row.Renda), p))
        return refuse(out,
                      QStringLiteral("Remuneração (Renda) do devedor deve\r\nser maior que o "
                                     "Valor da Prestação!"),
                      "DBEditRenda");
    // Layout 1 is the export layout for a loan solved from its instalment; Taxa mode sets 2 in
    // solveLoan.
    out.csvLayout = 1;
    return succeed(out);
}

// Solves and writes Taxa or Prestacao, then check d. Throws CalcError.
SolveOutcome computeLoan(MatFinPrm &row, LoanMode mode, SolveOutcome out)
{
    // NPer was already checked whole and within 2..999, so the cast loses nothing.
    const qint64 n = static_cast<qint64>(valueOf(row.NPer));
    const long double pv = valueOf(row.PV);
    const int t = timingOf(row);
    if (mode == LoanMode::Pgto) {
        const long double p = valueOf(row.Prestacao);
        // When n times the instalment equals the loan in cents, the rate is written as 0 without
        // calling InterestRate. Example: 10 x 1.000 = 10.000 gives Taxa 0.
        const bool interestFree = wholeCents(pv) == wholeCents(static_cast<long double>(n) * p);
        row.Taxa =
            interestFree ? 0.0 : stored(InterestRate(n, -p, pv, 0, t) * 100.0L, "InterestRate");
        return succeed(out);
    }
    // Payment returns the instalment with the opposite sign to a positive PV, so it is negated.
    // Example: 10.000 at 1 % over 12 gives 888,49.
    const long double p = -Payment(valueOf(row.Taxa) / 100.0L, n, pv, 0, t);
    row.Prestacao = stored(p, "Payment");
    // This check runs after Prestacao has been written, so the row keeps the computed instalment
    // even when it is refused here.
    if (!centsGreater(valueOf(row.Renda), p))
        return refuse(out,
                      QStringLiteral("Valor da Prestação calculada para\r\neste empréstimo é de "
                                     "R$ ") +
                          base::formatNumber(p, "#,##0.00") +
                          QStringLiteral("!\r\n\r\nRemuneração (Renda) do devedor deve\r\nser "
                                         "maior que o Valor da Prestação!"),
                      "DBEditRenda");
    return succeed(out);
}

} // namespace

// The order of the checks decides which message appears first. The inputs are checked before
// computing, and the start date only after Taxa or Prestacao has been written into row.
SolveOutcome solveLoan(MatFinPrm &row, LoanMode mode)
{
    SolveOutcome out;
    if (!(wholeCents(valueOf(row.PV)) > 0))
        return refuse(out, QStringLiteral("Valor do Empréstimo deve ser maior que zero!"),
                      "DBEditPV");
    if (!isWholeInRange(row.NPer, 2, 999))
        return refuse(out,
                      QStringLiteral("O Prazo (Número de Prestações) deve ser um\r\nnúmero inteiro "
                                     "maior que 1 e menor que 1000."),
                      "DBEditNPer");
    if (mode == LoanMode::Pgto) {
        out = checkLoanPgto(row, out);
        if (!out.ok)
            return out;
    } else {
        // Taxa mode needs a positive rate. It compares the raw value, not cents, and selects
        // export layout 2.
        if (!(valueOf(row.Taxa) > 0))
            return refuse(out, kTaxaZero, kPgtoTaxa);
        out.csvLayout = 2;
    }
    // A loan is repaid down to nothing, so FV is forced to 0 before any time-value-of-money call.
    row.FV = 0.0;
    try {
        out = computeLoan(row, mode, out);
    } catch (const CalcError &e) {
        return calcFailed(out, e);
    }
    // computeLoan can refuse on Renda without throwing, so its outcome is checked here as well.
    if (!out.ok)
        return out;
    if (!row.DataParc.isValid())
        return refuse(out, QStringLiteral("A Data Inicial do Empréstimo deve ser preenchida!"),
                      "DBEditDataParc");
    return succeed(out);
}

// ---- savings ------------------------------------------------------------------------------------

namespace {

// Shared by a typed term that is out of range and by a solved term that is out of range.
const QString kPrazoPoup = QStringLiteral("O Prazo (Número de Depósitos) deve ser um\r\nnúmero "
                                          "inteiro maior que 1 e menor que 1000.");

// Checks a to c.
SolveOutcome checkSavingsInputs(const MatFinPrm &row, SavingsMode mode, SolveOutcome out)
{
    // Each mode skips the check on the quantity it solves: Montante solves FV and Prazo solves
    // NPer.
    if (mode != SavingsMode::Montante && !(wholeCents(valueOf(row.FV)) > 0))
        return refuse(out, QStringLiteral("Valor do Montante a Acumular deve ser maior que zero!"),
                      "DBEditMontante");
    if (mode != SavingsMode::Prazo && !isWholeInRange(row.NPer, 2, 999))
        return refuse(out, kPrazoPoup, "DBEditPrazo");
    // Every mode needs a positive rate, compared on the raw value.
    if (!(valueOf(row.Taxa) > 0))
        return refuse(out, kTaxaZero, "DBEditTaxa");
    return succeed(out);
}

long double savingsDeposit(const MatFinPrm &row)
{
    const qint64 n = static_cast<qint64>(valueOf(row.NPer));
    // The deposit that grows from a present value of 0 to FV, negated like the loan instalment so
    // it comes out positive.
    return -Payment(valueOf(row.Taxa) / 100.0L, n, 0, valueOf(row.FV), timingOf(row));
}

// Check d, writing the computed deposit in mode "Depósito". Throws CalcError.
SolveOutcome checkSavingsDeposit(MatFinPrm &row, SavingsMode mode, SolveOutcome out)
{
    // Deposito mode computes the deposit here so Renda can be compared with it. computeSavings
    // later computes and stores the same value again.
    if (mode == SavingsMode::Deposito) {
        const long double p = savingsDeposit(row);
        row.Prestacao = stored(p, "Payment");
        if (!centsGreater(valueOf(row.Renda), p))
            return refuse(out,
                          QStringLiteral("Valor do Depósito Mensal calculado para\r\nacumular "
                                         "este Montante é de R$ ") +
                              base::formatNumber(p, "#,##0.00") +
                              QStringLiteral("!\r\n\r\nRemuneração (Renda) do Poupador deve\r\n"
                                             "ser maior que o Valor do Depósito!"),
                          "DBEditPoupRenda");
        return succeed(out);
    }
    // The other modes use the deposit the user typed, which must be at least one cent and below
    // Renda.
    const long double p = valueOf(row.Prestacao);
    if (!(wholeCents(p) > 0))
        return refuse(out, QStringLiteral("Valor do Depósito Mensal deve ser maior que zero!"),
                      "DBEditDeposito");
    if (!centsGreater(valueOf(row.Renda), p))
        return refuse(out,
                      QStringLiteral("Remuneração (Renda) do Poupador deve\r\nser maior que o "
                                     "Valor do Depósito Mensal!"),
                      "DBEditPoupRenda");
    return succeed(out);
}

// Mode "Prazo": a count within a millionth of a whole number is that number (exact); otherwise
// the next whole number (rounded up). More than 999 deposits, or none, is refused like a typed
// term, so a schedule never grows past 999 rows.
SolveOutcome solveSavingsTerm(MatFinPrm &row, SolveOutcome out)
{
    const long double r = valueOf(row.Taxa) / 100.0L;
    // The deposit goes in negated against a positive FV. Example from the tests: 400 a month at
    // 0,5 % towards 10.000 gives 23 and a fraction, so the term becomes 24 deposits and exact is
    // false.
    const long double n =
        NumberOfPeriods(r, -valueOf(row.Prestacao), 0, valueOf(row.FV), timingOf(row));
    const long double f = fracOf(n);
    // The count is exact when its fraction lies within a millionth of either whole number, so
    // 11.9999995 becomes 12 and counts as exact.
    out.exact = f <= 0.000001L || f >= 0.999999L;
    const long double whole = out.exact ? std::round(n) : ceilOf(n);
    // A NaN count fails both comparisons and is refused along with 0 and anything above 999.
    if (!(whole >= 1 && whole <= 999))
        return refuse(out, kPrazoPoup, "DBEditDeposito");
    // The unrounded count is kept for the result texts, while NPer holds the whole count the
    // schedule is built from.
    out.unroundedN = n;
    row.NPer = static_cast<double>(whole);
    out.csvLayout = 1;
    return succeed(out);
}

// Solves and writes FV, Prestacao or NPer (with check f). Throws CalcError.
SolveOutcome computeSavings(MatFinPrm &row, SavingsMode mode, SolveOutcome out)
{
    const long double r = valueOf(row.Taxa) / 100.0L;
    const int t = timingOf(row);
    switch (mode) {
    case SavingsMode::Montante: {
        const qint64 n = static_cast<qint64>(valueOf(row.NPer));
        // FutureValue is negated so the accumulated amount is stored positive; NPer is whole here
        // because of checkSavingsInputs.
        row.FV = stored(-FutureValue(r, n, valueOf(row.Prestacao), 0, t), "FutureValue");
        out.csvLayout = 1;
        out.unroundedN = n;
        return succeed(out);
    }
    case SavingsMode::Deposito:
        row.Prestacao = stored(savingsDeposit(row), "Payment");
        out.csvLayout = 2;
        out.unroundedN = valueOf(row.NPer);
        return succeed(out);
    case SavingsMode::Prazo:
        return solveSavingsTerm(row, out);
    }
    // Reached only for a value outside the enumeration, returning out as it came in.
    return out;
}

} // namespace

// The steps run in this order: input checks, PV cleared, the deposit and Renda check, the start
// date, then the solve. A CalcError from any step inside the try becomes the calculation's error
// text.
SolveOutcome solveSavings(MatFinPrm &row, SavingsMode mode)
{
    SolveOutcome out = checkSavingsInputs(row, mode, SolveOutcome{});
    if (!out.ok)
        return out;
    // Savings start from nothing, so PV is 0 in every mode.
    row.PV = 0.0;
    try {
        out = checkSavingsDeposit(row, mode, out);
        if (!out.ok)
            return out;
        if (!row.DataParc.isValid())
            return refuse(out, QStringLiteral("A Data de Início de Poupança deve ser preenchida!"),
                          "DBEditPoupData");
        return computeSavings(row, mode, out);
    } catch (const CalcError &e) {
        return calcFailed(out, e);
    }
}

// ---- basic calculator ---------------------------------------------------------------------------

namespace {

// Solves and writes one quantity; returns the result panel text. Throws CalcError.
QString computeBasic(MatFinPrm &row, BasicFunction function)
{
    const long double r = valueOf(row.Taxa) / 100.0L;
    const long double pmt = valueOf(row.Prestacao), pv = valueOf(row.PV), fv = valueOf(row.FV);
    // NPer may still be absent when N is being solved; valueOf reads it as 0.
    const long double nper = valueOf(row.NPer);
    const int t = timingOf(row);
    const QString money = QStringLiteral(" $  ");
    switch (function) {
    case BasicFunction::N: {
        const long double n = NumberOfPeriods(r, pmt, pv, fv, t);
        row.NPer =
            stored(fracOf(n) <= 0.0000009999L ? std::trunc(n) : ceilOf(n), "NumberOfPeriods");
        return base::formatNumber(n, "#,##0.####") + QStringLiteral("  ");
    }
    case BasicFunction::I: {
        const long double taxa =
            InterestRate(periodsOr(nper, "InterestRate"), pmt, pv, fv, t) * 100;
        row.Taxa = stored(taxa, "InterestRate");
        // Shows at least two and at most nine decimals of the percent.
        return base::formatNumber(taxa, "#,##0.00#######") + QStringLiteral(" %  ");
    }
    case BasicFunction::PV: {
        // Unlike the loan and savings solves, the result is stored and shown with the sign the
        // function returns.
        const long double v = PresentValue(r, periodsOr(nper, "PresentValue"), pmt, fv, t);
        row.PV = stored(v, "PresentValue");
        return base::formatNumber(v, "#,##0.0000") + money;
    }
    case BasicFunction::PMT: {
        const long double v = Payment(r, periodsOr(nper, "Payment"), pv, fv, t);
        row.Prestacao = stored(v, "Payment");
        return base::formatNumber(v, "#,##0.0000") + money;
    }
    case BasicFunction::FV: {
        const long double v = FutureValue(r, periodsOr(nper, "FutureValue"), pmt, pv, t);
        row.FV = stored(v, "FutureValue");
        return base::formatNumber(v, "#,##0.0000") + money;
    }
    }
    return QString();
}

} // namespace

SolveOutcome solveBasic(MatFinPrm &row, BasicFunction function)
{
    SolveOutcome out;
    if (function != BasicFunction::N) {
        const long double n = valueOf(row.NPer);
        // Only the functions that take the count need it whole and non-zero; a negative whole
        // count passes this check.
        if (!std::isfinite(n) || fracOf(n) != 0 || n == 0)
            return refuse(out,
                          QStringLiteral("O Número de Períodos (Prazo) deve ser\r\num número "
                                         "inteiro e diferente de zero!"),
                          "DBEditCalcN");
    }
    // Only these four fields are filled with 0; NPer stays absent when N is being solved.
    for (std::optional<double> *field : {&row.Taxa, &row.Prestacao, &row.PV, &row.FV})
        if (!field->has_value())
            *field = 0.0;
    try {
        out.panelText = computeBasic(row, function);
    } catch (const CalcError &e) {
        return calcFailed(out, e);
    }
    return succeed(out);
}

} // namespace calc
