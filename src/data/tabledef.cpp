/*
 * Maps a table definition to SQLite and converts field values between the forms the program uses.
 * Lookups find fields and indexes by name without regard to case. ddl and addColumnSql turn a
 * definition into CREATE TABLE, CREATE INDEX and ALTER TABLE text, with column types from sqlType.
 * normaliseValue brings any incoming value to the in-memory form of its field type. storageValue
 * builds on it to get the form written to the store, and fromStorage turns a stored value back
 * into the in-memory form.
 */
#include "tabledef.h"

#include "database.h"

#include <base/dates.h>
#include <base/error.h>

#include <QDate>

namespace data {

int TableDef::indexOf(const QString &f) const
{
    // Linear scan in definition order, so the position returned is the one field(i) and
    // Record::values use.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(f, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const IndexDef *TableDef::index(const QString &n) const
{
    for (const IndexDef &i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

static QString sqlType(const FieldDef &f)
{
    // Integer, Boolean, Money and AutoInc all map to INTEGER. Money is kept as whole centavos, so
    // R$ 12,34 is stored as 1234. Char, Date and Memo fall to TEXT.
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::Boolean:
    case FieldType::Money:
    case FieldType::AutoInc:
        return "INTEGER";
    case FieldType::Real:
        return "REAL";
    case FieldType::Blob:
        return "BLOB";
    default:
        return "TEXT";
    }
}

QString TableDef::addColumnSql(const QString &qualifiedTable, const FieldDef &f)
{
    return "ALTER TABLE " + qualifiedTable + " ADD COLUMN " + quoteIdent(f.name) + ' ' + sqlType(f);
}

QStringList TableDef::ddl(const QString &schema, const QString &table, bool temporary) const
{
    QStringList cols;
    // Only a one-column key on an AutoInc field is declared inline as PRIMARY KEY AUTOINCREMENT.
    // Any other key becomes a table-level PRIMARY KEY(...) clause.
    const bool autoKey =
        primaryKey.size() == 1 && fields[size_t(indexOf(primaryKey[0]))].type == FieldType::AutoInc;
    for (const FieldDef &f : fields) {
        QString c = quoteIdent(f.name) + ' ' + sqlType(f);
        if (autoKey && f.name == primaryKey[0])
            c += " PRIMARY KEY AUTOINCREMENT";
        cols << c;
    }
    if (!autoKey && !primaryKey.isEmpty()) {
        QStringList pk;
        for (const QString &k : primaryKey)
            pk << quoteIdent(k);
        cols << "PRIMARY KEY(" + pk.join(", ") + ")";
    }
    const QString qualified =
        schema.isEmpty() ? quoteIdent(table) : quoteIdent(schema) + '.' + quoteIdent(table);
    QStringList out;
    out << QString("CREATE %1TABLE %2 (%3)")
               .arg(temporary ? "TEMP " : "", qualified, cols.join(", "));
    for (const IndexDef &i : indexes) {
        QStringList ic;
        for (const QString &c : i.columns)
            ic << quoteIdent(c);
        // With no schema the index name is prefixed with the table name, e.g. "Fin_Data", so it
        // cannot clash with other tables' indexes in TEMP. With a schema it is qualified instead,
        // and SQLite then looks up the unqualified table in that same schema.
        const QString idx = schema.isEmpty() ? quoteIdent(table + '_' + i.name)
                                             : quoteIdent(schema) + '.' + quoteIdent(i.name);
        out << QString("CREATE INDEX %1 ON %2 (%3)").arg(idx, quoteIdent(table), ic.join(", "));
    }
    return out;
}

static QVariant toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v : QVariant();
    if (v.typeId() == QMetaType::QDateTime)
        return QVariant(v.toDateTime().date());
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return QVariant();
    // ISO text is tried first, then the day-first form, so "31/12/2026" fails the first parse and
    // succeeds on the second.
    QDate d = QDate::fromString(t, "yyyy-MM-dd");
    if (!d.isValid())
        d = QDate::fromString(t, "dd/MM/yyyy");
    if (!d.isValid())
        QUORVILA_THROW(base::ConversionError, base::invalidDateText(t));
    return QVariant(d);
}

static QVariant toInteger(const QVariant &v)
{
    // Only text is parsed and checked: " 42 " gives 42, blank gives null, and "4,2" throws. Other
    // variant types go through QVariant's own conversion.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (!ok)
            QUORVILA_THROW(base::ConversionError,
                           QString("'%1' não é um valor inteiro válido. Verifique!").arg(t));
        return QVariant(n);
    }
    return QVariant(v.toLongLong());
}

QVariant normaliseValue(const FieldDef &f, const QVariant &v)
{
    // Null or invalid input stays null whatever the field type, so NULL columns never become 0,
    // false or an empty date.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Money:
        return toInteger(v);
    case FieldType::Boolean:
        return QVariant(v.toBool());
    case FieldType::Real:
        return QVariant(v.toDouble());
    case FieldType::Date:
        return toDate(v);
    case FieldType::Blob:
        return v.toByteArray().isEmpty() ? QVariant() : QVariant(v.toByteArray());
    case FieldType::Char: {
        // Text of at most n characters, trailing blanks not kept, empty is null.
        QString t = v.toString().left(f.size);
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    case FieldType::Memo: {
        const QString t = v.toString();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    }
    return v;
}

QVariant storageValue(const FieldDef &f, const QVariant &v)
{
    const QVariant n = normaliseValue(f, v);
    // Dates are written as "yyyy-MM-dd" text and booleans as 0 or 1, matching the TEXT and INTEGER
    // columns from sqlType. Every other type is stored in its normalised form.
    if (n.isValid() && f.type == FieldType::Date)
        return n.toDate().toString("yyyy-MM-dd");
    if (n.isValid() && f.type == FieldType::Boolean)
        return QVariant(qlonglong(n.toBool() ? 1 : 0));
    return n;
}

QVariant fromStorage(const FieldDef &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Date:
        return QVariant(QDate::fromString(v.toString(), "yyyy-MM-dd"));
    case FieldType::Boolean:
        return QVariant(v.toLongLong() != 0);
    case FieldType::Real:
        return QVariant(v.toDouble());
    case FieldType::Char:
    case FieldType::Memo:
        return QVariant(v.toString());
    case FieldType::Blob:
        return QVariant(v.toByteArray());
    // Integer, AutoInc and Money come back as qlonglong.
    default:
        return QVariant(v.toLongLong());
    }
}

} // namespace data
