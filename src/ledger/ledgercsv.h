// The CSV files of the trial balance, the statements and the year map, built from plain rows
// after the shared preamble. Saving them, the checks before and the messages after are the
// screen's.
#pragma once

#include "statements.h"
#include "trialbalance.h"
#include "yearmap.h"

#include <base/csvwriter.h>

#include <QDateTime>

#include <span>
#include <vector>

namespace ledger {

// "Balancete.CSV": `caption` is PanelBal's caption, `titles` the six column titles, `rows` the
// current view.
base::CsvWriter trialBalanceCsv(const base::CsvUser &user, const QString &caption,
                                const QStringList &titles, const std::vector<BcteRow> &rows);

// What a statement file says about its period.
struct StatementPeriod
{
    QString PeriodoBal;
    QDate dtIni, dtFim;
    QDateTime generated; // the closing "Arquivo gerado em" line
};

// "ExtratoDeConta.CSV": the statement of `account` (a level-3 row), with daily totals or
// with the period's movement. `rows` carry Saldo from the account's SaldoAnt.
base::CsvWriter statementCsv(const base::CsvUser &user, const StatementPeriod &p,
                             const BcteRow &account, std::span<const LctoRow> rows, bool daily);

// "ExtratoComSaldo.CSV": the statement of `account` as the balance screen lists it, one line per
// line of statementLines() in eight columns (Código, Data, Dest, Orig, Histórico, Num Doc,
// Valor, Saldo): the opening balance dated the day before the period, every entry with the
// balance after it and, with `daily`, each day's count, movement and balance. `rows` carry
// Saldo from the account's SaldoAnt.
base::CsvWriter statementWithBalanceCsv(const base::CsvUser &user, const StatementPeriod &p,
                                        const BcteRow &account, std::span<const LctoRow> rows,
                                        bool daily);

// "ExtratosDeTodasAsContas.CSV": the statement of every level-3 row of `view`, in view order.
base::CsvWriter allStatementsCsv(const base::CsvUser &user, const StatementPeriod &p,
                                 const std::vector<BcteRow> &view, const Ledger &ledger);

// "BalanceteMapaDoAno.CSV": `caption` is the map band's caption; all twelve months are written.
base::CsvWriter yearMapCsv(const base::CsvUser &user, const QString &caption, int year,
                           const std::vector<MapaRow> &rows);

} // namespace ledger
