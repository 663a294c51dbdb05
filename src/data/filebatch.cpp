/*
 * Creates a set of database files that appear on disk together or not at all. Each file is built
 * in an attached SQLite staging file. commit() detaches and fsyncs those files, writes a commit
 * record through a temporary name, renames each staging file in reverse creation order, fsyncs the
 * folder and drops the record. The three file primitives first ask an optional process-wide
 * watcher, so a simulated disk failure raises the same StorageError as a real one. The destructor
 * calls rollback() unless m_done is set. At start-up, recover() and finishRenames() complete a
 * batch whose record survived and delete the staging files of uncommitted batches.
 */
#include "filebatch.h"

#include "storageerror.h"

#include <base/error.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace data {

namespace {

// A function-local static, so the hook exists on first use whatever the order of static
// initialisation. Every FileBatch in the process shares it.
FileBatch::StopHook &stopHook()
{
    static FileBatch::StopHook hook;
    return hook;
}

// The last line of a complete commit record.
const char *const kRecordEnd = "fim";

// Process-wide. While it is null, watched() returns 0 and the real system call always runs.
FileOpWatcher g_watcher = nullptr;

// The watcher's word on an operation: 0 to go on, else the errno to fail with.
int watched(FileOp op, const QString &path, const QString &to = {})
{
    return g_watcher ? g_watcher(op, path, to) : 0;
}

} // namespace

void setFileOpWatcher(FileOpWatcher watcher)
{
    g_watcher = watcher;
}

void flushFile(const QString &path)
{
    if (const int err = watched(FileOp::Sync, path))
        throw fileError(err, path, "fsync");
    // Opened read-only so the same call also works on a folder. Its fsync then makes the folder's
    // entries (renames, removals) durable.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw fileError(errno, path, "open");
    if (::fsync(fd) != 0) {
        // Saved before close(), which may overwrite errno.
        const int err = errno;
        ::close(fd);
        throw fileError(err, path, "fsync");
    }
    ::close(fd);
}

void renameNoReplace(const QString &from, const QString &to)
{
    if (const int err = watched(FileOp::Rename, from, to))
        throw fileError(err, to, "rename " + QDir::toNativeSeparators(from));
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the existence check and the rename one atomic step. The call fails
    // with EEXIST instead of overwriting the destination.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without RENAME_NOREPLACE; under the folder's lock no one else creates
        // the final name meanwhile.
        if (QFile::exists(to))
            err = EEXIST;
        else if (::rename(f.constData(), t.constData()) == 0)
            return;
        else
            err = errno;
    }
    throw fileError(err, to, "rename " + QDir::toNativeSeparators(from));
}

void removeFile(const QString &path)
{
    if (const int err = watched(FileOp::Remove, path))
        throw fileError(err, path, "unlink");
    // ENOENT counts as success, so removing a file twice, or removing a staging file that was
    // never created, does not throw.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw fileError(errno, path, "unlink");
}

namespace {

// Writes the names one per line, then the end marker. A record torn mid-write lacks that last
// line, and readRecord rejects it. For names TbUser.DB and TbCfg.DB the text is
// "TbUser.DB\nTbCfg.DB\nfim\n".
void writeRecord(Database &db, const QString &record, const QStringList &names)
{
    // Written under a temporary name and renamed: the record appears whole or not at all.
    const QString tmp = db.pathOf(record + ".new");
    const QByteArray text = (names.join('\n') + '\n' + kRecordEnd + '\n').toUtf8();
    const int fd =
        ::open(QFile::encodeName(tmp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw fileError(errno, tmp, "open");
    // Cleared so that a short write, which sets no errno, is reported as EIO instead of as some
    // earlier error.
    errno = 0;
    if (::write(fd, text.constData(), size_t(text.size())) != text.size() ||
        watched(FileOp::Sync, tmp) != 0 || ::fsync(fd) != 0) {
        const int err = errno ? errno : EIO;
        ::close(fd);
        ::unlink(QFile::encodeName(tmp).constData());
        throw fileError(err, tmp, "write");
    }
    ::close(fd);
    if (watched(FileOp::Rename, tmp, db.pathOf(record)) != 0 ||
        ::rename(QFile::encodeName(tmp).constData(),
                 QFile::encodeName(db.pathOf(record)).constData()) != 0) {
        const int err = errno ? errno : EIO;
        ::unlink(QFile::encodeName(tmp).constData());
        throw fileError(err, db.pathOf(record), "rename");
    }
    // The fsync of the containing folder makes the rename itself durable. Without it, a power loss
    // could bring back the folder as it was before, with no record in it.
    flushFile(QFileInfo(db.pathOf(record)).absolutePath());
}

// The names of a complete record; empty (with the reason logged) for one that is not.
QStringList readRecord(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw fileError(EACCES, path, "open");
    // SkipEmptyParts drops the empty piece after the final newline. So when the record is whole,
    // the last element is the marker.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.takeLast() != kRecordEnd) {
        qWarning("commit record %s is incomplete; ignored", qPrintable(path));
        return {};
    }
    // Each name must be a bare .DB file name with no separator. This way finishRenames only ever
    // works on entries directly in the data folder.
    for (const QString &l : lines)
        if (l.contains('/') || l.contains('\\') || !l.endsWith(".DB", Qt::CaseInsensitive)) {
            qWarning("commit record %s names '%s'; ignored", qPrintable(path), qPrintable(l));
            return {};
        }
    return lines;
}

} // namespace

FileBatch::FileBatch(Database &db, const QString &folder) : m_db(db), m_folder(folder) {}

QString FileBatch::at(const QString &name) const
{
    // With no folder the name is used as is: "TbCfg.DB" stays "TbCfg.DB". With folder "x" it
    // becomes "x/TbCfg.DB".
    return m_folder.isEmpty() ? name : m_folder + '/' + name;
}

QString FileBatch::folderPath() const
{
    return m_folder.isEmpty() ? m_db.dirDados() : m_db.pathOf(m_folder);
}

FileBatch::~FileBatch()
{
    // Leaving without commit(), including by an exception while the batch is being filled, deletes
    // the staging files.
    if (!m_done)
        rollback();
}

void FileBatch::setStopHook(StopHook hook)
{
    stopHook() = std::move(hook);
}

bool FileBatch::stopAt(int step)
{
    // True only when a hook is set and it asks to stop at this step.
    if (!stopHook() || !stopHook()(step))
        return false;
    m_done = true; // a killed process undoes nothing
    return true;
}

QString FileBatch::create(const QString &fileName, const TableDef &def)
{
    if (m_db.fileExists(at(fileName)))
        QUORVILA_THROW(base::StorageError, "Arquivo já existe: " + m_db.pathOf(at(fileName)));
    const QString staging = at(stagingName(fileName));
    // Leftovers of an interrupted earlier attempt; a stale journal would be rolled back into the
    // new file.
    removeFile(m_db.pathOf(staging) + "-journal");
    // The journal goes first. A journal left without its database would be applied to the freshly
    // attached file.
    removeFile(m_db.pathOf(staging));
    const QString alias = m_db.attach(staging, true);
    // Added only after the attach succeeds, so a failed attach leaves this name out of commit()
    // and rollback().
    m_files << fileName;
    // Nothing reads a staging file before commit(), which flushes it once as a whole.
    m_db.exec("PRAGMA " + quoteIdent(alias) + ".synchronous=OFF");
    for (const QString &stmt : def.ddl(alias, kInnerTable))
        m_db.exec(stmt);
    // Returns the same quoted "alias".<inner table> form that table() gives later.
    return quoteIdent(alias) + '.' + kInnerTable;
}

QString FileBatch::alias(const QString &fileName) const
{
    if (!m_files.contains(fileName))
        QUORVILA_THROW(base::StorageError, "Arquivo fora do lote: " + fileName);
    return m_db.aliasOf(at(stagingName(fileName)));
}

QString FileBatch::table(const QString &fileName) const
{
    if (!m_files.contains(fileName))
        QUORVILA_THROW(base::StorageError, "Arquivo fora do lote: " + fileName);
    return quoteIdent(m_db.aliasOf(at(stagingName(fileName)))) + '.' + kInnerTable;
}

void FileBatch::commit()
{
    // Detached first, so SQLite has closed the files before fsync and rename. From here on
    // rollback() must not detach again, and m_attachedAll tells it so.
    for (const QString &f : m_files)
        m_db.detach(at(stagingName(f)));
    m_attachedAll = false;
    for (const QString &f : m_files)
        flushFile(m_db.pathOf(at(stagingName(f))));
    QStringList order = m_files;
    // Reversed so the file created first is renamed last. In a first run, user files come first,
    // then TbUser.DB, and TbCfg.DB comes last.
    std::reverse(order.begin(), order.end());
    if (stopAt(-1))
        throw Stopped();
    // Written only after every staging file is flushed. Once the record exists, recover() can
    // always complete the renames.
    writeRecord(m_db, at(kCommitRecord), order);
    for (int i = 0; i < order.size(); ++i) {
        if (stopAt(i))
            throw Stopped();
        try {
            renameNoReplace(m_db.pathOf(at(stagingName(order[i]))), m_db.pathOf(at(order[i])));
        } catch (const base::StorageError &) {
            // Undo the renames done so far so that nothing half-made stays visible; if that
            // fails too the record stays, and the next start finishes the batch instead.
            bool undone = true;
            // Walks back over the renames already done, newest first. undone stays true only if
            // every reverse rename succeeds.
            for (int j = i - 1; j >= 0; --j)
                undone =
                    watched(FileOp::Rename, m_db.pathOf(at(order[j])),
                            m_db.pathOf(at(stagingName(order[j])))) == 0 &&
                    ::rename(
                        QFile::encodeName(m_db.pathOf(at(order[j]))).constData(),
                        QFile::encodeName(m_db.pathOf(at(stagingName(order[j])))).constData()) ==
                        0 &&
                    undone;
            if (undone) {
                base::noThrow("remove commit record",
                              [&] { removeFile(m_db.pathOf(at(kCommitRecord))); });
            } else {
                m_done = true; // the staging files the record needs must stay
            }
            throw;
        }
    }
    if (stopAt(order.size()))
        throw Stopped();
    // Make the renames themselves durable, then drop the record.
    flushFile(folderPath());
    // Removed only after the folder fsync. If the record survives anyway, recover() finds every
    // staging file gone, renames nothing and deletes the record.
    removeFile(m_db.pathOf(at(kCommitRecord)));
    // Only logged here. The batch is complete, and at worst the record reappears and is handled as
    // above.
    base::noThrow("flush data folder", [&] { flushFile(folderPath()); });
    m_done = true;
}

void FileBatch::rollback() noexcept
{
    for (const QString &f : m_files) {
        try {
            // Once commit() has detached the files, only their removal is attempted.
            if (m_attachedAll)
                m_db.detach(at(stagingName(f)));
        } catch (const std::exception &e) {
            qWarning("detach: %s", e.what());
        }
        base::noThrow("remove a staging file", [&] {
            removeFile(m_db.pathOf(at(stagingName(f))));
            removeFile(m_db.pathOf(at(stagingName(f))) + "-journal");
        });
    }
    m_done = true;
}

QStringList FileBatch::finishRenames(Database &db, const QStringList &names)
{
    QStringList done;
    for (const QString &name : names) {
        const QString staging = db.pathOf(stagingName(name));
        if (!QFile::exists(staging))
            continue; // renamed before the interruption
        if (db.fileExists(name)) {
            removeFile(staging); // never replaces a file that is there
            continue;
        }
        renameNoReplace(staging, db.pathOf(name));
        done << name;
    }
    // One folder fsync after all the renames, instead of one per rename.
    flushFile(db.dirDados());
    return done;
}

QStringList FileBatch::recover(Database &db)
{
    // With no data folder there is nothing to recover.
    if (db.dirDados().isEmpty() || !QFileInfo(db.dirDados()).isDir())
        return {};
    QStringList done;
    const QString record = db.pathOf(kCommitRecord);
    if (QFile::exists(record)) {
        // An incomplete or rejected record reads as an empty list. Nothing is renamed and the
        // record is removed, and its staging files fall to the sweep below.
        done = finishRenames(db, readRecord(record));
        removeFile(record);
        flushFile(db.dirDados());
    }
    // What is left of batches that never committed.
    const QDir dir(db.dirDados());
    // Matches staging files, their journals and the temporary file of a commit record.
    // QDir::Hidden is needed for the dot-named record.
    const QStringList leftovers =
        dir.entryList({"*.DB.new", "*.DB.new-journal", QString(kCommitRecord) + ".new"},
                      QDir::Files | QDir::Hidden | QDir::System);
    if (!leftovers.isEmpty())
        qWarning("removing what an unfinished creation left: %s", qPrintable(leftovers.join(", ")));
    for (const QString &f : leftovers)
        removeFile(dir.absoluteFilePath(f));
    return done;
}

} // namespace data
