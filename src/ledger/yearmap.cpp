/*
 * Builds the year map of one year and the window of months its grid shows. BalMapaView scans the
 * book from 1 January to 31 December into per-account sums split by month. Each account that
 * settleCarried keeps becomes a level-3 row, titled from the chart or, for a code the chart lacks,
 * with the missing-code title. Group rows summed by levelRows follow, then row "3" when the
 * previous years' credit and debit differ. Only after every row exists does finish sign them, and
 * the rows are then sorted. MapWindow keeps the first month shown and the count of months, and
 * maps them to grid columns.
 */
#include "yearmap.h"

#include "accountsums_internal.h"

#include <base/dates.h>

#include <algorithm>

namespace ledger {

using base::Money;
using namespace internal;

namespace {

// Sums of a map row, in the order SlAntCred, SlAntDeb, TtCred1, TtDeb1, ..., TtCred12, TtDeb12.
constexpr size_t kSums = 2 + 24;

// v must hold at least kSums values, in the order given above. The code's parts are cut by
// position from "G.xx.xx", so "1.02.05" gives Nv1 "1", Nv2 "02" and Nv3 "05". On levels 1 and 2
// the absent parts become two blanks.
MapaRow rowOf(const QString &extCta, int nv, const std::vector<Money> &v)
{
    MapaRow r;
    r.ExtCta = extCta;
    r.Nv = nv;
    r.Nv1 = extCta.left(1);
    r.Nv2 = nv >= 2 ? extCta.mid(2, 2) : QString("  ");
    r.Nv3 = nv >= 3 ? extCta.mid(5, 2) : QString("  ");
    r.SlAntCred = v[0];
    r.SlAntDeb = v[1];
    for (size_t k = 0; k < 12; ++k) {
        r.TtCred[k] = v[2 + 2 * k];
        r.TtDeb[k] = v[3 + 2 * k];
    }
    return r;
}

// Groups "0" and "3" count debit minus credit; every other group counts credit minus debit. Sld is
// a running total from Sld0: Sld0 100 with Mov 20 and -5 gives Sld[0] 120 and Sld[1] 115. Row "3"
// takes its title from the sign of Sld0, with zero counting as credor.
void finish(MapaRow &r)
{
    const bool cash = r.Nv1 == "0" || r.Nv1 == "3";
    r.Sld0 = cash ? r.SlAntDeb - r.SlAntCred : r.SlAntCred - r.SlAntDeb;
    Money sld = r.Sld0;
    for (size_t k = 0; k < 12; ++k) {
        r.Mov[k] = cash ? r.TtDeb[k] - r.TtCred[k] : r.TtCred[k] - r.TtDeb[k];
        sld += r.Mov[k];
        r.Sld[k] = sld;
    }
    if (r.ExtCta == "3")
        r.TituloDescr = r.Sld0.centavos() >= 0 ? "Resultado Credor Ano Anterior"
                                               : "Resultado Devedor Ano Anterior";
    else
        r.TituloDescr = r.TituloCta;
}

} // namespace

YearMap BalMapaView(const Book &book, int year)
{
    const QDate J(year, 1, 1);
    Scan scan = scanBook(book, J, J, QDate(year, 12, 31), Columns::Months);
    const Chart chart = readChart(book);
    YearMap map;
    map.AnoMapa = year;
    map.CredAnoAnt = scan.CredAnoAnt;
    map.DebAnoAnt = scan.DebAnoAnt;

    std::vector<Leaf> leaves;
    for (auto &[cta, s] : scan.accounts) {
        if (!settleCarried(cta, s))
            continue;
        const QString cod = chart.codCtaByRed.value(cta);
        Leaf leaf{cod.isEmpty() ? missingCode(cta) : cod, cod.isEmpty(), {}};
        // Same order that rowOf reads: opening credit and debit, then the credit and debit of each
        // column.
        leaf.v = {s.before.cred, s.before.deb};
        for (const Side &c : s.cols) {
            leaf.v.push_back(c.cred);
            leaf.v.push_back(c.deb);
        }
        MapaRow r = rowOf(leaf.ExtCta, 3, leaf.v);
        r.Cta = cta;
        r.missingFromChart = leaf.missing;
        r.TituloCta = leaf.missing ? missingTitle() : chart.byCod.value(cod).Descricao;
        map.rows.push_back(r);
        leaves.push_back(std::move(leaf));
    }
    // With no account row the map stays empty. It then has no group rows and no row "3", even when
    // the previous years' sums differ.
    if (map.rows.empty())
        return map;
    for (const LevelRow &l : levelRows(leaves)) {
        MapaRow r = rowOf(l.ExtCta, l.Nv, l.v);
        r.Cta = chart.redByCod.value(l.ExtCta);
        r.TituloCta = chart.byCod.value(l.ExtCta).Descricao;
        map.rows.push_back(r);
    }
    if (map.CredAnoAnt != map.DebAnoAnt) {
        std::vector<Money> v(kSums);
        v[0] = map.CredAnoAnt;
        v[1] = map.DebAnoAnt;
        // Row "3" is a level-1 row that carries only the previous years' sums, as its opening
        // credit and debit.
        MapaRow r = rowOf("3", 1, v);
        r.Cta = chart.redByCod.value("3");
        map.rows.push_back(r);
    }
    for (MapaRow &r : map.rows)
        finish(r);
    std::sort(map.rows.begin(), map.rows.end(), [](const MapaRow &a, const MapaRow &b) {
        return a.ExtCta != b.ExtCta ? a.ExtCta < b.ExtCta : a.Nv < b.Nv;
    });
    return map;
}

const MapaRow *YearMap::findExtCta(const QString &code) const
{
    return findByCode(rows, code);
}

std::vector<MapaRow> MudarVisualizacaoMapa(const std::vector<MapaRow> &all, Nivel nivel,
                                           Grupo grupo)
{
    return inViewRows(all, nivel, grupo);
}

// Gives 28 titles: three fixed ones, the opening balance once before January, then each month's
// movement and balance. A month's last day is its first day plus one month, less a day: for 2007
// and k 2, 01/03/07 less one day gives "Sld 28/02/07".
QStringList mapColumnTitles(int year)
{
    QStringList t{"Conta", "Red", "Nome da Conta"};
    for (int k = 1; k <= 12; ++k) {
        const QDate ik(year, k, 1);
        if (k == 1)
            t << "Sld " + base::formatDate(ik.addDays(-1), "dd/MM/yy");
        t << "Mov " + base::formatDate(ik, "MMM/yy");
        t << "Sld " + base::formatDate(ik.addMonths(1).addDays(-1), "dd/MM/yy");
    }
    return t;
}

QString mapBandCaption(int year)
{
    return " Balancete [Mapa do Ano " + QString::number(year) + "]";
}

QString mapYearCaption(int year)
{
    return "Ano: " + QString::number(year);
}

MapWindow MapWindow::forMonth(int month, int shown)
{
    MapWindow w;
    w.wanted = std::clamp(month, 1, 12);
    w.setMonths(shown);
    return w;
}

void MapWindow::setMonths(int shown)
{
    // months is clamped first, then P to the latest start that keeps all of them inside the year,
    // while wanted stays as asked. With wanted 12, P is 11 at two months and 1 at twelve months,
    // and it returns to 11 when the months shrink again.
    months = std::clamp(shown, 2, 12);
    P = std::clamp(wanted, 1, 13 - months);
}

std::vector<int> MapWindow::visibleColumns() const
{
    // Column 2k+2 is Movk and 2k+3 is Sldk; Sld(P-1) is column 2P+1.
    std::vector<int> shown{0, 1, 2};
    // With P 3 and two months the columns run from 7 to 11: Sld2, Mov3, Sld3, Mov4, Sld4.
    for (int c = 2 * P + 1; c <= 2 * (P + months - 1) + 3; ++c)
        shown.push_back(c);
    return shown;
}

int MapWindow::monthsThatFit(int width, int fixedWidth, int monthWidth)
{
    if (monthWidth <= 0)
        return 2;
    // Integer division drops a partial month: width 1000, fixed 400 and month 150 give 4. A width
    // below fixedWidth clamps to 2.
    return std::clamp((width - fixedWidth) / monthWidth, 2, 12);
}

} // namespace ledger
