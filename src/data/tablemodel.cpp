/*
 * A grid model that reads rows from a Table on demand. TableModel resolves each column's field to
 * its definition index once, in the constructor. data then reads stored fields by that index and
 * everything else from the record's calculated values. Records are fetched through record(), which
 * caches them by row. The cache is emptied, inside a model reset, whenever the table emits reset.
 */
#include "tablemodel.h"

#include <base/foldedmatch.h>

namespace data {

// When the cache reaches this many rows it is emptied all at once, not trimmed.
static constexpr int kCacheLimit = 2000;

TableModel::TableModel(Table *table, std::vector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
    for (const Column &c : m_columns)
        m_fieldIndex.push_back(m_table->def().indexOf(c.field));
    connect(m_table, &Table::reset, this, &TableModel::onReset);
}

void TableModel::onReset()
{
    // The reset must begin before the cache is cleared, so attached views drop their indexes
    // before cached rows disappear.
    beginResetModel();
    m_cache.clear();
    endResetModel();
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    // An inactive table shows no rows.
    return parent.isValid() || !m_table->isActive() ? 0 : m_table->recordCount();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

const Record &TableModel::record(int row) const
{
    auto it = m_cache.constFind(row);
    if (it != m_cache.constEnd())
        return *it;
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    try {
        // The returned reference points into m_cache, and a later call that inserts or clears can
        // invalidate it.
        return *m_cache.insert(row, m_table->recordAt(row));
    } catch (const std::exception &e) {
        qWarning("%s: row %d: %s", qPrintable(m_table->objectName()), row, e.what());
        // A row whose read throws is logged and cached as an empty record, so it is not read again
        // until the cache is cleared.
        return *m_cache.insert(row, Record());
    }
}

QVariant TableModel::fieldValue(int row, const QString &field) const
{
    const Record &r = record(row);
    const int i = m_table->def().indexOf(field);
    // Names that are not fields of the definition are looked up among the record's calculated
    // values.
    return i >= 0 ? r.values.value(i) : r.calc.value(field);
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= int(m_columns.size()))
        return QVariant();
    const Record &r = record(index.row());
    const Column &c = m_columns[size_t(index.column())];
    if (role == Qt::DisplayRole) {
        const int fi = m_fieldIndex[size_t(index.column())];
        const QVariant v = fi >= 0 ? r.values.value(fi) : r.calc.value(c.field);
        return c.format ? c.format(v) : v.toString();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    // Roles other than display and alignment are left to the screen's rowData callback. Without
    // one they are empty.
    return rowData ? rowData(r, role) : QVariant();
}

QVariant TableModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return m_columns[size_t(section)].title;
    return QVariant();
}

QModelIndexList TableModel::match(const QModelIndex &start, int role, const QVariant &value,
                                  int hits, Qt::MatchFlags flags) const
{
    // foldedMatch may decline the request, and then Qt's ordinary matching runs.
    if (auto found = base::foldedMatch(*this, start, role, value, hits, flags))
        return *found;
    return QAbstractTableModel::match(start, role, value, hits, flags);
}

} // namespace data
