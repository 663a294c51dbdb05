// The year map: per account, title and group, the balance on 1 January and, for each month, the
// movement and the balance at the month's end, plus the previous years' result (row "3"). Its
// year is its own (AnoMapa), apart from the trial balance's period. Plain rows from the entries'
// kept totals (or the entries, when the file has none) and the chart.
#pragma once

#include "book.h"
#include "trialbalance.h"

#include <base/money.h>

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace ledger {

struct MapaRow
{
    QString ExtCta;
    int Cta = 0; // the chart's reduced code of ExtCta; 0 on title rows
    int Nv = 0;
    QString Nv1, Nv2, Nv3; // the code's parts as text; blanks on title rows
    base::Money SlAntCred, SlAntDeb;
    std::array<base::Money, 12> TtCred{}, TtDeb{};
    QString TituloCta;
    bool missingFromChart = false;
    // Signed as in the trial balance; Sld[k] is the balance at the end of month k + 1, Mov[k]
    // its movement, so Sld[11] is the balance on 31 December.
    base::Money Sld0;
    std::array<base::Money, 12> Mov{}, Sld{};
    QString TituloDescr;
};

struct YearMap
{
    int AnoMapa = 0;
    std::vector<MapaRow> rows; // ordered by ExtCta, then Nv
    base::Money CredAnoAnt, DebAnoAnt;
    bool empty() const { return rows.empty(); }
    const MapaRow *findExtCta(const QString &code) const; // case-insensitive
};

// The map of `year`. Throws base::StorageError when a table cannot be read.
YearMap BalMapaView(const Book &book, int year);

// The rows of `all` in the view of the two choosers.
std::vector<MapaRow> MudarVisualizacaoMapa(const std::vector<MapaRow> &all, Nivel nivel,
                                           Grupo grupo);

// The titles of the 28 columns: Conta, Red, Nome da Conta, Sld 31/12/(Y-1), Mov Jan/Y, Sld
// 31/01/Y, ..., Mov Dez/Y, Sld 31/12/Y (dates as dd/MM/yy, months as MMM/yy).
QStringList mapColumnTitles(int year);
// " Balancete [Mapa do Ano " + year + "]"
QString mapBandCaption(int year);
// "Ano: " + year
QString mapYearCaption(int year);

// The months shown at once: P is the first (1..13 - months), then the next months - 1. Two at
// the screen's first size; a wider grid shows as many as fit, up to the whole year.
struct MapWindow
{
    int P = 1;
    int months = 2;
    int wanted = 1; // the first month asked for: P whenever the months shown let it be
    // The window first shown for a period starting in `month`: that month, or the first that
    // still shows `shown` months inside the year (11 for December at two months).
    static MapWindow forMonth(int month, int shown = 2);
    bool canGoBack() const { return P > 1; }
    bool canGoForward() const { return P + months - 1 < 12; }
    void back() { wanted = P = canGoBack() ? P - 1 : P; }
    void forward() { wanted = P = canGoForward() ? P + 1 : P; }
    // Shows `shown` months (2..12) from the month asked for, or fewer months back when the last
    // would leave the year.
    void setMonths(int shown);
    // Visible grid columns (0-based): 0, 1, 2, then Sld(P-1), MovP, SldP, ..., Sld(P+months-1).
    std::vector<int> visibleColumns() const;
    // How many months fit in `width` pixels, the account columns and the opening balance taking
    // `fixedWidth` and each month (its movement and balance) `monthWidth`: at least two.
    static int monthsThatFit(int width, int fixedWidth, int monthWidth);
};

} // namespace ledger
