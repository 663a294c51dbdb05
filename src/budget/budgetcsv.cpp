/*
 * Writes the budget as semicolon-separated lines: the writer's preamble, the caption, the titles,
 * one quoted line per row and a final "Resultado do Mês" line from the totals. orcView builds the
 * print's data view with the same seven columns in the same order. totalParameter formats a signed
 * total from whole centavos, without going through floating point.
 */
#include "budgetcsv.h"

#include <base/format.h>

namespace budget {

using base::CsvWriter;

namespace {

const QString kRun7 = ";;;;;;;";

QString q(const QString &t)
{
    return CsvWriter::quote(t);
}

} // namespace

CsvWriter budgetCsv(const base::CsvUser &user, const QString &caption, const QStringList &titles,
                    const std::vector<OrcRow> &rows, const OrcTotals &totals)
{
    CsvWriter w(kRun7);
    w.addPreamble(user);
    // The caption line is padded with the writer's run of separators so that it spans the table's
    // columns.
    w.addLine(caption.trimmed() + w.run());
    w.addEmptyLine();
    w.addLine(titles.join(';') + ";");
    w.addEmptyLine();
    for (const OrcRow &r : rows) {
        // Group codes carry a full stop, so a spreadsheet keeps them as text.
        const QString code = r.Nv == 1 ? r.ExtCta + "." : r.ExtCta;
        // A reduced code of 0 or less, as titles have, is written as an empty field.
        w.addLine(q(code) + ";" + q(r.CodRed > 0 ? QString::number(r.CodRed) : QString()) + ";" +
                  q(r.Descricao) + ";" + q(CsvWriter::number(r.ValorOrcado)) + ";" +
                  q(CsvWriter::number(r.Realizado)) + ";" + q(r.PercRealizado()) + ";" +
                  q(CsvWriter::number(r.Saldo())) + ";");
    }
    w.addEmptyLine();
    // The totals line is not quoted and uses formatMoney rather than CsvWriter::number, unlike the
    // row lines.
    w.addLine(";;\"(=) Resultado do Mês\";" + base::formatMoney(totals.ValorOrcado) + ";" +
              base::formatMoney(totals.Realizado) + ";" + totals.percent() + ";" +
              base::formatMoney(totals.Saldo()) + ";");
    return w;
}

reports::DataView orcView(const std::vector<OrcRow> &rows)
{
    reports::DataView v(
        {"ExtCta", "CodRed", "Descricao", "ValorOrcado", "Realizado", "PercRealizado", "Saldo"});
    for (const OrcRow &r : rows)
        v.addRow({r.ExtCta, r.CodRed > 0 ? QVariant(r.CodRed) : QVariant(), r.Descricao,
                  r.ValorOrcado.toDouble(), r.Realizado.toDouble(), r.PercRealizado(),
                  r.Saldo().toDouble()});
    return v;
}

QString totalParameter(base::Money m)
{
    // For example, -123450 centavos gives "-", then 1234, then "." and 50, making "-1234.50"; 5
    // centavos gives "0.05" because of the zero padding.
    return QString(m.centavos() < 0 ? "-" : "") + QString::number(m.abs().centavos() / 100) + "." +
           QString::number(m.abs().centavos() % 100).rightJustified(2, '0');
}

} // namespace budget
