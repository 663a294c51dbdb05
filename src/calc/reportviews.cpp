/*
 * Copies the parameter record and the schedule rows into the two report data views. The parameter
 * view gets one row, and the grid gets one row per schedule row, in the given order. Every absent
 * optional, empty grid value and invalid date becomes a null QVariant, so the report shows an
 * empty cell instead of a zero.
 */
#include "reportviews.h"

namespace calc {

using reports::DataView;

static QVariant opt(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// A GridValue tests as a boolean and dereferences to a value converted here to double; an empty
// one gives a null cell.
static QVariant opt(const GridValue &v)
{
    return v ? QVariant(double(*v)) : QVariant();
}

MatFinViews matFinViews(const MatFinPrm &prm, const std::vector<MatFinGridRow> &rows)
{
    MatFinViews v{
        DataView({"PV", "FV", "Prestacao", "Taxa", "NPer", "Entrada"}),
        DataView({"Codigo", "NumParcela", "DataParc", "Pgto", "PgtoPrincipal", "PgtoJuros", "Taxa",
                  "TaxaAcum", "SomaPgto", "SaldoAcum", "PgtoVlrPresente", "VlrCapitalizado"})};
    v.prm.addRow({opt(prm.PV), opt(prm.FV), opt(prm.Prestacao), opt(prm.Taxa), opt(prm.NPer),
                  prm.Entrada ? QVariant(*prm.Entrada) : QVariant()});
    for (const MatFinGridRow &r : rows)
        v.grid.addRow(
            {r.Codigo, r.NumParcela, r.DataParc.isValid() ? QVariant(r.DataParc) : QVariant(),
             opt(r.Pgto), opt(r.PgtoPrincipal), opt(r.PgtoJuros), opt(r.Taxa), opt(r.TaxaAcum),
             opt(r.SomaPgto), opt(r.SaldoAcum), opt(r.PgtoVlrPresente), opt(r.VlrCapitalizado)});
    return v;
}

} // namespace calc
