// A connection of its own to one database file, apart from the books' connection (Database): for
// work on a whole file that an attached file does not allow (packing it with VACUUM, copying it
// through the online backup API, checking a file that may be no database at all). Opened in the
// constructor, closed in the destructor; every statement is finalized when its call returns,
// whatever happened. Every failure throws StorageError naming the file (data::sqliteError), with
// SQLite's own words as detail.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;

namespace data {

class SideConnection
{
public:
    enum class Mode {
        ReadOnly,  // a missing file is an error
        ReadWrite, // a missing file is an error
        Create,    // a missing file is created empty
    };
    SideConnection(const QString &path, Mode mode);
    ~SideConnection();
    SideConnection(const SideConnection &) = delete;
    SideConnection &operator=(const SideConnection &) = delete;

    QString path() const { return m_path; }
    void setBusyTimeout(int ms);
    // `tick` is called every `ops` steps of SQLite's virtual machine while a statement runs (one
    // long VACUUM, say), so that a window can be repainted meanwhile. Empty: no calls.
    void setProgress(int ops, std::function<void()> tick);

    // Runs statements that return no rows that matter (their rows are stepped over).
    void exec(const QString &sql);
    // The first column of every row of `sql`, as text.
    QStringList column(const QString &sql);
    // The first column of the first row of `sql`; invalid when there is no row.
    QVariant scalar(const QString &sql);
    // Copies this whole database over `to`'s through the online backup API: a consistent copy
    // even while another connection has the file open.
    void copyTo(SideConnection &to);

private:
    struct Deleter
    {
        void operator()(sqlite3 *c) const;
    };
    [[noreturn]] void fail(int rc, const QString &sql) const;

    QString m_path;
    std::unique_ptr<sqlite3, Deleter> m_db;
    std::function<void()> m_tick;
};

} // namespace data
