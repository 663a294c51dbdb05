/*
 * Turns the asset table object into plain rows and writes the register's two CSV listings through
 * base::CsvWriter. rowsOf walks every record of the table object in its current order, and
 * assetListing then writes those rows. Each listing starts with the user's preamble, then a title
 * line, a header and one line per row. The asset listing also ends with a total line whose amount
 * the caller passes in; it is not summed here.
 */
#include "listings.h"

#include <base/format.h>
#include <data/table.h>

namespace assets {

std::vector<AssetRow> rowsOf(const data::Table &bens)
{
    // Column positions are looked up once in the table's definition, and every record is read by
    // index. ValorAtual and Categoria are not columns: they come from each record's calculated
    // fields.
    const data::TableDef &d = bens.def();
    const int cod = d.indexOf("Codigo"), descr = d.indexOf("Descricao"),
              dt = d.indexOf("DtAquisicao"), cat = d.indexOf("CodCat"),
              vlr = d.indexOf("VlrAquisicao");
    std::vector<AssetRow> out;
    out.reserve(size_t(bens.recordCount()));
    for (int i = 0; i < bens.recordCount(); ++i) {
        const data::Record r = bens.recordAt(i);
        // Both amounts are stored as integer centavos and become Money through fromCentavos, so a
        // stored 150050 is 1500,50.
        out.push_back({r.values.value(cod).toLongLong(), r.values.value(descr).toString(),
                       r.values.value(dt).toDate(), r.values.value(cat).toLongLong(),
                       r.calc.value("Categoria").toString(),
                       base::Money::fromCentavos(r.values.value(vlr).toLongLong()),
                       base::Money::fromCentavos(r.calc.value("ValorAtual").toLongLong())});
    }
    return out;
}

QString valueColumnTitle(QDate dtFim)
{
    return "Valor em " + dtFim.toString("dd/MM");
}

base::CsvWriter assetListing(const std::vector<AssetRow> &rows, const base::CsvUser &user,
                             const QString &title, QDate dtFim, const QString &totalCaption,
                             base::Money total)
{
    using W = base::CsvWriter;
    // The separators given here are what w.run() appends to the title line, so the title spans all
    // eight columns: "Relação de Bens | 31/12/2026;;;;;;;".
    W w(";;;;;;;");
    w.addPreamble(user);
    w.addLine(title + " | " + W::date(dtFim) + w.run());
    w.addEmptyLine();
    w.addLine("Código;Descrição do Bem;Aquisição em;Cat;Categoria;Valor Aquisição;" +
              valueColumnTitle(dtFim) + ";");
    w.addEmptyLine();
    for (const AssetRow &r : rows)
        w.addLine(base::formatNumber(r.codigo, "000000") + ";" + W::quote(r.descricao) + ";\"" +
                  W::date(r.dtAquisicao) + "\";\"" + QString::number(r.codCat) + "\";" +
                  W::quote(r.categoria) + ";\"" + W::number(r.vlrAquisicao) + "\";\"" +
                  W::number(r.valorAtual) + "\";");
    w.addEmptyLine();
    // The first field is empty and the second holds the caption and date. Four empty fields
    // follow, which puts the total in the seventh field, under the "Valor em dd/MM" column.
    w.addLine(";" + totalCaption + W::date(dtFim) + ";;;;;" + W::number(total) + ";");
    return w;
}

base::CsvWriter categoryListing(const std::vector<CategoryRow> &rows, const base::CsvUser &user)
{
    using W = base::CsvWriter;
    W w(";;");
    w.addPreamble(user);
    w.addLine("Categorias de Bens;;");
    w.addEmptyLine();
    w.addLine("Código;Nome da Categoria;");
    w.addEmptyLine();
    for (const CategoryRow &r : rows)
        w.addLine("\"" + QString::number(r.codCat) + "\";" + W::quote(r.nomeCat) + ";");
    return w;
}

} // namespace assets
