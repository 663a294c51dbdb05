/*
 * Reads and writes the asset register through a Register, which bundles the connection and the
 * three table objects taken from the data module. The readers query the table files with SQL and
 * leave the table objects' order and position untouched. saveAsset, deleteAsset and
 * renumberCategory each do their work in one transaction and then re-read the affected table
 * objects. If the work fails after the table object has changed, a scope guard refreshes it so it
 * lists the rows the rolled-back file really holds.
 */
#include "assetstore.h"

#include <accounts/tablereplace.h>
#include <base/error.h>
#include <data/UDM.h>

#include <QScopeGuard>

namespace assets {

Register Register::of(data::TDM &dm)
{
    return {dm.db(), dm.tbBens(), dm.tbBensVlr(), dm.tbBensCat()};
}

qint64 nextAssetCode(const Register &r)
{
    // COALESCE turns an empty table into 0 + 1 = 1; with codes 3 and 7 stored the result is 8, so
    // gaps are never reused.
    return r.db.scalar("SELECT COALESCE(MAX(Codigo), 0) + 1 FROM " + r.bens.sqlName()).toLongLong();
}

std::optional<qint64> assetRowId(const Register &r, qint64 codigo)
{
    const QVariant rowId =
        r.db.scalar("SELECT rowid FROM " + r.bens.sqlName() + " WHERE Codigo=?", {codigo});
    // An invalid result stands for no matching row.
    if (!rowId.isValid())
        return std::nullopt;
    return rowId.toLongLong();
}

std::vector<ValueChange> readChanges(const Register &r, qint64 codBem)
{
    data::Statement st =
        r.db.prepare("SELECT Codigo, Data, TipoVlr, Valor, Obs FROM " + r.vlr.sqlName() +
                     " WHERE CodBem=? ORDER BY Data, TipoVlr, Codigo");
    // TipoVlr and Codigo break ties, so changes on the same date always come back in the same
    // order.
    st.bind(1, codBem);
    std::vector<ValueChange> out;
    while (st.step())
        out.push_back(
            {st.column(0).toLongLong(), QDate::fromString(st.column(1).toString(), Qt::ISODate),
             st.column(2).toLongLong(), base::Money::fromCentavos(st.column(3).toLongLong()),
             st.column(4).toString()});
    return out;
}

std::optional<QString> categoryName(const Register &r, qint64 codCat)
{
    data::Statement st = r.db.prepare("SELECT NomeCat FROM " + r.cat.sqlName() + " WHERE CodCat=?");
    st.bind(1, codCat);
    if (!st.step())
        return std::nullopt;
    return st.column(0).toString();
}

bool categoryInUse(const Register &r, qint64 codCat)
{
    return r.db
        .scalar("SELECT EXISTS(SELECT 1 FROM " + r.bens.sqlName() + " WHERE CodCat=?)", {codCat})
        .toBool();
}

std::vector<CategoryRow> readCategories(const Register &r)
{
    data::Statement st =
        r.db.prepare("SELECT CodCat, NomeCat FROM " + r.cat.sqlName() + " ORDER BY CodCat");
    std::vector<CategoryRow> out;
    while (st.step())
        out.push_back({st.column(0).toLongLong(), st.column(1).toString()});
    return out;
}

// After a rollback the table objects must list the rows that are really there again.
static void resync(data::Table &t)
{
    base::noThrow("assets: refresh", [&t] { t.refresh(); });
}

void saveAsset(const Register &r, const std::vector<ValueChange> &changes)
{
    // The code of the row being posted, which ties every stored change to this asset.
    const qint64 codBem = r.bens.asInt("Codigo");
    data::Transaction tr(r.db);
    // All stored changes are deleted and rewritten, so a change dropped in the editor disappears
    // as well.
    r.db.exec("DELETE FROM " + r.vlr.sqlName() + " WHERE CodBem=?", {codBem});
    data::Statement ins = r.db.prepare("INSERT INTO " + r.vlr.sqlName() +
                                       " (Codigo, CodBem, Data, TipoVlr, Valor, Obs)"
                                       " VALUES (?, ?, ?, ?, ?, ?)");
    for (const ValueChange &c : changes) {
        // Throwing here leaves the transaction uncommitted, before the asset is posted.
        if (!base::amountInRange(c.valor.centavos()))
            QUORVILA_THROW(base::StorageError, base::maxAmountText());
        ins.reset();
        // A change with no code of its own (0 or less) gets NULL for Codigo; an empty Obs is
        // stored as NULL, a longer one cut to 255 characters.
        ins.bindAll({c.codigo > 0 ? QVariant(c.codigo) : QVariant(), codBem,
                     c.data.toString(Qt::ISODate), c.tipoVlr, c.valor.centavos(),
                     c.obs.isEmpty() ? QVariant() : QVariant(c.obs.left(255))});
        ins.step();
    }
    // The asset goes last: a refused post throws in its edit state with the typed values, and
    // the transaction takes the changes back.
    r.bens.post();
    // Set only after the post succeeds: if the commit throws, the asset object is re-read to match
    // the file.
    auto again = qScopeGuard([&r] { resync(r.bens); });
    tr.commit();
    again.dismiss();
    r.vlr.refresh();
}

void deleteAsset(const Register &r)
{
    const qint64 codBem = r.bens.asInt("Codigo");
    // Set before remove() changes the asset object, so a failed delete or commit re-reads both
    // objects.
    auto again = qScopeGuard([&r] {
        resync(r.bens);
        resync(r.vlr);
    });
    data::Transaction tr(r.db);
    r.db.exec("DELETE FROM " + r.vlr.sqlName() + " WHERE CodBem=?", {codBem});
    r.bens.remove();
    tr.commit();
    again.dismiss();
    r.vlr.refresh();
}

void renumberCategory(const Register &r, qint64 codCatAnt)
{
    const qint64 codCat = r.cat.asInt("CodCat");
    data::Transaction tr(r.db);
    // Only an existing category whose code changed moves its assets; a new one (0) or an unchanged
    // code updates nothing.
    if (codCatAnt > 0 && codCatAnt != codCat)
        r.db.exec("UPDATE " + r.bens.sqlName() + " SET CodCat=? WHERE CodCat=?",
                  {codCat, codCatAnt});
    r.cat.post();
    auto again = qScopeGuard([&r] { resync(r.cat); });
    tr.commit();
    again.dismiss();
    // Assets may now carry the new CodCat, so the asset object is re-read.
    r.bens.refresh();
}

void replaceCategories(const Register &r, const std::vector<CategoryRow> &rows)
{
    std::vector<QVariantList> values;
    values.reserve(rows.size());
    // Each category becomes a value list in column order, CodCat then NomeCat.
    for (const CategoryRow &c : rows)
        values.push_back({c.codCat, c.nomeCat});
    accounts::replaceRows(r.db, r.cat, values);
}

} // namespace assets
