/*
 * Builds a trial balance for a date range and offers helpers to filter and caption it. BalView
 * scans the book from January 1 of the start year. Each account that settleCarried accepts becomes
 * a level-3 row, levelRows adds aggregate rows built from those leaves, and a row "3" is added
 * when the prior-year credit and debit differ. finishRow then derives the balances and titles of
 * every row, and the rows are sorted by code and level. inView decides, by level and code range,
 * which rows a view shows.
 */
#include "trialbalance.h"

#include "accountsums_internal.h"

#include <base/dates.h>

#include <algorithm>

namespace ledger {

using base::Money;
using namespace internal;

namespace {

// Indexes the four values passed to rowOf. kSums is their count, and the order must match the
// initializer lists in BalView.
enum Sum { kSlAntCred, kSlAntDeb, kTtCred, kTtDeb, kSums };

BcteRow rowOf(const QString &extCta, int nv, const std::vector<Money> &v)
{
    BcteRow r;
    r.ExtCta = extCta;
    r.Nv = nv;
    // Levels are read from fixed positions of the code, so "1.02.03" gives 1, 2 and 3. A slice
    // that is missing or not numeric gives 0.
    r.Nv1 = extCta.mid(0, 1).toInt();
    r.Nv2 = extCta.mid(2, 2).toInt();
    r.Nv3 = extCta.mid(5, 2).toInt();
    r.SlAntCred = v[kSlAntCred];
    r.SlAntDeb = v[kSlAntDeb];
    r.TtCred = v[kTtCred];
    r.TtDeb = v[kTtDeb];
    return r;
}

bool viewOrder(const BcteRow &a, const BcteRow &b)
{
    // Orders rows by code string, and rows with the same code by level, lowest first.
    return a.ExtCta != b.ExtCta ? a.ExtCta < b.ExtCta : a.Nv < b.Nv;
}

} // namespace

void finishRow(BcteRow &r)
{
    // Codes starting with '0' or '3' take debit minus credit, the others credit minus debit. With
    // 100 debit and 30 credit, a "0..." row gets 70 and a "1..." row gets -70.
    const bool cash = r.ExtCta.startsWith('0') || r.ExtCta.startsWith('3');
    r.SaldoAnt = cash ? r.SlAntDeb - r.SlAntCred : r.SlAntCred - r.SlAntDeb;
    r.VariacaoSaldo = cash ? r.TtDeb - r.TtCred : r.TtCred - r.TtDeb;
    r.SaldoAtual = r.SaldoAnt + r.VariacaoSaldo;
    // Row "3" is titled by the sign of debit minus credit, and zero counts as "Credor".
    if (r.ExtCta == "3")
        r.TituloDescr = (r.SlAntDeb - r.SlAntCred).centavos() >= 0
                            ? "Resultado Credor Ano Anterior"
                            : "Resultado Devedor Ano Anterior";
    else
        r.TituloDescr = r.TituloCta;
    // Rows whose Cta is below 1 get an empty statement title.
    r.TituloExtrato = r.Cta < 1 ? QString()
                                : "Extrato da Conta [" + r.ExtCta + " - " + QString::number(r.Cta) +
                                      " - " + r.TituloDescr + "]";
}

TrialBalance BalView(const Book &book, const QDate &dtIni, const QDate &dtFim)
{
    // Scanning from the start of the year puts movement before dtIni into s.before, which then
    // adds to the previous balance.
    const QDate J(dtIni.year(), 1, 1);
    Scan scan = scanBook(book, J, dtIni, dtFim, Columns::OnePeriod);
    const Chart chart = readChart(book);
    TrialBalance tb;
    tb.CredAnoAnt = scan.CredAnoAnt;
    tb.DebAnoAnt = scan.DebAnoAnt;
    tb.hasEntries = !scan.accounts.empty();

    std::vector<Leaf> leaves;
    for (auto &[cta, s] : scan.accounts) {
        if (!settleCarried(cta, s))
            continue;
        const QString cod = chart.codCtaByRed.value(cta);
        // The previous balance is the before-period total plus the opening total, and the movement
        // is the single period column. Accounts absent from the chart get a placeholder code and
        // title, and their level 2 and 3 are zeroed.
        Leaf leaf{cod.isEmpty() ? missingCode(cta) : cod,
                  cod.isEmpty(),
                  {s.before.cred + s.open.cred, s.before.deb + s.open.deb, s.cols[0].cred,
                   s.cols[0].deb}};
        BcteRow r = rowOf(leaf.ExtCta, 3, leaf.v);
        r.Cta = cta;
        r.missingFromChart = leaf.missing;
        r.TituloCta = leaf.missing ? missingTitle() : chart.byCod.value(cod).Descricao;
        if (leaf.missing)
            r.Nv2 = r.Nv3 = 0;
        tb.rows.push_back(r);
        leaves.push_back(std::move(leaf));
    }
    // With no leaf rows, no aggregate or result rows are added.
    if (tb.rows.empty())
        return tb;
    for (const LevelRow &l : levelRows(leaves)) {
        BcteRow r = rowOf(l.ExtCta, l.Nv, l.v);
        r.TituloCta = chart.byCod.value(l.ExtCta).Descricao;
        tb.rows.push_back(r);
    }
    if (tb.CredAnoAnt != tb.DebAnoAnt) {
        BcteRow r = rowOf("3", 1, {tb.CredAnoAnt, tb.DebAnoAnt, Money(), Money()});
        r.TituloCta = chart.byCod.value("3").Descricao;
        tb.rows.push_back(r);
    }
    // finishRow reads only its own row, so it must run before the sort but in no set order.
    for (BcteRow &r : tb.rows)
        finishRow(r);
    std::sort(tb.rows.begin(), tb.rows.end(), viewOrder);
    return tb;
}

const BcteRow *TrialBalance::findExtCta(const QString &code) const
{
    return findByCode(rows, code);
}

const BcteRow *TrialBalance::findCta(int codRed) const
{
    // Only level-3 rows match, since only they carry an account's Cta here.
    for (const BcteRow &r : rows)
        if (r.Nv == 3 && r.Cta == codRed)
            return &r;
    return nullptr;
}

QStringList nivelItems()
{
    return {"Todos", "Só 1º Nivel", "Só 1º e 2º Nível", "1º e 3º", "Só 3º Nível"};
}

QStringList grupoItems()
{
    return {"Todas", "Só Saldo/Circulante", "Só Entradas/Receita", "Só Saídas/Despesas",
            "Receitas e Despesas"};
}

bool inView(const QString &extCta, int nv, Nivel nivel, Grupo grupo)
{
    bool level = true;
    switch (nivel) {
    case Nivel::Todos:
        level = nv >= 1;
        break;
    case Nivel::So1:
        level = nv == 1;
        break;
    case Nivel::So1e2:
        level = nv == 1 || nv == 2;
        break;
    case Nivel::Nv1e3:
        level = nv == 1 || nv == 3;
        break;
    case Nivel::So3:
        level = nv == 3;
        break;
    }
    const QString &c = extCta;
    switch (grupo) {
    case Grupo::Todas:
        // Groups compare code strings, so "0..." codes fall below "1", receipts lie in "1..." and
        // expenses in "2...". Codes from "3" on pass only Todas.
        return level && c >= "0";
    case Grupo::SoSaldo:
        return level && c < "1";
    case Grupo::SoEntradas:
        return level && c >= "1" && c < "2";
    case Grupo::SoSaidas:
        return level && c >= "2" && c < "3";
    case Grupo::ReceitasDespesas:
        return level && c >= "1" && c < "3";
    }
    return false;
}

std::vector<BcteRow> MudarVisualizacaoBalancete(const std::vector<BcteRow> &all, Nivel nivel,
                                                Grupo grupo)
{
    return inViewRows(all, nivel, grupo);
}

bool showsLevel3(Nivel nivel)
{
    // Level-3 rows appear in every level mode except So1 and So1e2.
    return nivel != Nivel::So1 && nivel != Nivel::So1e2;
}

QString periodCaption(const QDate &dtIni, const QDate &dtFim, PeriodMode mode)
{
    if (mode == PeriodMode::Month)
        return base::formatDate(dtIni, "MMMM/yyyy");
    return base::formatDate(dtIni, "dd/MM/yyyy") + " a " + base::formatDate(dtFim, "dd/MM/yyyy");
}

QString PeriodoBal(const QDate &dtIni, const QDate &dtFim, PeriodMode mode)
{
    return "[" + periodCaption(dtIni, dtFim, mode) + "]";
}

QStringList valueTitles(const QDate &dtIni, const QDate &dtFim, PeriodMode mode)
{
    // The first column is the balance at the day before dtIni. The middle column names the month
    // in Month mode.
    return {"Sld " + base::formatDate(dtIni.addDays(-1), "dd/MM/yy"),
            mode == PeriodMode::Month ? "Mov " + base::formatDate(dtIni, "MMM/yy")
                                      : QString("Mov Período"),
            "Sld " + base::formatDate(dtFim, "dd/MM/yy")};
}

} // namespace ledger
