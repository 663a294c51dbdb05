#include "maintenance.h"

#include "backup.h"

#include <base/error.h>
#include <data/UDM.h>
#include <data/sideconnection.h>
#include <data/storageerror.h>

namespace users {

namespace {

// Closes the table objects for the run and, whatever happens, reopens at the end those that were
// open, pointed at the signed-in user, with TbUser back on the row it was on.
class ClosedTables
{
public:
    ClosedTables(data::TDM &dm, bool shared) : m_dm(dm), m_shared(shared)
    {
        dm.qrBensPesq().close();
        for (data::Table *t : dm.userTableSet()) {
            if (t->isActive())
                m_open.push_back(t);
            t->close();
        }
        if (shared) {
            m_cod = dm.tbUser().isActive() && !dm.tbUser().isEmpty() ? dm.tbUser().value("Cod")
                                                                     : QVariant();
            dm.tbCfg().close();
            dm.tbUser().close();
        }
    }
    ~ClosedTables()
    {
        base::noThrow("reindex: reopening the tables", [this] {
            if (m_shared) {
                m_dm.openSharedTables();
                if (m_cod.isValid())
                    m_dm.tbUser().locate("Cod", m_cod);
            }
            m_dm.pointUserTables(m_dm.CodUsuario());
            for (data::Table *t : m_open)
                t->open();
        });
    }
    ClosedTables(const ClosedTables &) = delete;
    ClosedTables &operator=(const ClosedTables &) = delete;

private:
    data::TDM &m_dm;
    bool m_shared;
    QVariant m_cod;
    std::vector<data::Table *> m_open;
};

} // namespace

QString ReindexOutcome::message() const
{
    if (failed.isEmpty())
        return "Ok. Reindexação realizada!";
    return "Reindexação realizada, exceto nos arquivos abaixo,\r\nque ficaram como "
           "estavam:\r\n\r\n" +
           failed.join("\r\n") +
           "\r\n\r\nVerifique se estes arquivos existem e não estão\r\nabertos em outro programa.";
}

qint64 recordCount(const QString &path)
{
    data::SideConnection c(path, data::SideConnection::Mode::ReadOnly);
    c.setBusyTimeout(1000);
    return c.scalar(QString("SELECT count(*) FROM ") + data::kInnerTable).toLongLong();
}

void packFile(const QString &path, const std::function<void()> &tick)
{
    data::SideConnection c(path, data::SideConnection::Mode::ReadWrite);
    c.setBusyTimeout(1000);
    // VACUUM of a large table is one long call: the window is repainted meanwhile.
    c.setProgress(20000, tick);
    c.exec("PRAGMA locking_mode = EXCLUSIVE");
    c.exec("PRAGMA synchronous = FULL");
    c.exec(QString("SELECT count(*) FROM ") + data::kInnerTable); // a file of the program
    // The sorts of REINDEX keep up to 128 MB in memory and use a second core; its free pages (the
    // old indexes) are dropped by the VACUUM after it, which copies the new indexes as they are.
    c.exec("PRAGMA cache_size = -131072");
    c.exec("PRAGMA threads = 2");
    c.exec("REINDEX");
    c.exec("VACUUM");
    // The indexes were just rebuilt from the rows, so checking each against the rows again
    // (integrity_check) would find nothing new: the structure of every page is what is left to
    // check.
    const QStringList check = c.column("PRAGMA quick_check");
    if (check != QStringList{"ok"})
        throw data::damagedFileError(path, check.join('\n'));
}

ReindexOutcome packFiles(const QString &dirDados, const QStringList &names,
                         const Progress &progress)
{
    // A file whose records cannot be counted is not packed: it weighs 5 and fails at once.
    const auto warn = [](const QString &name, const base::Error &e) {
        qWarning("reindex: %s: %s %s", qPrintable(name), qPrintable(e.text()),
                 qPrintable(e.detail()));
    };
    std::vector<qint64> weights;
    std::vector<bool> readable;
    qint64 total = 0;
    for (const QString &n : names) {
        qint64 count = 0;
        try {
            count = recordCount(dirDados + '/' + n);
            readable.push_back(true);
        } catch (const base::Error &e) {
            warn(n, e);
            readable.push_back(false);
        }
        weights.push_back(count + 5);
        total += weights.back();
    }
    ReindexOutcome out;
    qint64 done = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        bool packed = readable[size_t(i)];
        if (packed) {
            try {
                packFile(dirDados + '/' + names[i], [&] {
                    if (progress)
                        progress(done, total);
                });
            } catch (const base::Error &e) {
                warn(names[i], e);
                packed = false;
            }
        }
        if (!packed)
            out.failed << names[i];
        done += weights[size_t(i)];
        if (progress)
            progress(done, total);
    }
    return out;
}

ReindexOutcome reindexAll(data::TDM &dm, const Progress &progress)
{
    QStringList names = generalBackupNames(userCodes(dm));
    // TbUser before TbCfg, as the shared tables are packed.
    names.removeLast();
    names.removeLast();
    names << "TbUser.DB"
          << "TbCfg.DB";
    ClosedTables closed(dm, true);
    return packFiles(dm.DirDados(), names, progress);
}

ReindexOutcome reindexUser(data::TDM &dm, const Progress &progress)
{
    const QStringList names = userBackupNames(dm.CodUsuario());
    ClosedTables closed(dm, false);
    return packFiles(dm.DirDados(), names, progress);
}

} // namespace users
