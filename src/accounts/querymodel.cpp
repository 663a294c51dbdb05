/*
 * Presents a data::Query as a flat Qt table. Row count and cell text are read from the query on
 * every call, so the model copies no rows. The column list fixes each column's result name, title
 * and alignment. Any reset signal from the query resets the whole model, so views re-read
 * everything rather than tracking single row changes.
 */
#include "querymodel.h"

#include <base/foldedmatch.h>

#include <data/query.h>

namespace accounts {

QueryModel::QueryModel(std::vector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void QueryModel::setQuery(data::Query *query)
{
    // The old connection is dropped inside the reset, so a replaced query's resets no longer reach
    // this model; on the first call there is nothing to disconnect.
    beginResetModel();
    disconnect(m_connection);
    m_query = query;
    if (m_query)
        m_connection = connect(m_query, &data::Query::reset, this, &QueryModel::onReset);
    endResetModel();
}

void QueryModel::onReset()
{
    beginResetModel();
    endResetModel();
}

int QueryModel::rowCount(const QModelIndex &parent) const
{
    // No query, or an inactive one, shows as empty; a valid parent would mean children of a row,
    // and a flat table has none.
    if (parent.isValid() || !m_query || !m_query->isActive())
        return 0;
    return m_query->recordCount();
}

int QueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    // Columns past the configured list give nothing, even if the query has more result columns.
    if (!index.isValid() || !m_query || index.column() >= int(m_columns.size()))
        return QVariant();
    const Column &c = m_columns[size_t(index.column())];
    if (role == Qt::DisplayRole)
        return m_query->valueAt(index.row(), c.name).toString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(c.alignment);
    return QVariant();
}

QVariant QueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(m_columns.size()))
        return m_columns[size_t(section)].title;
    return QAbstractTableModel::headerData(section, o, role);
}

QModelIndexList QueryModel::match(const QModelIndex &start, int role, const QVariant &value,
                                  int hits, Qt::MatchFlags flags) const
{
    // An empty result from foldedMatch means it does not handle this search, which then falls back
    // to Qt's own match.
    if (auto found = base::foldedMatch(*this, start, role, value, hits, flags))
        return *found;
    return QAbstractTableModel::match(start, role, value, hits, flags);
}

} // namespace accounts
