/*
 * Builds one month's OrcMonth. Every chart code above 100 starts at zero; budget rows and then
 * realised nets are added to it. Each code becomes a level-3 row, and ledger::levelRows derives
 * the title and group rows that sum them. The rows are sorted by ExtCta and then Nv, and the
 * month's totals come from the level-1 rows "1" and "2" only. The remaining functions filter rows
 * for the two choosers and build the month's captions.
 */
#include "orcview.h"

#include "realised.h"

#include <ledger/accountlevels.h>

#include <base/dates.h>
#include <data/database.h>
#include <reports/reportrules.h>

#include <algorithm>
#include <map>

namespace budget {

using base::Money;

namespace {

QString stored(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

// Income and expense accounts; cash accounts (below 100) take no part in a budget.
bool budgeted(int codRed)
{
    return codRed > 100;
}

// The budgeted and realised amounts gathered for one reduced code.
struct Sums
{
    Money orc, real;
};

// Indexes into a leaf's value vector, in the order OrcView fills it: {orc, real}.
enum Sum { kOrc, kReal };

// Levels are cut from fixed positions of "G.xx.xx": "2.02.01" gives 2, 2 and 1. Shorter codes give
// an empty piece, which becomes 0, so "2.02" gets Nv3 0.
OrcRow rowOf(const QString &extCta, int nv, const std::vector<Money> &v)
{
    OrcRow r;
    r.ExtCta = extCta;
    r.Nv = nv;
    r.Nv1 = extCta.mid(0, 1).toInt();
    r.Nv2 = extCta.mid(2, 2).toInt();
    r.Nv3 = extCta.mid(5, 2).toInt();
    r.ValorOrcado = v[kOrc];
    r.Realizado = v[kReal];
    return r;
}

// Plain string order already puts "1" before "1.01" before "1.01.01", so each total row comes
// right before the rows it sums.
bool viewOrder(const OrcRow &a, const OrcRow &b)
{
    return a.ExtCta != b.ExtCta ? a.ExtCta < b.ExtCta : a.Nv < b.Nv;
}

// The month's budget rows into `sums`; true when the month has any.
bool readBudget(const BudgetBook &b, const QDate &d1, std::map<int, Sums> &sums)
{
    const data::AttachGuard orc(b.book.db, b.orcFile);
    data::Statement st =
        b.book.db.prepare("SELECT CodRed, ValorOrcado FROM " + orc.table() + " WHERE Data = ?");
    st.bindAll({stored(d1)});
    bool any = false;
    while (st.step()) {
        // Set for any row of the month, even one whose code is 100 or below and is not summed.
        any = true;
        const int cod = st.column(0).toInt();
        if (budgeted(cod))
            sums[cod].orc += Money::fromCentavos(st.column(1).toLongLong());
    }
    return any;
}

} // namespace

QString OrcRow::PercRealizado() const
{
    return reports::percentText(Realizado.toDouble(), ValorOrcado.toDouble());
}

QString OrcTotals::percent() const
{
    return reports::percentText(Realizado.toDouble(), ValorOrcado.toDouble());
}

OrcMonth OrcView(const BudgetBook &b, const QDate &dtIniOrc)
{
    OrcMonth m;
    m.DtIniOrc = QDate(dtIniOrc.year(), dtIniOrc.month(), 1);
    // 14 Feb 2026 gives 2026-02-01 to 2026-02-28.
    m.DtFimOrc = m.DtIniOrc.addMonths(1).addDays(-1);
    const ledger::Chart chart = ledger::readChart(b.book);
    std::map<int, Sums> sums;
    for (auto it = chart.codCtaByRed.cbegin(); it != chart.codCtaByRed.cend(); ++it)
        if (budgeted(it.key()))
            sums[it.key()];
    m.hasBudget = readBudget(b, m.DtIniOrc, sums);
    const Realised realised = readRealised(b, m.DtIniOrc);
    m.hasEntries = realised.any();
    // Codes moved by entries but absent from the chart are inserted here and listed as missing.
    for (const auto &[cod, net] : realised.net)
        sums[cod].real += net;

    std::vector<ledger::Leaf> leaves;
    for (const auto &[cod, s] : sums) {
        const QString codCta = chart.codCtaByRed.value(cod);
        ledger::Leaf leaf{codCta.isEmpty() ? ledger::missingCode(cod) : codCta,
                          codCta.isEmpty(),
                          {s.orc, s.real}};
        OrcRow r = rowOf(leaf.ExtCta, 3, leaf.v);
        r.CodRed = cod;
        r.missingFromChart = leaf.missing;
        r.Descricao = leaf.missing ? ledger::missingTitle() : chart.byCod.value(codCta).Descricao;
        // A missing code has no title above it, so its Nv2 and Nv3 are zeroed.
        if (leaf.missing)
            r.Nv2 = r.Nv3 = 0;
        m.rows.push_back(r);
        leaves.push_back(std::move(leaf));
    }
    for (const ledger::LevelRow &l : ledger::levelRows(leaves)) {
        OrcRow r = rowOf(l.ExtCta, l.Nv, l.v);
        r.Descricao = chart.byCod.value(l.ExtCta).Descricao;
        // Only groups "1" and "2" form the result. With income 3.000,00 and expenses -700,00
        // budgeted, the total is 2.300,00.
        if (l.Nv == 1 && (l.ExtCta == "1" || l.ExtCta == "2")) {
            m.totals.ValorOrcado += r.ValorOrcado;
            m.totals.Realizado += r.Realizado;
        }
        m.rows.push_back(r);
    }
    std::sort(m.rows.begin(), m.rows.end(), viewOrder);
    return m;
}

const OrcRow *OrcMonth::findExtCta(const QString &code) const
{
    return ledger::findByCode(rows, code);
}

const OrcRow *OrcMonth::findCodRed(int codRed) const
{
    // Title and group rows also carry CodRed 0, so only level-3 rows are matched.
    for (const OrcRow &r : rows)
        if (r.Nv == 3 && r.CodRed == codRed)
            return &r;
    return nullptr;
}

QStringList grupoOrcItems()
{
    return {"Todas", "Entradas/Receita", "Saídas/Despesas"};
}

// "Todas" maps to the trial balance's income-and-expenses group.
bool inView(const OrcRow &r, ledger::Nivel nivel, GrupoOrc grupo)
{
    // The budget's groups are the trial balance's "income and expenses", "income" and
    // "expenses".
    const ledger::Grupo g = grupo == GrupoOrc::Entradas ? ledger::Grupo::SoEntradas
                            : grupo == GrupoOrc::Saidas ? ledger::Grupo::SoSaidas
                                                        : ledger::Grupo::ReceitasDespesas;
    return ledger::inView(r.ExtCta, r.Nv, nivel, g);
}

std::vector<OrcRow> MudarVisualizacaoOrcamento(const std::vector<OrcRow> &all, ledger::Nivel nivel,
                                               GrupoOrc grupo)
{
    std::vector<OrcRow> out;
    for (const OrcRow &r : all)
        if (inView(r, nivel, grupo))
            out.push_back(r);
    return out;
}

QString monthCaption(const QDate &dtIniOrc)
{
    return base::formatDate(dtIniOrc, "MMMM/yyyy");
}

QString PanelOrc(const QDate &dtIniOrc)
{
    return " Orçamento [" + monthCaption(dtIniOrc) + "]";
}

QString saldoTitle(const QDate &dtIniOrc, bool afterChange)
{
    // The two-space form applies while afterChange is false.
    return QString(afterChange ? "Saldo " : "Saldo  ") + base::formatDate(dtIniOrc, "MMM") + ".";
}

QStringList columnTitles(const QDate &dtIniOrc, bool afterChange)
{
    return {"Conta",
            "Red",
            "Nome da Conta",
            "Valor Orçado",
            "Realizado",
            "% Realiz",
            saldoTitle(dtIniOrc, afterChange)};
}

QDate monthBefore(const QDate &dtIniOrc)
{
    // The day before the first of January 2007 is 31 December 2006, giving 1 December 2006.
    const QDate d = QDate(dtIniOrc.year(), dtIniOrc.month(), 1).addDays(-1);
    return QDate(d.year(), d.month(), 1);
}

} // namespace budget
