/*
 * Computes the figures that compare a statement's closing balance with the book. pendingEffect
 * sums what ticked rows would add to the bank account, reconcile joins that with the book balance,
 * and reconciledText turns the result into the closing sentence.
 */
#include "reconcile.h"

#include <base/dates.h>
#include <base/format.h>
#include <entries/balances.h>

namespace ofx {

base::Money pendingEffect(std::span<const ImportRow> rows, int bank, const QDate &asOf)
{
    base::Money sum;
    for (const ImportRow &r : rows) {
        // A row dated after the balance date cannot be in the statement's balance, so it is
        // skipped.
        if (!r.include || r.row.Data > asOf)
            continue;
        // Both tests run, so a row booked from the bank to the bank nets to zero: 50,00 added,
        // then 50,00 taken off.
        if (r.row.CtaDeb == bank)
            sum += r.row.Valor;
        if (r.row.CtaCred == bank)
            sum -= r.row.Valor;
    }
    return sum;
}

std::optional<Reconciliation> reconcile(data::Database &db, const data::Table &tbFin, int bank,
                                        const std::optional<base::Money> &balance,
                                        const QDate &date, std::span<const ImportRow> rows)
{
    // Without a balance, a valid date or a chosen bank account there is nothing to compare.
    if (!balance || !date.isValid() || bank <= 0)
        return std::nullopt;
    Reconciliation r;
    r.date = date;
    r.statement = *balance;
    r.book = entries::cashAccountBalance(db, tbFin, bank, date);
    r.pending = pendingEffect(rows, bank, date);
    return r;
}

QString reconciledText(const Reconciliation &r)
{
    const QString day = base::formatDate(r.date);
    // A disagreement shows the book balance with the pending rows added and the difference from
    // the statement.
    if (r.agrees())
        return "O saldo da \"Conta Banco\" em " + day + " confere com o saldo do extrato (R$ " +
               base::formatMoney(r.statement) + ").";
    return "O saldo da \"Conta Banco\" em " + day + " (R$ " + base::formatMoney(r.withPending()) +
           ") não confere com o saldo do extrato (R$ " + base::formatMoney(r.statement) +
           "): diferença de R$ " + base::formatMoney(r.difference()) + ".";
}

} // namespace ofx
