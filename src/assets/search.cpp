/*
 * Turns the search form's criteria into a WHERE clause with positional parameters and an ORDER BY,
 * or into a refusal naming the field to correct. Typed text, values and codes go only into the
 * parameter list, never into the SQL text. The list is appended in step with the placeholders, so
 * it binds in the same order. searchSql then wraps both parts in a SELECT that joins each asset to
 * its category name.
 */
#include "search.h"

#include <base/format.h>
#include <base/textfold.h>

#include <QRegularExpression>

namespace assets {

// Every order ends with b.Codigo, so rows equal on the other keys still come out in a fixed order.
static const char *orderText(SearchOrder o)
{
    switch (o) {
    case SearchOrder::Descricao:
        return "ORDER BY b.Descricao, b.Codigo";
    case SearchOrder::DtAquisicao:
        return "ORDER BY b.DtAquisicao, b.Descricao, b.Codigo";
    case SearchOrder::VlrAquisicao:
        return "ORDER BY b.VlrAquisicao, b.DtAquisicao, b.Descricao, b.Codigo";
    case SearchOrder::CodCat:
        return "ORDER BY b.CodCat, b.Descricao, b.DtAquisicao, b.Codigo";
    }
    // A value outside the enumeration gives no ORDER BY.
    return "";
}

std::variant<SearchStatement, SearchRefusal> buildSearch(const SearchCriteria &c)
{
    QStringList parts;
    SearchStatement s;
    // The date range is checked before anything else, so its refusal wins over any other wrong
    // field.
    if (c.useDates) {
        if (c.dtMin > c.dtMax)
            return SearchRefusal{"Data Final deve ser maior ou igual\r\na Data Inicial. Por "
                                 "favor, verifique!",
                                 SearchField::DtMax};
        parts << "(b.DtAquisicao>=? AND b.DtAquisicao<=?)";
        s.params << c.dtMin.toString(Qt::ISODate) << c.dtMax.toString(Qt::ISODate);
    }
    // Only an empty string skips the text criterion; whitespace alone is still searched for.
    if (!c.text.isEmpty()) {
        // qcontains() finds the text without case or accents, and no character of it is a
        // wildcard; an empty description or note contains nothing. One call looks at both.
        parts << "qcontains(b.Descricao, b.Obs, ?)";
        s.params << base::foldedForSearch(c.text);
    }
    const QString value = c.value.trimmed();
    if (!value.isEmpty()) {
        // The value is compared exactly in centavos: "1500,5" binds as 150050.
        const std::optional<base::Money> m = base::parseMoney(value);
        if (!m)
            return SearchRefusal{
                "'" + value +
                    "' não é um valor válido para o campo 'Valor "
                    "Aquisição'.\r\nLembre-se de não digitar o separador de milhar",
                SearchField::Value};
        parts << "(b.VlrAquisicao=?)";
        s.params << m->centavos();
    }
    // simplified() collapses runs of spaces, so " 3  5 " splits into "3" and "5".
    const QString cats = c.category.simplified();
    if (!cats.isEmpty()) {
        QStringList ors;
        for (const QString &code : cats.split(' ')) {
            bool ok = false;
            const qint64 n = code.toLongLong(&ok);
            // toLongLong alone would accept a sign such as "+3"; the pattern refuses any
            // non-digit. The refusal quotes the first bad code.
            if (!ok || code.contains(QRegularExpression("[^0-9]")))
                return SearchRefusal{"'" + code +
                                         "' não é um código de Categoria válido!\r\n"
                                         "Por favor, verifique.",
                                     SearchField::Category};
            ors << "(b.CodCat=?)";
            s.params << n;
        }
        // The codes are joined with OR inside one parenthesis, so the whole group is ANDed with
        // the other criteria.
        parts << "(" + ors.join(" OR ") + ")";
    }
    // With no criterion at all the refusal points at the text field.
    if (parts.isEmpty())
        return SearchRefusal{"Por favor, digite a informação\r\nque você quer pesquisar!",
                             SearchField::Text};
    s.where = "WHERE " + parts.join("\nAND ");
    s.orderBy = orderText(c.order);
    return s;
}

QString searchSql(const SearchStatement &s, const QString &bens, const QString &cat)
{
    // The LEFT JOIN keeps assets whose category code has no category row; their Categoria is NULL.
    return "SELECT b.Codigo AS Codigo, b.DtAquisicao AS DtAquisicao, b.VlrAquisicao AS "
           "VlrAquisicao, b.Descricao AS Descricao, b.CodCat AS CodCat, b.Obs AS Obs, "
           "c.NomeCat AS Categoria FROM " +
           bens + " b LEFT JOIN " + cat + " c ON c.CodCat=b.CodCat\n" + s.where + "\n" + s.orderBy;
}

} // namespace assets
