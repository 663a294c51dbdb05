/*
 * Computes the assets page totals and each asset's value on a day, from the asset table's
 * acquisition values plus the signed amounts of the change table. CalcularValorDosBens and
 * valuesAt each read both tables with one aggregate or grouped statement and combine the results
 * in C++. AssetValues installs calculated-field handlers that call valueOf and categoryOf once per
 * displayed row. Those serve from hashes that are rebuilt only when the connection's change
 * counter or the requested date differs from what they were read for. No value appears until
 * setDate has been given a valid date.
 */
#include "valuation.h"

#include <data/table.h>

#include <algorithm>

namespace assets {

// ISO text (yyyy-MM-dd) sorts like the dates it holds, so both the SQL and the string comparisons
// below order days correctly.
static QString iso(QDate d)
{
    return d.toString(Qt::ISODate);
}

// The signed amount of a change row; an unknown kind is worth nothing.
static const char *kSigned =
    "(CASE TipoVlr WHEN 0 THEN Valor WHEN 1 THEN -Valor WHEN 2 THEN -Valor ELSE 0 END)";

AssetTotals CalcularValorDosBens(const Register &r, QDate dtIni, QDate dtFim, QDate today)
{
    const QString h = iso(today), d1 = iso(dtIni), d2 = iso(dtFim);
    // ?1 is today, ?2 the period start and ?3 its end. The three sums are the acquisitions up to
    // today, those before the start, and those inside the period; COALESCE turns a sum over no
    // rows into 0.
    data::Statement b = r.db.prepare(
        "SELECT COALESCE(SUM(CASE WHEN DtAquisicao<=?1 THEN VlrAquisicao END), 0),"
        " COALESCE(SUM(CASE WHEN DtAquisicao<?2 THEN VlrAquisicao END), 0),"
        " COALESCE(SUM(CASE WHEN DtAquisicao>=?2 AND DtAquisicao<=?3 THEN VlrAquisicao END), 0)"
        " FROM " +
        r.bens.sqlName());
    b.bindAll({h, d1, d2});
    b.step();
    // The changes summed by day and kind over the covering index IdxDataTipo (no sort, a few
    // thousand groups for ten years), then told apart by date here.
    base::Money hoje, ant, inc, dec;
    data::Statement v = r.db.prepare("SELECT Data, TipoVlr, SUM(Valor) FROM " + r.vlr.sqlName() +
                                     " WHERE Data<=?1 GROUP BY Data, TipoVlr");
    // The larger of today and the period end, so one pass covers both the `hoje` figure and the
    // period figures.
    v.bind(1, std::max(h, d2));
    while (v.step()) {
        const QString data = v.column(0).toString();
        const int sign = kindSign(v.column(1).toLongLong());
        if (sign == 0)
            continue;
        const base::Money sum = base::Money::fromCentavos(v.column(2).toLongLong());
        const base::Money signedSum = sign > 0 ? sum : -sum;
        // Each group counts independently toward today, and then toward either before the start or
        // inside the period; changes after dtFim but not after today reach only `hoje`.
        if (data <= h)
            hoje += signedSum;
        if (data < d1)
            ant += signedSum;
        else if (data <= d2)
            (sign > 0 ? inc : dec) += sum;
    }
    const auto m = [](const data::Statement &s, int i) {
        return base::Money::fromCentavos(s.column(i).toLongLong());
    };
    AssetTotals t;
    t.SlHojeBens = m(b, 0) + hoje;
    t.SlAntBens = m(b, 1) + ant;
    t.SlIncBens = m(b, 2) + inc;
    t.SlDecBens = -dec;
    // Example: acquisitions of 1000 and net changes of 200 before dtIni give SlAnt 1200; an
    // acquisition of 250 and a valorization of 50 in the period give SlInc 300; a sale of 80 gives
    // SlDec -80; SlAtu = 1200 + 300 - 80 = 1420.
    t.SlAtuBens = t.SlAntBens + t.SlIncBens + t.SlDecBens;
    return t;
}

QHash<qint64, base::Money> valuesAt(const Register &r, QDate d)
{
    QHash<qint64, base::Money> out;
    // Every asset row gets an entry, worth 0 when it is acquired after `d` or has no acquisition
    // value, so later changes have a key to add to.
    data::Statement b = r.db.prepare(
        "SELECT Codigo, CASE WHEN DtAquisicao<=?1 THEN COALESCE(VlrAquisicao, 0) ELSE 0 END FROM " +
        r.bens.sqlName());
    b.bind(1, iso(d));
    while (b.step())
        out.insert(b.column(0).toLongLong(), base::Money::fromCentavos(b.column(1).toLongLong()));
    // kSigned makes kinds 1 and 2 subtract, and makes any other unknown kind add nothing.
    data::Statement v = r.db.prepare(QString("SELECT CodBem, SUM(%1) FROM ").arg(kSigned) +
                                     r.vlr.sqlName() + " WHERE Data<=?1 GROUP BY CodBem");
    v.bind(1, iso(d));
    while (v.step()) {
        const auto it = out.find(v.column(0).toLongLong());
        if (it != out.end()) // changes of an asset that is gone count for nothing
            *it += base::Money::fromCentavos(v.column(1).toLongLong());
    }
    return out;
}

AssetValues::AssetValues(const Register &r) : m_r(r)
{
    // The handler captures `this`, which is why the destructor empties both handlers. A code of 0
    // or less, or a nullopt from valueOf, leaves ValorAtual as a null QVariant.
    m_r.bens.onCalcFields = [this](const data::Table &t, data::Record &rec) {
        const qint64 cod = rec.values.value(t.def().indexOf("Codigo")).toLongLong();
        const std::optional<base::Money> v = cod > 0 ? valueOf(cod) : std::nullopt;
        rec.calc["ValorAtual"] = v ? QVariant(v->centavos()) : QVariant();
        rec.calc["Categoria"] =
            categoryOf(rec.values.value(t.def().indexOf("CodCat")).toLongLong());
    };
    m_r.vlr.onCalcFields = [](const data::Table &t, data::Record &rec) {
        rec.calc["ExtTipoVlr"] =
            kindText(rec.values.value(t.def().indexOf("TipoVlr")).toLongLong());
    };
}

AssetValues::~AssetValues()
{
    m_r.bens.onCalcFields = {};
    m_r.vlr.onCalcFields = {};
}

// Only stores the date; ensureFresh sees that it differs from m_cachedFor and reloads on the next
// valueOf.
void AssetValues::setDate(QDate d)
{
    m_date = d;
}

std::optional<base::Money> AssetValues::valueOf(qint64 codigo)
{
    // While disabled, undated, or with the change table closed, there is no value at all, which
    // differs from the zero of an unknown code.
    if (!m_enabled || !m_date.isValid() || !m_r.vlr.isActive())
        return std::nullopt;
    ensureFresh();
    const auto it = m_values.constFind(codigo);
    if (it == m_values.constEnd())
        return base::Money();
    return *it;
}

QString AssetValues::categoryOf(qint64 codCat)
{
    // The asset table opens before the categories at sign-in, and its grid asks at once.
    if (!m_r.cat.isActive())
        return {};
    const qint64 counter = m_r.db.changeCounter();
    // The names are reread only after this connection has written something since the last read,
    // or after invalidate.
    if (counter != m_catCounter) {
        m_names.clear();
        for (const CategoryRow &c : readCategories(m_r))
            m_names.insert(c.codCat, c.nomeCat);
        m_catCounter = counter;
    }
    return m_names.value(codCat);
}

void AssetValues::ensureFresh()
{
    const qint64 counter = m_r.db.changeCounter();
    // One valuesAt call serves every row until a write or a new date; the grid's per-row calls
    // then become only hash look-ups.
    if (counter == m_counter && m_cachedFor == m_date)
        return;
    m_values = valuesAt(m_r, m_date);
    m_counter = counter;
    m_cachedFor = m_date;
}

} // namespace assets
