/*
 * Implements the asset rules on plain values. kindSign turns a change's kind into +1, -1 or 0.
 * totalValue and valueAt add each change's amount with that sign to the acquisition value. The
 * checks return the first Refusal found, in a fixed order, with the field to revisit and, for the
 * changes, the row to point at. checkAsset ends by running ValidarAtualizacoes.
 */
#include "assetrules.h"

#include <algorithm>

namespace assets {

QString kindText(qint64 tipoVlr)
{
    switch (tipoVlr) {
    case 0:
        return "Valorização";
    case 1:
        return "Desvalorização";
    case 2:
        return "Venda do Bem";
    default:
        return {};
    }
}

int kindSign(qint64 tipoVlr)
{
    if (tipoVlr == 0)
        return 1;
    // A sale lowers the value just as a devaluation does: its amount is what leaves the asset.
    return tipoVlr == 1 || tipoVlr == 2 ? -1 : 0;
}

static base::Money signedValue(const ValueChange &c)
{
    const int s = kindSign(c.tipoVlr);
    // An unknown kind adds zero rather than its amount.
    return s > 0 ? c.valor : s < 0 ? -c.valor : base::Money();
}

base::Money totalValue(base::Money vlrAquisicao, const std::vector<ValueChange> &changes)
{
    base::Money total = vlrAquisicao;
    for (const ValueChange &c : changes)
        total += signedValue(c);
    return total;
}

base::Money valueAt(QDate dtAquisicao, base::Money vlrAquisicao,
                    const std::vector<ValueChange> &changes, QDate d)
{
    // The acquisition counts only when its date is valid and not after `d`. Example: bought on
    // 10/01 for 1.000,00, a valorization of 200,00 on 01/03 and a sale of 1.200,00 on 01/06 give
    // 1.200,00 on 15/04 and 0 from 01/06 on.
    base::Money v = dtAquisicao.isValid() && dtAquisicao <= d ? vlrAquisicao : base::Money();
    for (const ValueChange &c : changes)
        if (c.data.isValid() && c.data <= d)
            v += signedValue(c);
    return v;
}

QString unknownCategoryText()
{
    return "Este código de \"Categoria\"\r\né inexistente. Redigite!";
}

std::optional<Refusal> checkAsset(const AssetFields &a, bool categoryExists,
                                  const std::vector<ValueChange> &changes)
{
    if (a.descricao.trimmed().isEmpty())
        return Refusal{"O \"Nome/Descrição do Bem\" deve ser preenchido!", Field::Descricao};
    // An empty category and a code of 0 or below both count as no category.
    if (!a.codCat || *a.codCat <= 0)
        return Refusal{"A \"Categoria\" do Bem deve ser preenchida!", Field::CodCat};
    // Checked again here: Alt+G or Enter saves without leaving the category field.
    if (!categoryExists)
        return Refusal{unknownCategoryText(), Field::CodCat};
    if (!a.dtAquisicao.isValid())
        return Refusal{"Você precisa digitar a \"Data de Aquisição\" do Bem!\r\nSe você não "
                       "lembra a data exata, digite uma data aproximada!",
                       Field::DtAquisicao};
    // Zero is refused as well, because the acquisition value must be strictly positive.
    if (a.vlrAquisicao <= base::Money())
        return Refusal{"O \"Valor de Aquisição\" deve ser maior que zero!", Field::VlrAquisicao};
    return ValidarAtualizacoes(a.dtAquisicao, a.vlrAquisicao, changes);
}

std::optional<Refusal> ValidarAtualizacoes(QDate dtAquisicao, base::Money vlrAquisicao,
                                           const std::vector<ValueChange> &changes)
{
    if (changes.empty())
        return std::nullopt;
    // The first change dated before the acquisition is the one reported, by its row.
    for (size_t i = 0; i < changes.size(); ++i)
        if (changes[i].data < dtAquisicao)
            return Refusal{"Data de Atualização do Valor do Bem\r\nnão pode ser menor que a Data "
                           "de Aquisição!",
                           Field::Changes, int(i)};
    int sales = 0;
    int lastSale = -1;
    // lastSale ends as the row of the last sale in the list, which is the row a refusal points at.
    for (size_t i = 0; i < changes.size(); ++i)
        if (changes[i].tipoVlr == int(Kind::Venda)) {
            ++sales;
            lastSale = int(i);
        }
    // The total is taken once, over every change, before the sale checks use it.
    const base::Money total = totalValue(vlrAquisicao, changes);
    if (sales >= 2)
        return Refusal{"Só é possível uma Atualização de Valor do Bem do tipo\r\nVenda ou Doação "
                       "do Bem. Por favor, verifique!",
                       Field::Changes, lastSale};
    if (sales == 1) {
        const QDate sold = changes[size_t(lastSale)].data;
        // With a single sale, any change dated after it must be of another kind; the first such
        // row is reported.
        for (size_t i = 0; i < changes.size(); ++i)
            if (changes[i].data > sold)
                return Refusal{"Não é possível uma Atualização de Valor do Bem\r\ndo tipo "
                               "Valorização ou Desvalorização com data\r\nposterior à Venda do "
                               "Bem. Por favor, verifique!",
                               Field::Changes, int(i)};
        // A sale must bring the total to exactly zero. For example, an asset bought for 1.000,00
        // and devalued by 100,00 must be sold for 900,00.
        if (!total.isZero())
            return Refusal{"Este Bem contém uma Atualização de Valor\r\ndo tipo Venda ou Doação. "
                           "Logo, o Valor Total\r\ndo Bem deve ser zero. Por favor, verifique!",
                           Field::Changes, lastSale};
    }
    // With no sale, only a negative total is refused. The row is -1 because no single change is to
    // blame.
    if (total < base::Money())
        return Refusal{"O Valor do Bem (Valor de Aquisição com as\r\nAtualizações do Valor do "
                       "Bem) não pode ser\r\nmenor do que zero. Por favor, verifique!",
                       Field::Changes, -1};
    return std::nullopt;
}

std::optional<Refusal> checkChange(const ValueChange &c)
{
    // The Field values reuse DtAquisicao and VlrAquisicao for the change's own date and amount,
    // and the value-change editor maps them back to its fields.
    if (!c.data.isValid())
        return Refusal{"Você precisa digitar a \"Data de Atualização do Valor do Bem\"!\r\nSe "
                       "você não lembra a data exata, digite uma data aproximada!",
                       Field::DtAquisicao};
    if (c.valor <= base::Money())
        return Refusal{"O \"Valor de Atualização do Bem\" deve ser maior que zero!",
                       Field::VlrAquisicao};
    return std::nullopt;
}

void sortChanges(std::vector<ValueChange> &changes)
{
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ValueChange &a, const ValueChange &b) {
                         // On the same date the lower kind comes first, so a valorization comes
                         // before a sale that day. stable_sort keeps changes with equal date and
                         // kind in their given order.
                         return a.data != b.data ? a.data < b.data : a.tipoVlr < b.tipoVlr;
                     });
}

} // namespace assets
