/*
 * Turns ledger rows into reports::DataView tables with fixed column names, converting Money to
 * double at this point. statementPrint() combines one account's row and its entry rows with the
 * report name and the date-labelled parameters that the text helpers below build.
 */
#include "reportviews.h"

#include <base/dates.h>

namespace ledger {

reports::DataView bcteView(std::span<const BcteRow> rows)
{
    reports::DataView v({"ExtCta", "Cta", "Nv", "TituloDescr", "SaldoAnt", "VariacaoSaldo",
                         "SaldoAtual", "TtDeb", "TtCred"});
    for (const BcteRow &r : rows)
        v.addRow({r.ExtCta, r.Cta == 0 ? QVariant() : QVariant(r.Cta), r.Nv, r.TituloDescr,
                  r.SaldoAnt.toDouble(), r.VariacaoSaldo.toDouble(), r.SaldoAtual.toDouble(),
                  r.TtDeb.toDouble(), r.TtCred.toDouble()});
    return v;
}

reports::DataView lctosView(std::span<const LctoRow> rows)
{
    reports::DataView v(
        {"Cta", "Codigo", "Data", "Dest", "Orig", "Hsto", "NumDoc", "Valor", "Saldo"});
    for (const LctoRow &r : rows)
        v.addRow({r.Cta, r.Codigo, r.Data, r.Dest, r.Orig, r.Hsto, r.NumDoc, r.Valor.toDouble(),
                  r.Saldo.toDouble()});
    return v;
}

StatementPrint statementPrint(const QString &periodoBal, const QDate &dtIni, const QDate &dtFim,
                              const BcteRow &account, std::span<const LctoRow> rows, bool daily)
{
    StatementPrint p;
    // The daily flag chooses only the report. The rows given are the same in both cases.
    p.report = daily ? "RepExtratoDiario" : "RepExtrato";
    p.parameters = {{"ReportTitle1", "Extrato de Conta " + periodoBal},
                    {"TextSaldoAnt", textSaldoAnt(dtIni)},
                    {"TextSaldoAtual", textSaldoAtual(dtFim)}};
    // A one-element span over `account` gives DvBcte exactly one row.
    p.views.emplace_back("DvBcte", bcteView(std::span<const BcteRow>(&account, 1)));
    p.views.emplace_back("DvLctos", lctosView(rows));
    return p;
}

QString saldoAntHeader(const QDate &dtIni)
{
    // The header is dated the day before dtIni, the date of the opening balance.
    return "Saldo " + base::formatDate(dtIni.addDays(-1), "dd/MM/yy");
}

QString saldoAtualHeader(const QDate &dtFim)
{
    return "Saldo " + base::formatDate(dtFim, "dd/MM/yy");
}

QString textSaldoAnt(const QDate &dtIni)
{
    return "Saldo Anterior (" + base::formatDate(dtIni.addDays(-1), "dd/MM/yy") + "):";
}

QString textSaldoAtual(const QDate &dtFim)
{
    return "Saldo Atual (" + base::formatDate(dtFim, "dd/MM/yy") + "):";
}

QString dayLineText(int count)
{
    return QString::number(count) + " lançamento(s) no dia";
}

} // namespace ledger
