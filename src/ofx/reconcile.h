// Reconciling a statement with the book: the statement's closing balance (LEDGERBAL on its date)
// beside the balance the bank account ("Conta Banco") has in the book on that date with the rows
// still to import added, and their difference. The import screen shows the figures after a
// statement is read and as rows are ticked; after the import the closing message tells whether
// the account now agrees. Plain values and the data module's connection; no widget.
#pragma once

#include "importer.h"

#include <base/money.h>

#include <QDate>
#include <QString>

#include <optional>
#include <span>

namespace ofx {

struct Reconciliation
{
    QDate date;            // the statement's balance date (DTASOF)
    base::Money statement; // its balance (BALAMT)
    base::Money book;      // the bank account's balance in the book at the end of `date`
    base::Money pending;   // what the included rows dated up to `date` add to the account
    base::Money withPending() const { return book + pending; }
    base::Money difference() const { return statement - withPending(); }
    bool agrees() const { return difference().isZero(); }
};

// What the included rows dated on or before `asOf` add to the cash account `bank`: the amount
// of a row that books it as destination, minus that of a row that books it as origin.
base::Money pendingEffect(std::span<const ImportRow> rows, int bank, const QDate &asOf);

// The figures for a statement whose balance is `balance` on `date`, with `bank` the reduced code
// of "Conta Banco" in the entries table object `tbFin` (open). Nothing when the statement has no
// balance or no date, or no bank account is chosen. Throws base::StorageError.
std::optional<Reconciliation> reconcile(data::Database &db, const data::Table &tbFin, int bank,
                                        const std::optional<base::Money> &balance,
                                        const QDate &date, std::span<const ImportRow> rows);

// The sentence added to the closing message after an import, for figures taken after it (so
// with nothing pending): whether the bank account now agrees with the statement.
QString reconciledText(const Reconciliation &r);

} // namespace ofx
