/*
 * Builds the ledger's CSV exports on base::CsvWriter and returns each writer for the caller to
 * save. Every builder creates its writer with a run of semicolons, adds the user's preamble, and
 * ends title lines with w.run(). It then writes column titles and one line per row. The helpers
 * share the statement head, the entry cells, the period totals and the "generated" line across the
 * single-account and all-accounts statements. Text cells go through CsvWriter::quote and amounts
 * through CsvWriter::number.
 */
#include "ledgercsv.h"

#include "reportviews.h"

#include <base/dates.h>

namespace ledger {

using base::CsvWriter;

namespace {

// Separator runs used as writer runs or appended directly: six, seven and eight semicolons.
const QString kRun6 = ";;;;;;";
const QString kRun7 = ";;;;;;;";
const QString kRun8 = ";;;;;;;;";

QString q(const QString &t)
{
    return CsvWriter::quote(t);
}

QString n(base::Money m)
{
    return CsvWriter::number(m);
}

// Group roots and the result row carry a full stop, so a spreadsheet keeps them as text.
QString codeCell(const QString &extCta)
{
    static const QStringList roots{"0", "1", "2", "3"};
    // For example, "2" is written as "2.", while any other ExtCta is quoted unchanged.
    return q(roots.contains(extCta) ? extCta + "." : extCta);
}

QString ctaCell(int cta)
{
    // A Cta of zero or less gives an empty quoted cell.
    return q(cta > 0 ? QString::number(cta) : QString());
}

// The opening balance sits in the seventh cell, the Valor column: four empty cells, the label, an
// empty cell, then the amount. It is dated the day before dtIni.
void addStatementHead(CsvWriter &w, const StatementPeriod &p, const BcteRow &account)
{
    w.addLine("Código;Data;Dest;Orig;Histórico;Num Doc;Valor ;");
    w.addEmptyLine();
    w.addLine(";;;;Saldo Anterior (" + CsvWriter::date(p.dtIni.addDays(-1)) + ");;" +
              n(account.SaldoAnt) + ";");
    w.addEmptyLine();
}

// The cells of an entry up to its Valor, each followed by ";".
QString entryCells(const LctoRow &r)
{
    // Seven cells in header order: Codigo, Data, Dest, Orig, Histórico, Num Doc, Valor. Saldo is
    // not written, so the rows' balance basis does not affect this output.
    return q(QString::number(r.Codigo)) + ";" + q(CsvWriter::date(r.Data)) + ";" +
           q(QString::number(r.Dest)) + ";" + q(QString::number(r.Orig)) + ";" + q(r.Hsto) + ";" +
           q(r.NumDoc) + ";" + q(n(r.Valor)) + ";";
}

void addEntryLine(CsvWriter &w, const LctoRow &r)
{
    w.addLine(entryCells(r));
}

void addPeriodTotals(CsvWriter &w, const StatementPeriod &p, const BcteRow &account, size_t count)
{
    // The count and movement line appears only when there are entries. The Saldo Atual line is
    // always written.
    if (count > 0)
        w.addLine(";" + QString::number(count) + " lançamento(s);;;Mov. Período:;;" +
                  n(account.VariacaoSaldo) + ";");
    w.addLine(";;;;Saldo Atual (" + CsvWriter::date(p.dtFim) + ");;" + n(account.SaldoAtual) + ";");
}

void addGenerated(CsvWriter &w, const StatementPeriod &p)
{
    // The time is written as hh:mm:ss.
    w.addLine("Arquivo gerado em " + CsvWriter::date(p.generated.date()) + ", às " +
              p.generated.time().toString("hh:mm:ss") + w.run());
}

} // namespace

// Six columns: code, Cta, title, opening balance, movement and closing balance. Rows are written
// in the order given.
CsvWriter trialBalanceCsv(const base::CsvUser &user, const QString &caption,
                          const QStringList &titles, const std::vector<BcteRow> &rows)
{
    CsvWriter w(kRun6);
    w.addPreamble(user);
    w.addLine(caption.trimmed() + w.run());
    w.addEmptyLine();
    w.addLine(titles.join(';') + ";");
    w.addEmptyLine();
    for (const BcteRow &r : rows)
        w.addLine(codeCell(r.ExtCta) + ";" + ctaCell(r.Cta) + ";" + q(r.TituloDescr) + ";" +
                  q(n(r.SaldoAnt)) + ";" + q(n(r.VariacaoSaldo)) + ";" + q(n(r.SaldoAtual)) + ";");
    return w;
}

CsvWriter statementCsv(const base::CsvUser &user, const StatementPeriod &p, const BcteRow &account,
                       std::span<const LctoRow> rows, bool daily)
{
    CsvWriter w(kRun7);
    w.addPreamble(user);
    w.addLine(q(account.TituloExtrato.trimmed()) + w.run());
    w.addLine(p.PeriodoBal + kRun6);
    w.addEmptyLine();
    addStatementHead(w, p, account);
    // Without daily totals, all entries come first, then one blank line and the period totals.
    if (!daily) {
        for (const LctoRow &r : rows)
            addEntryLine(w, r);
        w.addEmptyLine();
        addPeriodTotals(w, p, account, rows.size());
    } else {
        // The days cover the rows contiguously, so `next` walks the rows once. For example, dates
        // A, A, B give lastRow values 1 and 2: the first day writes rows 0 and 1, the second
        // writes row 2. With no rows, only the head and the generated line are written.
        const std::vector<DayTotal> days = dailyTotals(rows);
        size_t next = 0;
        for (size_t d = 0; d < days.size(); ++d) {
            // Two blank lines separate consecutive days.
            if (d > 0) {
                w.addEmptyLine();
                w.addEmptyLine();
            }
            for (; next <= days[d].lastRow; ++next)
                addEntryLine(w, rows[next]);
            w.addEmptyLine();
            w.addLine(";" + QString::number(days[d].count) +
                      " lançamento(s);;;Movimento do Dia:;;" + n(days[d].Movimento) + ";");
            w.addLine(";;;;Saldo do Dia (" + CsvWriter::date(days[d].Data) + ");;" +
                      n(days[d].Saldo) + ";");
        }
    }
    w.addEmptyLine();
    w.addEmptyLine();
    addGenerated(w, p);
    return w;
}

CsvWriter statementWithBalanceCsv(const base::CsvUser &user, const StatementPeriod &p,
                                  const BcteRow &account, std::span<const LctoRow> rows, bool daily)
{
    CsvWriter w(kRun8);
    w.addPreamble(user);
    w.addLine(q(account.TituloExtrato.trimmed()) + w.run());
    w.addLine(p.PeriodoBal + w.run());
    w.addEmptyLine();
    w.addLine("Código;Data;Dest;Orig;Histórico;Num Doc;Valor;Saldo;");
    w.addEmptyLine();
    // The Saldo cell is always the eighth and last. The Opening line puts the date in Data and the
    // label in Histórico. A Day line puts its text in Histórico and the day's Movimento in Valor.
    for (const StatementLine &l : statementLines(rows, account.SaldoAnt, daily)) {
        const QString saldo = q(n(l.Saldo)) + ";";
        switch (l.kind) {
        case StatementLine::Kind::Opening:
            w.addLine(";" + q(CsvWriter::date(p.dtIni.addDays(-1))) + ";;;" + q("Saldo Anterior") +
                      ";;;" + saldo);
            break;
        case StatementLine::Kind::Entry:
            w.addLine(entryCells(rows[l.row]) + saldo);
            break;
        case StatementLine::Kind::Day:
            w.addLine(";" + q(CsvWriter::date(l.Data)) + ";;;" + q(dayLineText(l.count)) + ";;" +
                      q(n(l.Movimento)) + ";" + saldo);
            break;
        }
    }
    w.addEmptyLine();
    addGenerated(w, p);
    return w;
}

CsvWriter allStatementsCsv(const base::CsvUser &user, const StatementPeriod &p,
                           const std::vector<BcteRow> &view, const Ledger &ledger)
{
    // The rule line is 100 dashes, six separators, then 12 dashes and a closing ';'.
    const QString rule = QString(100, '-') + kRun6 + QString(12, '-') + ";";
    CsvWriter w(kRun7);
    w.addPreamble(user);
    w.addLine("Relação de Extrato de Contas" + w.run());
    w.addLine("Período: " + p.PeriodoBal + w.run());
    w.addEmptyLine();
    for (const BcteRow &account : view) {
        // Only accounts whose ExtCta is longer than six characters get a statement. Shorter rows
        // are skipped.
        if (account.ExtCta.size() <= 6)
            continue;
        w.addLine(rule);
        w.addEmptyLine();
        w.addLine(q(account.TituloExtrato.trimmed()) + w.run());
        w.addEmptyLine();
        addStatementHead(w, p, account);
        // The ledger's rows can be used here without withOpening(), because only Valor reaches the
        // file.
        const std::span<const LctoRow> rows = ledger.of(account.Cta);
        if (!rows.empty()) {
            for (const LctoRow &r : rows)
                addEntryLine(w, r);
            w.addEmptyLine();
        }
        addPeriodTotals(w, p, account, rows.size());
        w.addEmptyLine();
    }
    w.addLine(rule);
    w.addEmptyLine();
    addGenerated(w, p);
    return w;
}

CsvWriter yearMapCsv(const base::CsvUser &user, const QString &caption, int year,
                     const std::vector<MapaRow> &rows)
{
    // 28 columns: code, Cta, title, Sld0, then a Mov and Sld pair for each of the 12 months (4 +
    // 24).
    CsvWriter w(QString(28, ';'));
    w.addPreamble(user);
    w.addLine(caption.trimmed() + w.run());
    w.addEmptyLine();
    w.addLine(mapColumnTitles(year).join(';') + ";");
    w.addEmptyLine();
    for (const MapaRow &r : rows) {
        QString line = codeCell(r.ExtCta) + ";" + ctaCell(r.Cta) + ";" + q(r.TituloDescr) + ";" +
                       q(n(r.Sld0)) + ";";
        // k indexes the months 0 through 11, so Mov and Sld must each hold at least twelve values.
        for (size_t k = 0; k < 12; ++k)
            line += q(n(r.Mov[k])) + ";" + q(n(r.Sld[k])) + ";";
        w.addLine(line);
    }
    return w;
}

} // namespace ledger
