// Restoring a backup without ever leaving the data folder half replaced:
//
// 1. stage: the whole backup is read into Dados/.quorvila-restauro (a hidden folder: in no
//    catalogue and no backup) with every check of backupfile, and each staged file must be a
//    database holding the table "Tabela" that passes two checks, each a pass over its pages,
//    never a search per row:
//    - PRAGMA quick_check: every b-tree and page (free list, overflow chains, no page lost or
//      used twice), every record readable, and the NOT NULL and CHECK constraints;
//    - every index that is not partial, of every ordinary table, holds as many entries as its
//      table has rows (each b-tree walked through once).
//    (A general backup's TbUser must also list exactly the users whose files it holds.) Any
//    fault removes the staging folder; the data folder was never touched.
//    This refuses a file SQLite cannot read whole and an index left behind by changes made
//    without it (rows missing or left over). What it lets through, and PRAGMA integrity_check
//    would not, is an index that agrees with its table in number but not in content, or a
//    UNIQUE index with a value twice: nothing at use catches that either, and SQLite never
//    crashes on it (a search through that index misses or repeats rows). An entries file's kept
//    totals are checked against its entries at sign-in (data::fintotals::ensure). The full
//    check costs a search per row of every index, several times the inflating itself on a
//    large book.
// 2. commit: a commit record ".pronto" appears atomically in the staging folder, naming the files
//    to move aside and the files to move in.
// 3. swap: the current files go to Dados/.quorvila-seguranca, then the staged ones into Dados.
//    A failure moves them back (the old files return) before the record goes.
// 4. clean: the record goes, then the safety and staging folders.
//
// recoverInterruptedRestore(), at every start before any table opens: with a record the swap is
// finished (the staged files are whole and checked); without one the staging and safety folders
// are leftovers and are removed. So after a kill at any point the folder holds either the old
// files or the new ones, whole.
#pragma once

#include "backupfile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class Table;
class TDM;
} // namespace data

namespace users {

inline constexpr const char *kStagingFolder = ".quorvila-restauro";
inline constexpr const char *kSafetyFolder = ".quorvila-seguranca";
inline constexpr const char *kRestoreRecord = ".pronto";

// The messages for a backup of the wrong kind (path + the text naming the other menu path).
QString generalOfferedToUserText(const QString &path);
QString userOfferedToGeneralText(const QString &path);

// Checks the header for the general restore: throws BackupError (not a backup, another version,
// a user backup) with its message. Returns the header for the questions.
BackupHeader checkGeneralBackup(const QString &path);
// The same for the user restore (a general backup is refused).
BackupHeader checkUserBackup(const QString &path);

// Replaces every user's tables, TbCfg and TbUser by the backup's. Closes every table of `dm`
// first (the caller reopens the shared tables and signs in anew). Throws BackupError
// NotABackup for a backup refused while staging (nothing changed) and base::Error when the
// swap failed (the old files are back).
void restoreGeneral(data::TDM &dm, const QString &path, const Progress &progress = {});
// Replaces the signed-in user's tables by the backup's (under the signed-in user's code), and
// the user's row by itself with FechadoAte, DtMin and the OFX accounts from the header, all in
// one swap. Closes the user's tables (the caller reopens them); TbUser ends open on the user's
// row. Same failures as restoreGeneral.
void restoreUser(data::TDM &dm, const QString &path, const Progress &progress = {});

// A change of several files of the data folder made whole or not at all by the restore's own
// staging folder, commit record and swap (finished or undone by recoverInterruptedRestore at
// the next start): the new files are made in the staging folder (a data::FileBatch given
// folder(), a changed copy of TbUser.DB), then commit() moves the files they replace out and
// them in. Creating and deleting a user go through it.
class StagedChange
{
public:
    // Finishes or undoes an interrupted swap first; throws StorageError.
    explicit StagedChange(data::TDM &dm);
    ~StagedChange(); // removes the staging folder unless commit() took it over
    StagedChange(const StagedChange &) = delete;
    StagedChange &operator=(const StagedChange &) = delete;

    // The staging folder's name in the data folder.
    static QString folder();
    // Stages a copy of TbUser.DB changed by `change`, run on dm.tbUser() pointed at the copy and
    // open. dm.tbUser() is then pointed at TbUser.DB again, open or closed as it was.
    void changeUsers(const std::function<void(data::Table &)> &change);
    // Closes the tables of `dm` over `replaced`, then moves `replaced` (and their journals) out
    // of the data folder and every staged file in, as one commit. Throws base::Error with the
    // old files back in place. Either way TbUser ends open, on user `userCod`.
    void commit(const QStringList &replaced, int userCod);

private:
    data::TDM &m_dm;
    bool m_committed = false;
};

// See above. Returns true when it finished an interrupted swap. Throws StorageError when a file
// cannot be moved (the record stays for the next start).
bool recoverInterruptedRestore(const QString &dirDados);

// For tests: called before each rename of the swap with its number (0, 1, ...); a test's child
// process ends itself there to stand for a kill.
void setRestoreStepHook(std::function<void(int)> hook);

} // namespace users
