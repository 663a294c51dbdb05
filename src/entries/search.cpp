/*
 * Turns the search screen's criteria into one SQL condition, with every typed value passed as a
 * bound parameter. Conditions gathers each filled criterion as a text part plus its parameters.
 * buildSearch and buildPeriodSearch return either a SearchQuery or the first SearchProblem they
 * meet. runSearch joins the condition and orderByOf's ordering into one SELECT, and its FoundEntry
 * rows then feed foundEntriesCsv and foundEntriesView.
 */
#include "search.h"

#include <base/format.h>
#include <base/textfold.h>
#include <data/database.h>

#include <QRegularExpression>

namespace entries {

using base::Money;

QStringList entryOrderChoices()
{
    // These positions line up with EntryOrder's enumerators (Codigo first, NumDoc last), so
    // changing one list means changing the other the same way.
    return {"Código", "Data", "Valor", "Conta Destino", "Conta Origem", "Num Documento"};
}

QString orderByOf(EntryOrder order)
{
    switch (order) {
    case EntryOrder::Codigo:
        return "Codigo";
    case EntryOrder::Valor:
        // Every ordering except Codigo ends with Data, Codigo, so rows tied on the chosen column
        // always come out in a fixed order.
        return "Valor, Data, Codigo";
    case EntryOrder::CtaDeb:
        return "CtaDeb, Data, Codigo";
    case EntryOrder::CtaCred:
        return "CtaCred, Data, Codigo";
    case EntryOrder::NumDoc:
        return "NumDoc, Data, Codigo";
    case EntryOrder::Data:
        break;
    }
    // Data, and any value the switch does not list, falls through to the date ordering.
    return "Data, Codigo";
}

QString invertedPeriodText()
{
    return "Data Final deve ser maior ou igual\r\na Data Inicial. Por favor, verifique!";
}

QString noCriterionText()
{
    return "Por favor, digite a informação\r\nque você quer pesquisar!";
}

namespace {

struct Conditions
{
    // Parts and params grow together, and each param sits at the same position as its "?" in the
    // joined text, because binding goes by position.
    QStringList parts;
    QVariantList params;
    void add(const QString &part, const QVariantList &p)
    {
        parts << part;
        params << p;
    }
};

QString isoDate(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

// Reduced codes separated by blanks; empty optional when a part is not a whole number.
std::optional<QList<qint64>> codesOf(const QString &text, QString *bad)
{
    QList<qint64> codes;
    static const QRegularExpression blanks("\\s+");
    // A run of blanks counts as one separator, and a blank field gives an empty list rather than
    // an error: "11  13" gives [11, 13], while "11 x" stops at "x".
    for (const QString &part : text.trimmed().split(blanks, Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 c = part.toLongLong(&ok);
        if (!ok) {
            *bad = part;
            return std::nullopt;
        }
        codes << c;
    }
    return codes;
}

// "(CtaDeb=? OR CtaDeb=?)" and the like; `columns` are matched each against every code.
std::optional<SearchProblem> addAccounts(Conditions &c, const QString &text,
                                         const QStringList &columns, SearchField field)
{
    QString bad;
    const auto codes = codesOf(text, &bad);
    if (!codes)
        return SearchProblem{"'" + bad + "' não é um valor inteiro válido. Verifique!", field};
    if (codes->isEmpty())
        return std::nullopt;
    QStringList ors;
    QVariantList params;
    // Each code is tried in every column: codes 11 and 13 over CtaCred and CtaDeb give four
    // alternatives, bound as 11, 11, 13, 13.
    for (qint64 code : *codes)
        for (const QString &col : columns) {
            ors << col + "=?";
            params << code;
        }
    c.add("(" + ors.join(" OR ") + ")", params);
    return std::nullopt;
}

std::optional<SearchProblem> addPeriod(Conditions &c, const QDate &dtMin, const QDate &dtMax)
{
    if (dtMin > dtMax)
        return SearchProblem{invertedPeriodText(), SearchField::DtMax};
    // Dates are bound as yyyy-MM-dd text, whose string order is date order; equal bounds select a
    // single day.
    c.add("(Data>=? AND Data<=?)", {isoDate(dtMin), isoDate(dtMax)});
    return std::nullopt;
}

} // namespace

std::variant<SearchQuery, SearchProblem> buildSearch(const SearchCriteria &s)
{
    Conditions c;
    // The period is checked first, so an inverted period is refused before any other field is
    // looked at.
    if (s.period)
        if (auto p = addPeriod(c, s.dtMin, s.dtMax))
            return *p;
    if (!s.text.isEmpty()) {
        // qcontains() finds the text without case or accents ("salario" finds "Salário"):
        // "%", "_" and quotes are no wildcards or delimiters. One call looks at both columns.
        // likelihood() tells the planner that few entries hold a text, so a search of the whole
        // book reads the table in its stored order and sorts what it finds, instead of walking
        // the index of the chosen order and fetching every entry through it (a third slower on a
        // book of 1,000,000 entries); a period, amount or document still picks its index.
        c.add("likelihood(qcontains(Hsto, Obs, ?), 0.01)", {base::foldedForSearch(s.text)});
    }
    if (!s.valor.trimmed().isEmpty()) {
        QString v = s.valor.trimmed();
        // A dot is taken as the decimal comma, so "12.50" is read as "12,50"; the refusal quotes
        // the field as it was typed.
        v.replace('.', ',');
        const auto m = base::parseMoney(v);
        if (!m)
            return SearchProblem{"'" + s.valor +
                                     "' não é um valor de ponto flutuante válido. "
                                     "Verifique!",
                                 SearchField::Valor};
        // The amount is bound as whole centavos, the same unit runSearch reads Valor back in.
        c.add("(Valor=?)", {m->centavos()});
    }
    if (!s.numDoc.isEmpty())
        c.add("(NumDoc=?)", {s.numDoc});
    if (s.confirmado != Confirm::Any)
        c.add(s.confirmado == Confirm::Yes ? "(Confirmado=1)" : "(coalesce(Confirmado,0)=0)", {});
    // The three account fields are checked in turn, after every other part is built. The first one
    // holding a non-number ends the search, with its own field to focus.
    if (auto p = addAccounts(c, s.cta, {"CtaCred", "CtaDeb"}, SearchField::Cta))
        return *p;
    if (auto p = addAccounts(c, s.ctaDeb, {"CtaDeb"}, SearchField::CtaDeb))
        return *p;
    if (auto p = addAccounts(c, s.ctaCred, {"CtaCred"}, SearchField::CtaCred))
        return *p;
    if (c.parts.isEmpty())
        return SearchProblem{noCriterionText(), SearchField::Texto};
    return SearchQuery{c.parts.join(" AND "), c.params, s.order};
}

std::variant<SearchQuery, SearchProblem> buildPeriodSearch(const QDate &dtMin, const QDate &dtMax,
                                                           EntryOrder order)
{
    Conditions c;
    if (auto p = addPeriod(c, dtMin, dtMax))
        return *p;
    // addPeriod always adds its part unless it refuses, so this condition is never empty.
    return SearchQuery{c.parts.join(" AND "), c.params, order};
}

std::vector<FoundEntry> runSearch(data::Database &db, const QString &fin, const SearchQuery &q)
{
    // Only the condition and ordering texts built above, plus the table name, are pasted into the
    // statement; the typed values reach it through bindAll.
    data::Statement st =
        db.prepare("SELECT Codigo, Data, CtaDeb, CtaCred, Valor, Hsto, NumDoc, Obs, Confirmado "
                   "FROM " +
                   fin + " WHERE " + q.where + " ORDER BY " + orderByOf(q.order));
    st.bindAll(q.params);
    std::vector<FoundEntry> rows;
    // The column indices follow the SELECT list, so adding or moving a selected column means
    // renumbering them. Data comes back as yyyy-MM-dd text, and any nonzero Confirmado counts as
    // true.
    while (st.step())
        rows.push_back(
            {st.column(0).toLongLong(), QDate::fromString(st.column(1).toString(), "yyyy-MM-dd"),
             st.column(2).toLongLong(), st.column(3).toLongLong(),
             Money::fromCentavos(st.column(4).toLongLong()), st.column(5).toString(),
             st.column(6).toString(), st.column(7).toString(), st.column(8).toLongLong() != 0});
    return rows;
}

QString resultCountText(int count)
{
    if (count == 0)
        return "Nenhum lançamento encontrado.";
    return "Foram encontrados " + QString::number(count) + " lançamentos.";
}

QString csvTitleLine(const QString &title, bool withPeriod, const QDate &dtMin, const QDate &dtMax)
{
    QString line = base::CsvWriter::quote(title);
    if (withPeriod)
        line += " | " + base::CsvWriter::date(dtMin) + " a " + base::CsvWriter::date(dtMax);
    return line;
}

base::CsvWriter foundEntriesCsv(const base::CsvUser &user, const QString &titleLine,
                                const QString &columnTitles, std::span<const FoundEntry> rows)
{
    using W = base::CsvWriter;
    W w(";;;;;;;;");
    w.addPreamble(user);
    w.addLine(titleLine + w.run());
    w.addEmptyLine();
    w.addLine(columnTitles);
    w.addEmptyLine();
    const auto cell = [](const QString &t) {
        return "\"" + t + "\";";
    };
    // Codes, date, amount and the Ok mark go through the plain cell lambda, which only wraps them
    // in quotes. Hsto and NumDoc, which are free text, go through W::quote instead. Obs is not
    // part of the line.
    for (const FoundEntry &e : rows)
        w.addLine(cell(QString::number(e.Codigo)) + cell(W::date(e.Data)) +
                  cell(QString::number(e.CtaDeb)) + cell(QString::number(e.CtaCred)) +
                  cell(W::number(e.Valor)) + W::quote(e.Hsto) + ";" + W::quote(e.NumDoc) + ";" +
                  cell(e.Confirmado ? "Ok" : ""));
    return w;
}

reports::DataView foundEntriesView(std::span<const FoundEntry> rows)
{
    reports::DataView v(
        {"Codigo", "Data", "CtaDeb", "CtaCred", "Valor", "Hsto", "NumDoc", "Confirmado"});
    // Valor goes to the view as a double, and Obs is left out, as it is in the CSV.
    for (const FoundEntry &e : rows)
        v.addRow({e.Codigo, e.Data, e.CtaDeb, e.CtaCred, e.Valor.toDouble(), e.Hsto, e.NumDoc,
                  e.Confirmado});
    return v;
}

} // namespace entries
