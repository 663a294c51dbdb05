/*
 * Builds and reads the data views that reports print. The constructor maps each column name to its
 * position, and the two addRow overloads append rows that are exactly as wide as the column list.
 * The typed readers resolve a name through columnIndex before they fetch a cell. tableView and
 * currentRecordView copy a data::Table into a view: the columns are the table's field definitions
 * followed by the sorted calculated-field names of a sample record, and valuesOf converts each
 * record to line up with them.
 */
#include "dataview.h"

#include <base/error.h>
#include <data/table.h>

namespace reports {

DataView::DataView(QStringList columns) : m_columns(std::move(columns))
{
    // With a duplicate name the later position wins, since QHash::insert replaces the earlier
    // entry.
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i], i);
}

void DataView::addRow(QVariantList values)
{
    // Short rows are padded with nulls and long ones truncated, so every row has columns().size()
    // entries and at() stays in range. With 3 columns, {a} becomes {a, null, null} and {a, b, c,
    // d} loses d.
    while (values.size() < m_columns.size())
        values.append(QVariant());
    values.resize(m_columns.size());
    m_rows.push_back(std::move(values));
}

void DataView::addRow(const QHash<QString, QVariant> &values)
{
    // The row starts as all nulls. columnIndex throws on the first unknown key, before anything is
    // stored, so a bad hash adds no row.
    QVariantList row(m_columns.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row[columnIndex(it.key())] = it.value();
    m_rows.push_back(std::move(row));
}

int DataView::columnIndex(const QString &name) const
{
    const auto it = m_index.constFind(name);
    if (it == m_index.cend())
        QUORVILA_THROW(base::Error, "Campo '" + name + "' não encontrado nos dados do relatório.");
    return *it;
}

QVariant DataView::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    // The column is checked first, so an unknown name throws even when the row is out of range; a
    // valid column with a bad row gives a null value.
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[size_t(row)][c];
}

QString DataView::text(int row, const QString &column) const
{
    return value(row, column).toString();
}

double DataView::number(int row, const QString &column) const
{
    return value(row, column).toDouble();
}

QDate DataView::date(int row, const QString &column) const
{
    return value(row, column).toDate();
}

static QStringList columnsOf(const data::Table &table, const data::Record &sample)
{
    QStringList names;
    for (const data::FieldDef &f : table.def().fields)
        names << f.name;
    // Calculated names come from the sample's calc map and are sorted so their order is fixed. An
    // empty sample gives only the stored fields.
    QStringList calc = sample.calc.keys();
    calc.sort();
    return names + calc;
}

static QVariantList valuesOf(const data::Table &table, const data::Record &r,
                             const QStringList &columns)
{
    QVariantList v;
    const auto &fields = table.def().fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant x = r.values.value(int(i));
        // Money fields hold integer hundredths, so 12345 becomes 123.45. A null value stays null
        // and prints as an empty field.
        if (fields[i].type == data::FieldType::Money && !x.isNull())
            v << QVariant(double(x.toLongLong()) / 100.0);
        else
            v << x;
    }
    // Columns after the stored fields are calculated names, read from this record's calc map; a
    // name it lacks gives null.
    for (int i = int(fields.size()); i < columns.size(); ++i)
        v << r.calc.value(columns[i]);
    return v;
}

DataView tableView(const data::Table &table)
{
    if (!table.isActive() || table.isEmpty())
        return DataView(columnsOf(table, data::Record()));
    // The first record decides the calculated columns for every row.
    DataView view(columnsOf(table, table.recordAt(0)));
    for (int i = 0; i < table.recordCount(); ++i)
        view.addRow(valuesOf(table, table.recordAt(i), view.columns()));
    return view;
}

DataView currentRecordView(const data::Table &table)
{
    if (!table.isActive() || table.isEmpty())
        return DataView(columnsOf(table, data::Record()));
    DataView view(columnsOf(table, table.current()));
    view.addRow(valuesOf(table, table.current(), view.columns()));
    return view;
}

} // namespace reports
