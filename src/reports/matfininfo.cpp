/*
 * Builds the information blocks of the loan and savings calculator reports from row 0 of the
 * parameter view, with every figure formatted by base::formatNumber. Both blocks share the rate,
 * term and down-payment lines. An empty view throws before any field is read.
 */
#include "matfininfo.h"

#include <base/error.h>
#include <base/format.h>

namespace reports {

static void requireRow(const DataView &prm)
{
    if (prm.isEmpty())
        QUORVILA_THROW(base::Error, "Parâmetros do cálculo não disponíveis para o relatório!");
}

static QString money(const DataView &prm, const QString &field)
{
    return base::formatNumber(prm.number(0, field), "#,##0.00");
}

static InfoLine rateLine(const DataView &prm)
{
    // The pattern asks for two decimals and allows up to four more, so a small monthly rate is not
    // cut to two places.
    return {"Taxa de Juros", "", base::formatNumber(prm.number(0, "Taxa"), "#,##0.00####"),
            "% a.m."};
}

static InfoLine termLine(const DataView &prm)
{
    return {"Prazo", "", base::formatNumber(prm.number(0, "NPer"), "0"), "meses"};
}

static InfoLine entradaLine(const DataView &prm)
{
    // Any nonzero Entrada prints "Com"; only an exact zero prints "Sem".
    return {"Entrada", "", prm.number(0, "Entrada") == 0 ? "Sem" : "Com", ""};
}

InfoBlock loanInfo(const DataView &prm)
{
    requireRow(prm);
    return {"Informações",
            "do Empréstimo",
            {{"Valor do Empréstimo", "R$", money(prm, "PV"), ""},
             {"Prestação", "R$", money(prm, "Prestacao"), ""},
             rateLine(prm),
             termLine(prm),
             entradaLine(prm)}};
}

InfoBlock savingsInfo(const DataView &prm)
{
    requireRow(prm);
    return {"Informações de",
            "Capitalização",
            {{"Depósito Mensal", "R$ ", money(prm, "Prestacao"), ""},
             {"Montante Acumulado", "R$ ", money(prm, "FV"), ""},
             rateLine(prm),
             termLine(prm),
             entradaLine(prm)}};
}

} // namespace reports
