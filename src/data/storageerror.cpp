/*
 * Turns SQLite result codes and errno values into StorageError exceptions. Each carries Portuguese
 * text the user can act on, plus technical detail. sqliteErrorText chooses the wording by result
 * code; targetOf formats the file list and decides singular, plural or the data-folder form.
 * sqliteError, fileError and damagedFileError all take their user text from sqliteErrorText, and
 * only the detail differs between them. displayPath shows a staging file under the name it is
 * being made for.
 */
#include "storageerror.h"

#include <QDir>

#include <cerrno>
#include <cstring>

#include <sqlite3.h>

namespace data {

QString displayPath(const QString &path)
{
    QString p = path;
    // Only the trailing ".new" is removed, whatever its case; "TbCfg.DB.new" becomes "TbCfg.DB".
    if (p.endsWith(".DB.new", Qt::CaseInsensitive))
        p.chop(4);
    return QDir::toNativeSeparators(p);
}

namespace {

// "o arquivo\r\n<path>" or, with several, each on its line; with none, the data folder.
struct Target
{
    QString lines; // the file names, one per line
    bool several;  // more than one file
    bool folder;   // no file known: `lines` is the data folder
};

Target targetOf(const QStringList &files, const QString &dirDados)
{
    QStringList shown;
    // Files are compared in their displayed form, so "a.DB" and "a.DB.new" are listed once. Empty
    // entries are skipped.
    for (const QString &f : files) {
        const QString d = displayPath(f);
        if (!f.isEmpty() && !shown.contains(d))
            shown << d;
    }
    // With no usable file, the data folder is named instead, or a placeholder when that is empty
    // too; the wording is then singular.
    if (shown.isEmpty())
        return {dirDados.isEmpty() ? QString("(pasta de dados)") : displayPath(dirDados), false,
                true};
    constexpr int kShown = 3;
    // With five distinct files, the first three are kept and "(e mais 2)" is added, giving four
    // lines and plural wording.
    if (shown.size() > kShown) {
        const auto more = shown.size() - kShown;
        shown = shown.mid(0, kShown);
        shown << QString("(e mais %1)").arg(more);
    }
    return {shown.join("\r\n"), shown.size() > 1, false};
}

} // namespace

QString sqliteErrorText(int code, const QStringList &files, const QString &dirDados)
{
    const Target t = targetOf(files, dirDados);
    const bool n = t.several;
    // The file's noun in its three uses: "o arquivo" / "os arquivos" / "um arquivo da pasta".
    const QString oArquivo = t.folder ? "um arquivo da pasta de dados"
                             : n      ? "os arquivos"
                                      : "o arquivo";
    const QString noArquivo = t.folder ? "em um arquivo da pasta de dados"
                              : n      ? "nos arquivos"
                                       : "no arquivo";
    const QString OArquivo = t.folder ? "Um arquivo da pasta de dados"
                             : n      ? "Os arquivos"
                                      : "O arquivo";
    const QString esta = n ? "estão" : "está";
    const QString nl = "\r\n";
    // "O arquivo / <path> / está ..." and "Não foi possível ... no arquivo / <path> / / ...".
    const QString subject = OArquivo + nl + t.lines + nl;
    const QString object = nl + t.lines + nl + nl;
    const QString memoria = "Memória insuficiente para concluir a operação." + nl +
                            "Feche outros programas e repita a operação.";

    // Checked against the full extended code before the masking below. Otherwise its primary code,
    // SQLITE_READONLY, would give it the read-only text.
    if (code == SQLITE_READONLY_DBMOVED)
        return subject +
               (n ? "foram movidos, renomeados ou apagados" : "foi movido, renomeado ou apagado") +
               " enquanto o programa o usava." + nl + nl + "Feche o programa e abra-o de novo.";
    // Its primary code is SQLITE_IOERR, so it must be caught here to get the memory text rather
    // than the disk-error text.
    if (code == SQLITE_IOERR_NOMEM)
        return memoria;
    // The low 8 bits of an extended code are its primary code, so SQLITE_IOERR_WRITE, for one,
    // falls to the SQLITE_IOERR case.
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "Não foi possível gravar " + noArquivo + object +
               "O arquivo ou a pasta de dados está somente para leitura." + nl +
               "Verifique se a pasta permite gravação (e se o disco não está" + nl +
               "protegido contra gravação) e repita a operação.";
    case SQLITE_FULL:
        return "Não há espaço livre no disco para gravar " + noArquivo + object +
               "A alteração não foi gravada." + nl + "Libere espaço no disco e repita a operação.";
    // All three codes mean another holder of the file's lock is in the way, so they share the
    // "blocked by another program" text.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return subject + esta + (n ? " bloqueados" : " bloqueado") + " por outro programa." + nl +
               nl + "Feche o programa que o está usando (outra cópia do Quorvila, um" + nl +
               "programa de cópia de segurança ou de sincronização) e repita a operação.";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return subject + esta +
               (n ? " danificados ou não são arquivos" : " danificado ou não é um arquivo") +
               " de dados do Quorvila." + nl + nl + (n ? "Restaure-os" : "Restaure-o") +
               " a partir de uma cópia de segurança.";
    case SQLITE_CANTOPEN:
        return "Não foi possível abrir " + oArquivo + object +
               "Verifique se a pasta de dados existe e permite gravação, e se o" + nl +
               "arquivo não está aberto em outro programa.";
    case SQLITE_IOERR:
        return "Erro de leitura ou gravação no disco ao usar " + oArquivo + object +
               "Verifique o disco (ou a unidade removível ou de rede onde está a" + nl +
               "pasta de dados) e repita a operação.";
    case SQLITE_NOMEM:
        return memoria;
    // Unlisted codes get generic text that points the user to the technical details.
    default:
        return "Não foi possível concluir a operação " + noArquivo + object +
               "Os detalhes técnicos estão em \"Detalhes\".";
    }
}

base::StorageError sqliteError(int code, const QString &sqliteMessage, const QString &sql,
                               const QStringList &files, const QString &dirDados)
{
    // SQLite's message, its code, and the code's generic words when they add anything.
    const QString generic = QString::fromUtf8(sqlite3_errstr(code));
    // SQLite's generic words for the code are added only when the message does not already start
    // with them. The result is "<message> (SQLite <code>: <generic>)" or "<message> (SQLite
    // <code>)".
    QString detail = sqliteMessage + QString(" (SQLite %1").arg(code) +
                     (sqliteMessage.startsWith(generic) ? QString(")") : ": " + generic + ")");
    // Unlike the user text, every file is listed here without removing duplicates or renaming
    // staging files.
    for (const QString &f : files)
        detail += "\r\nArquivo: " + QDir::toNativeSeparators(f);
    if (!sql.isEmpty()) {
        constexpr int kMaxSql = 2000;
        // A statement longer than 2000 UTF-16 units is cut there and marked with " [...]".
        detail += "\r\n" + (sql.size() > kMaxSql ? sql.left(kMaxSql) + " [...]" : sql);
    }
    // The first file, or an empty string when there are none, becomes the error's file.
    return base::StorageError(sqliteErrorText(code, files, dirDados), detail, code, files.value(0),
                              __FILE__, __LINE__);
}

base::StorageError fileError(int err, const QString &path, const QString &what)
{
    // The errno is mapped to the SQLite primary code with the same meaning, so that the user sees
    // the same text; any unmapped errno gets the disk-error text.
    int code = SQLITE_IOERR;
    switch (err) {
    case EROFS:
    case EACCES:
    case EPERM:
        code = SQLITE_READONLY;
        break;
    case ENOSPC:
    case EDQUOT:
        code = SQLITE_FULL;
        break;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
        code = SQLITE_CANTOPEN;
        break;
    case EBUSY:
    case ETXTBSY:
        code = SQLITE_BUSY;
        break;
    default:
        break;
    }
    const QString detail = what + ": " + QString::fromLocal8Bit(std::strerror(err)) +
                           QString(" (errno %1)").arg(err) +
                           "\r\nArquivo: " + QDir::toNativeSeparators(path);
    // The mapped code only chooses the text. The error's own code is 0, because no SQLite call
    // failed.
    return base::StorageError(sqliteErrorText(code, {path}), detail, 0, path, __FILE__, __LINE__);
}

base::StorageError damagedFileError(const QString &path, const QString &detail)
{
    // A file without the program's table gets the SQLITE_NOTADB wording, that of a damaged file,
    // with the caller's detail and code 0.
    return base::StorageError(sqliteErrorText(SQLITE_NOTADB, {path}), detail, 0, path, __FILE__,
                              __LINE__);
}

} // namespace data
