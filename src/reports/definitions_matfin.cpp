// The two calculator reports: the evolution of a loan's balance and of a savings plan, each with
// its information block above the schedule and the totals row on a shaded band.
#include "definitions_internal.h"

#include "matfininfo.h"

#include <base/format.h>

namespace reports::internal {

static std::vector<Band> infoBands(const InfoBlock &info)
{
    std::vector<Band> bands;
    Band h1;
    h1.height = 13;
    h1.cells = {cell(0, 200, info.heading1, FontRole::Heading)};
    Band h2 = h1;
    h2.cells = {cell(0, 200, info.heading2, FontRole::Heading)};
    bands = {h1, h2};
    for (const InfoLine &l : info.lines) {
        Band b;
        b.height = 12;
        b.cells = {cell(10, 110, l.caption, FontRole::Bold), cell(122, 20, l.prefix),
                   cell(142, 80, l.value, FontRole::Normal, Qt::AlignRight),
                   cell(226, 60, l.suffix)};
        bands.push_back(b);
    }
    bands.push_back(blankBand(10));
    return bands;
}

// The leading columns as given, then the amount columns sharing the rest of the line evenly.
static std::vector<Column> amountColumns(std::vector<Column> leading, const QStringList &amounts)
{
    constexpr qreal gap = 4;
    qreal room = contentWidth();
    for (const Column &c : leading)
        room -= c.width + gap;
    const qreal share = (room - gap * (amounts.size() - 1)) / amounts.size();
    for (const QString &title : amounts)
        leading.push_back({title, 0, share, Qt::AlignRight});
    return spread(leading, gap);
}

BandedReport matFinReport(const ReportContext &ctx, bool loan)
{
    BandedReport r;
    r.header.calculator = true;
    const DataView &prm = ctx.view("DvMatFinPrm");
    const DataView &grid = ctx.view("DvMatFinGrid");
    QStringList fields;
    if (loan) {
        r.header.title = "Tabela de Evolução do Saldo Devedor";
        r.opening = infoBands(loanInfo(prm));
        r.columns =
            amountColumns({{"Parc", 0, 30, Qt::AlignRight}, {"Data Parc", 0, 54, Qt::AlignCenter}},
                          {"Vlr Cap (0,5%)", "Prestação ", "Juros ", "Principal ", "Saldo Devedor ",
                           "Total Pago "});
        fields = {"VlrCapitalizado", "Pgto", "PgtoJuros", "PgtoPrincipal", "SaldoAcum", "SomaPgto"};
    } else {
        r.header.title = "Tabela de Evolução de Capitalização";
        r.opening = infoBands(savingsInfo(prm));
        r.columns =
            amountColumns({{"Dep", 0, 30, Qt::AlignRight}, {"Data Dep", 0, 60, Qt::AlignCenter}},
                          {"Vlr Depósito ", "Juros ", "Total Depósitos ", "Vlr Capitalizado"});
        fields = {"Pgto", "PgtoJuros", "SomaPgto", "SaldoAcum"};
    }
    const bool boldFigures = r.columns.back().width >= figureWidth(FontRole::Bold);
    for (int i = 0; i < grid.rowCount(); ++i) {
        QStringList texts{grid.text(i, "NumParcela"), dateText(grid.value(i, "DataParc"))};
        for (const QString &f : fields) {
            const QVariant v = grid.value(i, f);
            // The balance keeps the four decimals the schedule grids show.
            texts << (f == QLatin1String("SaldoAcum") && !v.isNull()
                          ? base::formatNumber(v.toDouble(), "#,##0.0000")
                          : amount(v));
        }
        Band b = rowBand(r.columns, texts);
        // The totals row is bold where its figures fit in bold; six bold amounts do not fit a
        // portrait line, and there only its caption is bold: the shade tells it apart.
        if (grid.text(i, "NumParcela") == "Total") {
            b.shade = kTotalShade;
            for (Cell &c : b.cells)
                if (!isFigure(c.text) || boldFigures)
                    c.font = FontRole::Bold;
        }
        r.bands.push_back(b);
    }
    return r;
}

} // namespace reports::internal
