/*
 * Makes backups of the data files. The general backup covers every user's table files plus
 * TbCfg.DB and TbUser.DB. The user backup covers only the signed-in user's tables, with header
 * fields from the current TbUser record. Each file is first copied into a temporary directory
 * through an SQLite side connection, then writeBackup packs those copies with the header into the
 * target. Name rules and file counts serve the reading side. Low-level errors are logged and
 * replaced by a fixed message in a BackupError.
 */
#include "backup.h"

#include <base/dates.h>
#include <base/error.h>
#include <data/UDM.h>
#include <data/catalogue.h>
#include <data/sideconnection.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace users {

using data::catalogue::userFileName;

namespace {

const char *const kAccessGeneral = "Erro! Não foi possível acessar todos\r\nos arquivos de dados "
                                   "do programa.\r\n\r\nBackup Geral cancelado!";
const char *const kAccessUser =
    "Erro! Não foi possível acessar todos\r\nos arquivos do usuário. Backup cancelado!";
const char *const kWriteFailed = "Erro! Não foi possível gerar o Backup!";

// Produces the escaped user-table suffixes joined as regex alternatives ("a|b|c"), for the name
// patterns below.
QString suffixAlternatives()
{
    QStringList s;
    for (const data::catalogue::UserTable &t : data::catalogue::userTables())
        s << QRegularExpression::escape(t.suffix);
    return s.join('|');
}

// One file through the online backup API: a consistent copy even while another connection of
// this process (or another) has it open.
void snapshot(const QString &from, const QString &to)
{
    try {
        data::SideConnection src(from, data::SideConnection::Mode::ReadOnly);
        data::SideConnection dst(to, data::SideConnection::Mode::Create);
        src.setBusyTimeout(2000);
        src.copyTo(dst);
        // An empty or foreign file "opens" read-only; only a real database has a page 1.
        src.exec("SELECT count(*) FROM sqlite_master");
    } catch (const base::StorageError &e) {
        // A storage failure becomes an Io BackupError carrying the source path and the detail.
        throw BackupError(BackupError::Kind::Io, QDir::toNativeSeparators(from) + ": " + e.detail(),
                          __FILE__, __LINE__);
    }
}

void writeWithSnapshots(data::TDM &dm, const QString &target, const BackupHeader &h,
                        const QStringList &names, const char *accessText, const Progress &progress)
{
    // QTemporaryDir removes itself and the snapshots when it goes out of scope, after a successful
    // write or on any throw.
    QTemporaryDir snaps(dm.DirTemp() + "/quorvila-backup-XXXXXX");
    std::vector<BackupItem> items;
    try {
        if (!snaps.isValid())
            throw BackupError(BackupError::Kind::Io, snaps.errorString(), __FILE__, __LINE__);
        items = snapshotTables(dm.DirDados(), names, snaps.path());
    } catch (const BackupError &e) {
        qWarning("backup: %s", qPrintable(e.text()));
        throw BackupError(BackupError::Kind::Io, accessText, __FILE__, __LINE__);
    }
    try {
        writeBackup(target, h, items, progress);
    } catch (const BackupError &e) {
        qWarning("backup: %s", qPrintable(e.text()));
        throw BackupError(BackupError::Kind::Io, kWriteFailed, __FILE__, __LINE__);
    }
}

// The time is 24-hour with seconds, e.g. 14:05:09.
void stamp(BackupHeader &h, const QDateTime &now)
{
    h.date = base::formatDate(now.date());
    h.time = now.time().toString("hh:mm:ss");
}

// A null field becomes nullopt rather than 0, so "no account" stays distinct from account 0.
std::optional<int> optInt(const data::Table &t, const char *field)
{
    return t.isNull(field) ? std::nullopt : std::optional<int>(int(t.asInt(field)));
}

} // namespace

QStringList userBackupNames(const QString &cod)
{
    // The order the backup format gives (a reader takes the files in any order, so backups
    // written in another order still restore).
    static const char *const kOrder[] = {"Bens", "BensCat", "BensVlr", "Cta",
                                         "Fin",  "Hsto",    "MatFin",  "Orc"};
    QStringList names;
    for (const char *suffix : kOrder)
        names << userFileName(cod, suffix);
    // Checks that kOrder names every user table, no more and no fewer.
    Q_ASSERT(names.size() == int(data::catalogue::userTables().size()));
    return names;
}

QStringList generalBackupNames(const QStringList &codes)
{
    QStringList names;
    for (const QString &c : codes)
        names << userBackupNames(c);
    // With two codes and eight user tables this gives 8 + 8 + 2 = 18 names, with TbCfg and TbUser
    // last.
    return names << "TbCfg.DB"
                 << "TbUser.DB";
}

QStringList userCodes(data::TDM &dm)
{
    QStringList codes;
    const data::Table &u = dm.tbUser();
    const int cod = u.def().indexOf("Cod");
    for (int i = 0; i < u.recordCount(); ++i)
        codes << data::catalogue::codUsuario(int(u.recordAt(i).values.value(cod).toLongLong()));
    return codes;
}

NameRule generalNameRule()
{
    const QRegularExpression re("^Tb[0-9]{4}(" + suffixAlternatives() + ")\\.DB$");
    return [re](const QString &n) -> std::optional<QString> {
        // General names are kept as stored; only TbCfg.DB, TbUser.DB and Tb + four digits + a
        // known suffix + .DB pass.
        if (n == "TbCfg.DB" || n == "TbUser.DB" || re.match(n).hasMatch())
            return n;
        return std::nullopt;
    };
}

int generalFileCount(const BackupHeader &h)
{
    // Must match generalBackupNames: two users give 2 × 8 + 2 = 18.
    return h.userCount * int(data::catalogue::userTables().size()) + 2;
}

NameRule userNameRule(const QString &kind, const QString &cod)
{
    const QRegularExpression re("^Tb" + QRegularExpression::escape(kind) + "(" +
                                suffixAlternatives() + ")\\.DB$");
    return [re, cod](const QString &n) -> std::optional<QString> {
        const QRegularExpressionMatch m = re.match(n);
        if (!m.hasMatch())
            return std::nullopt;
        // Renames the file onto cod. With kind "0003" and cod "0005", "Tb0003Cta.DB" becomes
        // userFileName("0005", "Cta"); other names are rejected.
        return userFileName(cod, m.captured(1));
    };
}

int userFileCount(const BackupHeader &)
{
    // The header is not needed; a user backup always holds one file per user table.
    return int(data::catalogue::userTables().size());
}

QString generalBackupFileName(const QDateTime &now)
{
    // The month name is looked up at month − 1 in shortMonthNames. QList::value returns an empty
    // string if the list is shorter.
    return "QuorvilaBackupGeral" + now.date().toString("dd") +
           base::dateVocabulary().shortMonthNames.value(now.date().month() - 1) +
           now.date().toString("yyyy") + "_" + now.time().toString("hhmmss") + ".KBF";
}

QString userBackupFileName(const QString &cod)
{
    return "QuorvilaBackupDoUsuario" + cod + ".KBF";
}

std::vector<BackupItem> snapshotTables(const QString &dirDados, const QStringList &names,
                                       const QString &snapDir)
{
    std::vector<BackupItem> items;
    for (const QString &n : names) {
        const QString from = dirDados + '/' + n;
        // SQLite would create a missing file; a backup of a table that is not there is refused.
        if (!QFile::exists(from))
            throw BackupError(BackupError::Kind::Io, QDir::toNativeSeparators(from), __FILE__,
                              __LINE__);
        const QString to = snapDir + '/' + n;
        // Snapshots are taken in the given order; the first failure stops the loop and throws.
        snapshot(from, to);
        items.push_back({n, to});
    }
    return items;
}

void makeGeneralBackup(data::TDM &dm, const QString &target, const QDateTime &now,
                       const Progress &progress)
{
    const QStringList codes = userCodes(dm);
    BackupHeader h;
    // userCount is stored so that a reader can expect generalFileCount(h) files.
    h.userCount = int(codes.size());
    stamp(h, now);
    writeWithSnapshots(dm, target, h, generalBackupNames(codes), kAccessGeneral, progress);
}

void makeUserBackup(data::TDM &dm, const QString &target, const QDateTime &now,
                    const Progress &progress)
{
    const data::Table &u = dm.tbUser();
    BackupHeader h;
    // The header's kind field carries the signed-in user's code.
    h.kind = dm.CodUsuario();
    h.nome = u.asString("Nome");
    h.fechadoAte = u.asDate("FechadoAte");
    h.dtMin = u.asDate("DtMin");
    h.cta0 = optInt(u, "Cta0OFX");
    h.cta1 = optInt(u, "Cta1OFX");
    h.cta2 = optInt(u, "Cta2OFX");
    stamp(h, now);
    writeWithSnapshots(dm, target, h, userBackupNames(dm.CodUsuario()), kAccessUser, progress);
}

} // namespace users
