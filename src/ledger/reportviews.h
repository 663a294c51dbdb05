#pragma once
// The ledger's rows as the data views the books' reports read: DvBcte (trial balance lines),
// DvLctos (one account's statement) and DvLcPrn (the ledger of all accounts). Amounts stay exact
// centavos in the rows and become reais only here, at the report's edge. The printed statement
// takes its balances from the rows' Saldo, as the balance screen and the CSV files do.
#include "statements.h"
#include "trialbalance.h"

#include <reports/dataview.h>

#include <span>
#include <utility>
#include <vector>

namespace ledger {

reports::DataView bcteView(std::span<const BcteRow> rows);
// With Saldo, the balance each row carries (a statement's runs from its opening balance).
reports::DataView lctosView(std::span<const LctoRow> rows);

// What the printed statement of one level-3 `account` is given: its report (RepExtratoDiario
// with daily totals, else RepExtrato), parameters and data views. `rows` carry Saldo from the
// account's SaldoAnt. `setOn` hands them to a reports::TRM or a reports::Catalogue.
struct StatementPrint
{
    QString report;
    std::vector<std::pair<QString, QString>> parameters;
    std::vector<std::pair<QString, reports::DataView>> views;

    template <class Target> void setOn(Target &target) const
    {
        for (const auto &[name, text] : parameters)
            target.setParameter(name, text);
        for (const auto &[name, view] : views)
            target.setDataView(name, view);
    }
};
StatementPrint statementPrint(const QString &periodoBal, const QDate &dtIni, const QDate &dtFim,
                              const BcteRow &account, std::span<const LctoRow> rows, bool daily);

// The report parameters of the balance screen's prints.
QString saldoAntHeader(const QDate &dtIni);   // "Saldo " + the day before, "dd/MM/yy"
QString saldoAtualHeader(const QDate &dtFim); // "Saldo " + the last day, "dd/MM/yy"
QString textSaldoAnt(const QDate &dtIni);     // "Saldo Anterior (dd/MM/yy):"
QString textSaldoAtual(const QDate &dtFim);   // "Saldo Atual (dd/MM/yy):"
QString dayLineText(int count);               // "3 lançamento(s) no dia", a statement's day line

} // namespace ledger
