#include "restore.h"

#include "backup.h"

#include <base/error.h>
#include <data/UDM.h>
#include <data/filebatch.h>
#include <data/sideconnection.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

#include <set>

namespace users {

namespace {

std::function<void(int)> &stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

struct Folders
{
    QString data, staging, safety;
    explicit Folders(const QString &dirDados)
        : data(dirDados), staging(dirDados + '/' + kStagingFolder),
          safety(dirDados + '/' + kSafetyFolder)
    {
    }
    QString record() const { return staging + '/' + kRestoreRecord; }
};

struct SwapRecord
{
    QStringList oldNames; // moved aside when present (with their journals)
    QStringList newNames; // moved in from the staging folder
};

const char *const kRecordEnd = "fim";

[[noreturn]] void refuse(const QString &path)
{
    throw BackupError(BackupError::Kind::NotABackup,
                      QDir::toNativeSeparators(path) + "\r\n" +
                          "Este não é um arquivo de Backup Quorvila!",
                      __FILE__, __LINE__);
}

// The first column of every row of `sql` on the database file `path`, opened read-only; nothing
// when the file is no database or the statement fails.
std::optional<QStringList> column(const QString &path, const char *sql)
{
    try {
        return data::SideConnection(path, data::SideConnection::Mode::ReadOnly).column(sql);
    } catch (const base::StorageError &) {
        return std::nullopt;
    }
}

// Whether the staged file `path` is sound enough to replace a table file: see stage in the header.
bool soundTableFile(const QString &path)
{
    try {
        data::SideConnection c(path, data::SideConnection::Mode::ReadOnly);
        if (c.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'Tabela'")
                    .size() != 1 ||
            c.column("PRAGMA quick_check") != QStringList{"ok"})
            return false;
        // sum(1), not count(*): SQLite counts a whole table through whichever b-tree it finds
        // smallest, whatever INDEXED BY names; a sum walks the named index.
        const auto rows = [&](const QString &table, const QString &through) {
            return c.scalar("SELECT coalesce(sum(1), 0) FROM " + data::quoteIdent(table) + ' ' +
                            through);
        };
        for (const QString &t : c.column("SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND sql NOT LIKE 'CREATE VIRTUAL%'")) {
            const QVariant n = rows(t, "NOT INDEXED");
            const QString literal = "'" + QString(t).replace('\'', "''") + "'";
            for (const QString &i :
                 c.column("SELECT name FROM pragma_index_list(" + literal + ") WHERE partial = 0"))
                if (rows(t, "INDEXED BY " + data::quoteIdent(i)) != n)
                    return false;
        }
        return true;
    } catch (const base::StorageError &) {
        return false;
    }
}

void verifyStaged(const QString &dir, const QStringList &names, const QString &path)
{
    for (const QString &n : names)
        if (!soundTableFile(dir + '/' + n))
            refuse(path);
}

// A general backup's TbUser lists exactly the users whose files it holds.
void verifyUsers(const QString &dir, const QStringList &names, const QString &path)
{
    const auto cods = column(dir + "/TbUser.DB", "SELECT Cod FROM Tabela");
    if (!cods)
        refuse(path);
    std::set<QString> listed, present;
    for (const QString &c : *cods)
        listed.insert(data::catalogue::codUsuario(c.toInt()));
    for (const QString &n : names)
        if (n != "TbCfg.DB" && n != "TbUser.DB")
            present.insert(n.mid(2, 4));
    if (listed != present || int(listed.size()) != cods->size())
        refuse(path);
}

void writeRecord(const Folders &f, const SwapRecord &r)
{
    QSaveFile out(f.record());
    const QByteArray text = ("antigos\n" + r.oldNames.join('\n') + "\nnovos\n" +
                             r.newNames.join('\n') + '\n' + kRecordEnd + '\n')
                                .toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        QUORVILA_THROW(base::StorageError, "Erro ao gravar " +
                                               QDir::toNativeSeparators(f.record()) + ": " +
                                               out.errorString());
    data::flushFile(f.staging);
}

std::optional<SwapRecord> readRecord(const Folders &f)
{
    QFile in(f.record());
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
    // A record without its last line was never committed (QSaveFile makes this unlikely; the
    // check keeps a torn record from being acted on).
    if (lines.size() < 4 || lines.first() != "antigos" ||
        lines.value(lines.size() - 2) != kRecordEnd)
        return std::nullopt;
    SwapRecord r;
    QStringList *into = &r.oldNames;
    for (qsizetype i = 1; i < lines.size() - 2; ++i) {
        if (lines[i] == "novos")
            into = &r.newNames;
        else if (!lines[i].isEmpty())
            *into << lines[i];
    }
    return r;
}

int g_step = 0; // the renames of one swap, for the step hook

void step()
{
    if (stepHook())
        stepHook()(g_step++);
}

void moveAside(const Folders &f, const QString &n)
{
    step();
    data::renameNoReplace(f.data + '/' + n, f.safety + '/' + n);
}

void moveIn(const Folders &f, const QString &n)
{
    step();
    data::renameNoReplace(f.staging + '/' + n, f.data + '/' + n);
}

void clean(const Folders &f)
{
    data::removeFile(f.record());
    data::flushFile(f.staging);
    QDir(f.safety).removeRecursively();
    QDir(f.staging).removeRecursively();
}

// With the record in place, finishes the swap from wherever it stopped: an old name still in
// the data folder is moved aside unless it is a new file already moved in (a new name no longer
// staged); then every staged file moves in.
void rollForward(const Folders &f, const SwapRecord &r)
{
    QDir().mkpath(f.safety);
    for (const QString &n : r.oldNames) {
        const bool isNewInPlace = r.newNames.contains(n) && !QFile::exists(f.staging + '/' + n);
        if (QFile::exists(f.data + '/' + n) && !isNewInPlace)
            moveAside(f, n);
    }
    for (const QString &n : r.newNames)
        if (QFile::exists(f.staging + '/' + n))
            moveIn(f, n);
    data::flushFile(f.data);
    clean(f);
}

void swap(const Folders &f, const SwapRecord &r)
{
    QStringList aside, in;
    g_step = 0;
    try {
        if (!QDir().mkpath(f.safety))
            QUORVILA_THROW(base::StorageError, QDir::toNativeSeparators(f.safety));
        for (const QString &n : r.oldNames)
            if (QFile::exists(f.data + '/' + n)) {
                moveAside(f, n);
                aside << n;
            }
        data::flushFile(f.safety);
        for (const QString &n : r.newNames) {
            moveIn(f, n);
            in << n;
        }
        data::flushFile(f.data);
    } catch (const std::exception &e) {
        // The old files go back; the record stays until they are, so a kill meanwhile is
        // finished forward at the next start instead of leaving a mixture.
        qWarning("restore: swap failed (%s), moving the old files back", e.what());
        for (const QString &n : in)
            data::renameNoReplace(f.data + '/' + n, f.staging + '/' + n);
        for (const QString &n : aside)
            data::renameNoReplace(f.safety + '/' + n, f.data + '/' + n);
        data::flushFile(f.data);
        clean(f);
        throw;
    }
    clean(f);
}

ExtractedBackup stage(const Folders &f, const QString &path, const NameRule &rule,
                      const std::function<int(const BackupHeader &)> &count,
                      const Progress &progress)
{
    recoverInterruptedRestore(f.data);
    QDir(f.staging).removeRecursively();
    if (!QDir().mkpath(f.staging))
        QUORVILA_THROW(base::StorageError, QDir::toNativeSeparators(f.staging));
    try {
        ExtractedBackup x = extractBackup(path, f.staging, rule, count, progress);
        verifyStaged(f.staging, x.names, path);
        if (x.header.general())
            verifyUsers(f.staging, x.names, path);
        for (const QString &n : x.names)
            data::flushFile(f.staging + '/' + n);
        data::flushFile(f.staging);
        return x;
    } catch (...) {
        QDir(f.staging).removeRecursively();
        throw;
    }
}

QStringList withJournals(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << n << n + "-journal";
    return out;
}

// Closes the tables of `dm` over `files` (and the asset search over the user's tables).
void closeForSwap(data::TDM &dm, const QStringList &files)
{
    bool userTables = false;
    for (data::Table *t : dm.userTableSet())
        userTables = userTables || files.contains(t->fileName());
    if (userTables)
        dm.qrBensPesq().close();
    for (data::Table *t : dm.userTableSet())
        if (files.contains(t->fileName()))
            t->close();
    for (data::Table *t : {&dm.tbCfg(), &dm.tbUser()})
        if (files.contains(t->fileName()))
            t->close();
    // A file still attached would keep the old file open under the new one's name.
    for (const QString &n : files)
        if (dm.db().isAttached(n))
            QUORVILA_THROW(base::Error, "O arquivo " + n + " ainda está em uso.");
}

// Closes the tables over the files to replace, writes the commit record and swaps; before the
// record exists a failure only removes the staging folder.
void commitAndSwap(data::TDM &dm, const Folders &f, const SwapRecord &r)
{
    try {
        closeForSwap(dm, r.oldNames);
        writeRecord(f, r);
    } catch (...) {
        QDir(f.staging).removeRecursively();
        throw;
    }
    swap(f, r);
}

// Opens TbUser again (when the swap closed it) on user `cod`.
void reopenUsers(data::TDM &dm, int cod)
{
    base::noThrow("reopening TbUser", [&] {
        if (!dm.tbUser().isActive())
            dm.tbUser().open();
        dm.tbUser().locate("Cod", cod);
    });
}

// Copies TbUser.DB into the staging folder and runs `change` on dm.tbUser() pointed at the copy
// and open; the table object is pointed back at TbUser.DB and left as it was (open on the same
// user, or closed), whatever happens.
void stageUsers(data::TDM &dm, const Folders &f, const std::function<void(data::Table &)> &change)
{
    const QString users = "TbUser.DB";
    {
        data::SideConnection from(dm.db().pathOf(users), data::SideConnection::Mode::ReadOnly);
        data::SideConnection to(f.staging + '/' + users, data::SideConnection::Mode::Create);
        from.copyTo(to);
    }
    data::Table &u = dm.tbUser();
    const QString name = u.fileName();
    const bool wasOpen = u.isActive();
    const int cod = wasOpen && !u.isEmpty() ? u.asInt("Cod") : 0;
    u.close();
    const auto back = qScopeGuard([&] {
        base::noThrow("pointing TbUser back", [&] {
            u.close();
            u.setFileName(name);
        });
        if (wasOpen)
            reopenUsers(dm, cod);
    });
    u.setFileName(QString(kStagingFolder) + '/' + users);
    u.open();
    change(u);
}

} // namespace

QString generalOfferedToUserText(const QString &path)
{
    return QDir::toNativeSeparators(path) + "\r\n\r\n" + "Este arquivo contém um backup geral" +
           "\r\n" + "do sistema Quorvila. Para restaurá-lo, use a opção" + "\r\n" +
           "Usuários/Gerenciar Usuários/Backup Geral!";
}

QString userOfferedToGeneralText(const QString &path)
{
    return QDir::toNativeSeparators(path) + "\r\n\r\n" +
           "Este arquivo contém o Backup de um usuário," + "\r\n" +
           "e não um Backup Geral do sistema Quorvila." + "\r\n\r\n" +
           "Para restaurar este arquivo, use a opção" + "\r\n" +
           "Usuários/Backup e Reindexação dos Dados!";
}

BackupHeader checkGeneralBackup(const QString &path)
{
    BackupHeader h = readBackupHeader(path);
    if (!h.general())
        throw BackupError(BackupError::Kind::NotABackup, userOfferedToGeneralText(path), __FILE__,
                          __LINE__);
    return h;
}

BackupHeader checkUserBackup(const QString &path)
{
    BackupHeader h = readBackupHeader(path);
    if (h.general())
        throw BackupError(BackupError::Kind::NotABackup, generalOfferedToUserText(path), __FILE__,
                          __LINE__);
    return h;
}

void restoreGeneral(data::TDM &dm, const QString &path, const Progress &progress)
{
    checkGeneralBackup(path);
    const Folders f(dm.DirDados());
    const ExtractedBackup x = stage(f, path, generalNameRule(), generalFileCount, progress);
    QStringList old = generalBackupNames(userCodes(dm));
    for (const QString &n : x.names)
        if (!old.contains(n))
            old << n;
    commitAndSwap(dm, f, {withJournals(old), x.names});
}

void restoreUser(data::TDM &dm, const QString &path, const Progress &progress)
{
    const BackupHeader h = checkUserBackup(path);
    const QString cod = dm.CodUsuario();
    const Folders f(dm.DirDados());
    ExtractedBackup x = stage(f, path, userNameRule(h.kind, cod), userFileCount, progress);
    // The header's fields go into a staged copy of TbUser.DB, which moves in with the tables in
    // the same swap: no crash leaves the new tables with the old fields, or the reverse.
    const auto opt = [](std::optional<int> v) {
        return v ? QVariant(*v) : QVariant();
    };
    const auto date = [](const QDate &d) {
        return d.isValid() ? QVariant(d) : QVariant();
    };
    try {
        stageUsers(dm, f, [&](data::Table &u) {
            if (!u.locate("Cod", cod.toInt()))
                QUORVILA_THROW(base::Error, "Usuário " + cod + " não encontrado.");
            u.edit();
            u.setValue("FechadoAte", date(h.fechadoAte));
            u.setValue("DtMin", date(h.dtMin));
            u.setValue("Cta0OFX", opt(h.cta0));
            u.setValue("Cta1OFX", opt(h.cta1));
            u.setValue("Cta2OFX", opt(h.cta2));
            u.post();
        });
        data::flushFile(f.staging + "/TbUser.DB");
        data::flushFile(f.staging);
    } catch (...) {
        QDir(f.staging).removeRecursively();
        throw;
    }
    const auto reopen = qScopeGuard([&] { reopenUsers(dm, cod.toInt()); });
    commitAndSwap(dm, f,
                  {withJournals(userBackupNames(cod) << "TbUser.DB"), x.names << "TbUser.DB"});
}

StagedChange::StagedChange(data::TDM &dm) : m_dm(dm)
{
    const Folders f(dm.DirDados());
    recoverInterruptedRestore(f.data);
    if (!QDir().mkpath(f.staging))
        QUORVILA_THROW(base::StorageError, QDir::toNativeSeparators(f.staging));
}

StagedChange::~StagedChange()
{
    if (!m_committed)
        QDir(Folders(m_dm.DirDados()).staging).removeRecursively();
}

QString StagedChange::folder()
{
    return kStagingFolder;
}

void StagedChange::changeUsers(const std::function<void(data::Table &)> &change)
{
    stageUsers(m_dm, Folders(m_dm.DirDados()), change);
}

void StagedChange::commit(const QStringList &replaced, int userCod)
{
    const Folders f(m_dm.DirDados());
    const auto reopen = qScopeGuard([&] { reopenUsers(m_dm, userCod); });
    QStringList staged = QDir(f.staging).entryList(QDir::Files);
    staged.removeAll(data::FileBatch::kCommitRecord);
    for (const QString &n : staged)
        data::flushFile(f.staging + '/' + n);
    data::flushFile(f.staging);
    m_committed = true; // from here commitAndSwap removes the staging folder itself
    commitAndSwap(m_dm, f, {withJournals(replaced), staged});
}

bool recoverInterruptedRestore(const QString &dirDados)
{
    const Folders f(dirDados);
    if (const std::optional<SwapRecord> r = readRecord(f)) {
        qWarning("finishing a restore that was interrupted");
        rollForward(f, *r);
        return true;
    }
    QDir(f.staging).removeRecursively();
    QDir(f.safety).removeRecursively();
    return false;
}

void setRestoreStepHook(std::function<void(int)> hook)
{
    stepHook() = std::move(hook);
}

} // namespace users
