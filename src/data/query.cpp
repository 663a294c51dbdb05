/*
 * Runs a statement with stored parameters and reads all of its result rows into memory, keeping a
 * current row position over them. setSql closes any open result and stores the text and
 * parameters. open reads the column names and every row, makes the first row current and emits
 * reset. close drops the rows and resets the position.
 */
#include "query.h"

namespace data {

Query::Query(Database &db, const QString &objectName, QObject *parent) : QObject(parent), m_db(db)
{
    setObjectName(objectName);
}

void Query::setSql(const QString &sql, const QVariantList &params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void Query::open()
{
    close();
    Statement st = m_db.prepare(m_sql);
    st.bindAll(m_params);
    m_columns.clear();
    for (int i = 0; i < st.columnCount(); ++i)
        m_columns << st.columnName(i);
    while (st.step()) {
        QVariantList row;
        // Each row holds one value per column name read above, so valueAt can index it by column
        // position.
        for (int i = 0; i < m_columns.size(); ++i)
            row << st.column(i);
        m_rows.push_back(std::move(row));
    }
    m_active = true;
    first();
    Q_EMIT reset();
}

void Query::close()
{
    if (!m_active)
        return;
    m_active = false;
    m_rows.clear();
    m_pos = -1;
    m_eof = true;
    Q_EMIT reset();
}

void Query::first()
{
    m_pos = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    Q_EMIT currentChanged();
}

void Query::moveTo(int row)
{
    // An out-of-range row is ignored, leaving the current position and eof as they were.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_pos = row;
    m_eof = false;
    Q_EMIT currentChanged();
}

QVariant Query::valueAt(int row, const QString &column) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return QVariant();
    const int c = m_columns.indexOf(column);
    // An unknown column name gives an invalid QVariant, as an out-of-range row does.
    return c < 0 ? QVariant() : m_rows[size_t(row)][c];
}

} // namespace data
