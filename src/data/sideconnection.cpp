/*
 * Wraps one SQLite connection handle that the unique_ptr's Deleter closes. The constructor opens
 * the file with flags chosen by Mode, turns on extended result codes and throws through fail when
 * the open goes wrong. exec, column and scalar all go through eachRow, which prepares a statement,
 * steps it and finalizes it; a row callback returning false stops the stepping early. copyTo runs
 * SQLite's online backup in a single step, and setProgress installs SQLite's progress handler to
 * call a stored callable.
 */
#include "sideconnection.h"

#include "database.h"
#include "storageerror.h"

#include <QFile>

#include <sqlite3.h>

namespace data {

void SideConnection::Deleter::operator()(sqlite3 *c) const
{
    sqlite3_close_v2(c);
}

SideConnection::SideConnection(const QString &path, Mode mode) : m_path(path)
{
    // Only Create adds SQLITE_OPEN_CREATE, so that a missing file is made rather than reported.
    const int flags = mode == Mode::ReadOnly    ? SQLITE_OPEN_READONLY
                      : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // sqlite3_open_v2 can return a handle even when it fails, and that handle must still be
    // closed. Handing it to m_db first lets the throws below release it.
    m_db.reset(raw); // closed even when the open failed
    // A null handle means SQLite could not allocate a connection, so there is no error message to
    // read. SQLITE_NOMEM is reported directly.
    if (!raw)
        throw sqliteError(SQLITE_NOMEM, "sqlite3_open_v2", {}, {path});
    // From here on, prepare and step return extended codes, which are the keys that
    // sqliteErrorText switches on.
    sqlite3_extended_result_codes(raw, 1);
    if (rc != SQLITE_OK)
        fail(rc, {});
}

SideConnection::~SideConnection() = default;

void SideConnection::setBusyTimeout(int ms)
{
    sqlite3_busy_timeout(m_db.get(), ms);
}

void SideConnection::setProgress(int ops, std::function<void()> tick)
{
    m_tick = std::move(tick);
    if (!m_tick) {
        // An empty tick removes the handler, so SQLite never calls an empty std::function.
        sqlite3_progress_handler(m_db.get(), 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_db.get(), ops,
        [](void *self) {
            static_cast<SideConnection *>(self)->m_tick();
            return 0;
        },
        this);
}

void SideConnection::fail(int rc, const QString &sql) const
{
    // Takes the connection's extended code when it is nonzero and falls back to rc otherwise.
    throw sqliteError(sqlite3_extended_errcode(m_db.get()) ? sqlite3_extended_errcode(m_db.get())
                                                           : rc,
                      QString::fromUtf8(sqlite3_errmsg(m_db.get())), sql, {m_path});
}

namespace {

// Steps every row of `sql`, handing each to `row`; the statement is finalized on every path.
template <class Row>
void eachRow(sqlite3 *db, const QString &sql, Row row, const std::function<void(int)> &fail)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const int prc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr);
    // The statement is owned before the prepare result is checked, so the throw from fail still
    // finalizes it.
    const std::unique_ptr<sqlite3_stmt, StatementDeleter> st(raw);
    if (prc != SQLITE_OK)
        fail(prc);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        if (!row(st.get()))
            return;
    // An early stop by the row callback returns above and skips this check. Any other end of
    // stepping that is not SQLITE_DONE is a failure.
    if (rc != SQLITE_DONE)
        fail(rc);
}

QVariant firstColumn(sqlite3_stmt *st)
{
    // Maps each storage class to a variant: NULL becomes an invalid QVariant, INTEGER becomes
    // qlonglong and REAL becomes double. Text and blobs are read as UTF-8 text of the given byte
    // length.
    switch (sqlite3_column_type(st, 0)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, 0));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, 0);
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                 sqlite3_column_bytes(st, 0));
    }
}

} // namespace

void SideConnection::exec(const QString &sql)
{
    eachRow(
        m_db.get(), sql, [](sqlite3_stmt *) { return true; }, [&](int rc) { fail(rc, sql); });
}

QStringList SideConnection::column(const QString &sql)
{
    QStringList out;
    eachRow(
        m_db.get(), sql,
        [&](sqlite3_stmt *st) {
            // A NULL in the first column becomes an empty string here.
            out << firstColumn(st).toString();
            return true;
        },
        [&](int rc) { fail(rc, sql); });
    return out;
}

QVariant SideConnection::scalar(const QString &sql)
{
    QVariant v;
    eachRow(
        m_db.get(), sql,
        [&](sqlite3_stmt *st) {
            v = firstColumn(st);
            // Stopping after the first row means that when there is no row at all, v stays
            // invalid.
            return false;
        },
        [&](int rc) { fail(rc, sql); });
    return v;
}

void SideConnection::copyTo(SideConnection &to)
{
    // Copies the source's "main" schema over the destination's "main".
    sqlite3_backup *b = sqlite3_backup_init(to.m_db.get(), "main", m_db.get(), "main");
    // A failed init is recorded on the destination connection, so its code and message are read
    // from `to`.
    if (!b)
        to.fail(sqlite3_errcode(to.m_db.get()), "sqlite3_backup_init");
    // A page count of -1 copies every page in one step.
    int rc = sqlite3_backup_step(b, -1);
    // finish must always run to free the backup object. Its code replaces SQLITE_DONE, so a
    // failure reported at finish is not lost.
    const int fin = sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE)
        rc = fin;
    if (rc != SQLITE_OK)
        fail(rc, "sqlite3_backup_step");
}

} // namespace data
